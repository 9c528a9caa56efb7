# Install rules: the program, its content, the desktop integration files and the
# licence, laid out the way a Linux desktop and a Debian package expect.
include(GNUInstallDirs)
