# Install rules: the program, its content, the desktop entry, the AppStream metadata, the
# icons and the licence, laid out the way a Linux desktop and Debian expect (the Debian
# package itself is built from debian/ by scripts/package.sh). `cmake --install build
# --prefix P` gives P/bin/gravball, which finds its content in P/share/gravball
# (GRAVBALL_INSTALL_CONTENTDIR; see app/content_folder.h).
include(GNUInstallDirs)

# The desktop-wide id of the game: names the desktop entry, the metadata and the icon, and
# is the window's class, so that a desktop ties the running window to the menu entry.
set(GRAVBALL_APP_ID "io.gravball.Gravball" CACHE STRING "Reverse-DNS id of the desktop entry, metadata and icon")
set(GRAVBALL_HOMEPAGE "https://gravball.example/" CACHE STRING "The game's web page (ends with /)")
# The metadata's screenshot: the address a software centre fetches it from. The default
# is a placeholder under the home page until the game has one; packaging/screenshots/
# holds the picture to put there. appstreamcli validate --no-net accepts it.
set(GRAVBALL_SCREENSHOT "${GRAVBALL_HOMEPAGE}screenshots/b-1.png" CACHE STRING
    "Address of the metadata's screenshot (the picture is packaging/screenshots/b-1.png)")
# What the menu entry runs: the program by name from the path, unless the installed
# location is known when configuring (the Debian package: /usr/games/gravball, as the
# path of some sessions, root's for one, lacks /usr/games).
set(GRAVBALL_DESKTOP_EXEC "gravball" CACHE STRING "Command line of the desktop entry")
# The content folder, relative to the prefix: Debian's games policy puts it in
# share/games/gravball. The program finds it by the same path relative to its own folder,
# so an installed copy works wherever the prefix is.
set(GRAVBALL_INSTALL_CONTENTDIR "${CMAKE_INSTALL_DATADIR}/gravball" CACHE STRING
    "Where the content is installed, relative to the prefix (Debian: share/games/gravball)")
if(IS_ABSOLUTE "${GRAVBALL_INSTALL_CONTENTDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  message(FATAL_ERROR "GRAVBALL_INSTALL_CONTENTDIR and CMAKE_INSTALL_BINDIR must be relative to the prefix")
endif()
file(RELATIVE_PATH GRAVBALL_CONTENT_FROM_BIN "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${GRAVBALL_INSTALL_CONTENTDIR}")
target_compile_definitions(gravball PRIVATE GRAVBALL_APP_ID="${GRAVBALL_APP_ID}"
                                            GRAVBALL_CONTENT_FROM_BIN="${GRAVBALL_CONTENT_FROM_BIN}")

set(PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

# The window's own icon: the shipped 128-pixel PNG, built into the program as bytes so
# that it needs no file at run time (gravball_icon.h, read by app/main.cpp).
set(GRAVBALL_WINDOW_ICON ${PACKAGING}/icons/hicolor/128x128/apps/gravball.png)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GRAVBALL_WINDOW_ICON})
file(READ ${GRAVBALL_WINDOW_ICON} icon_hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," icon_bytes "${icon_hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  " icon_bytes
                     "${icon_bytes}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/gravball_icon.h
     CONTENT "// Made by the build from packaging/icons/hicolor/128x128/apps/gravball.png.\n#pragma once\n\n\
inline constexpr unsigned char kGravballIcon[] = {\n  ${icon_bytes}};\n" @ONLY)

# The metadata's and the Debian changelog's latest release must be this version.
set(DEBIAN ${CMAKE_SOURCE_DIR}/debian)
file(READ ${PACKAGING}/linux/gravball.metainfo.xml.in metainfo)
string(REGEX MATCH "<release version=\"([^\"]+)\"" _ "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/linux/gravball.metainfo.xml.in: latest release is '${CMAKE_MATCH_1}', "
                      "the project's version is ${PROJECT_VERSION}: add a <release> for it")
endif()
file(STRINGS ${DEBIAN}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^gravball \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog: latest entry is '${changelog_top}', "
                      "the project's version is ${PROJECT_VERSION}: add an entry for it")
endif()

configure_file(${PACKAGING}/linux/gravball.desktop.in ${PACKAGING_OUT}/${GRAVBALL_APP_ID}.desktop @ONLY)
configure_file(${PACKAGING}/linux/gravball.metainfo.xml.in ${PACKAGING_OUT}/${GRAVBALL_APP_ID}.metainfo.xml @ONLY)

# Debian's copyright file (machine-readable, debian/copyright): the licence of the game
# and the font's own, which the game reads from the system. The Debian source package
# (debian/rules) leaves it and the changelog to debhelper; other installs carry them.
option(GRAVBALL_INSTALL_DOC_FILES "Install the copyright file and the changelog into the doc folder" ON)

# The changelog, compressed the way Debian keeps it (no name or time stamp in the gzip
# header, so the same text gives the same bytes).
find_program(GZIP_EXECUTABLE gzip)
if(GZIP_EXECUTABLE)
  add_custom_command(OUTPUT ${PACKAGING_OUT}/changelog.gz
                     COMMAND ${GZIP_EXECUTABLE} -n -9 -c ${DEBIAN}/changelog > ${PACKAGING_OUT}/changelog.gz
                     DEPENDS ${DEBIAN}/changelog VERBATIM)
  add_custom_target(gravball_changelog ALL DEPENDS ${PACKAGING_OUT}/changelog.gz)
  add_dependencies(gravball gravball_changelog)
endif()

# The manual page, made from the program's --help; compressed like the changelog.
add_custom_command(OUTPUT ${PACKAGING_OUT}/gravball.6
                   COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DVERSION=${PROJECT_VERSION}
                           -DCONTENT_DIR=${CMAKE_INSTALL_PREFIX}/${GRAVBALL_INSTALL_CONTENTDIR}
                           -DOUTPUT=${PACKAGING_OUT}/gravball.6 -P ${CMAKE_SOURCE_DIR}/cmake/write_manpage.cmake
                   DEPENDS gravball ${CMAKE_SOURCE_DIR}/cmake/write_manpage.cmake VERBATIM)
if(GZIP_EXECUTABLE)
  add_custom_command(OUTPUT ${PACKAGING_OUT}/gravball.6.gz
                     COMMAND ${GZIP_EXECUTABLE} -n -9 -c ${PACKAGING_OUT}/gravball.6 > ${PACKAGING_OUT}/gravball.6.gz
                     DEPENDS ${PACKAGING_OUT}/gravball.6 VERBATIM)
  add_custom_target(gravball_manpage ALL DEPENDS ${PACKAGING_OUT}/gravball.6.gz)
  install(FILES ${PACKAGING_OUT}/gravball.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  add_custom_target(gravball_manpage ALL DEPENDS ${PACKAGING_OUT}/gravball.6)
  install(FILES ${PACKAGING_OUT}/gravball.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

install(TARGETS gravball RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${GRAVBALL_INSTALL_CONTENTDIR})
install(FILES ${PACKAGING_OUT}/${GRAVBALL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_OUT}/${GRAVBALL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACKAGING}/icons/gravball.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${GRAVBALL_APP_ID}.svg)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${PACKAGING}/icons/hicolor/${size}x${size}/apps/gravball.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${GRAVBALL_APP_ID}.png)
endforeach()
if(GRAVBALL_INSTALL_DOC_FILES)
  install(FILES ${DEBIAN}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(GZIP_EXECUTABLE)
    install(FILES ${PACKAGING_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endif()
