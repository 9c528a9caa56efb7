// Where the program finds its content folder (scenes, templates, images).
//
// First match wins:
//   1. --assets DIR on the command line;
//   2. the environment variable GRAVBALL_ASSETS_DIR, when set and not empty;
//   3. the installed layout: the content folder at the path, relative to the program's
//      own folder (SDL's base path), that the build's install settings give
//      (kInstalledContentFromBin: ../share/gravball from bin/, or
//      ../share/games/gravball from games/ in the Debian package), so that an installed
//      copy works wherever it was installed to;
//   4. in a build tree, the folder named by the build: the file gravball-assets.txt that
//      the build writes beside the executable (it is never installed).
// A folder named by 1 or 2 is used only if it holds content, and a miss there is an
// error rather than a reason to look further: what the user asked for is what runs.
// Content means a readable scenes/index.json inside the folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ContentSearch {
  std::optional<std::filesystem::path> folder;  // set when content was found
  // Every place looked at, in order, with what it came from, for the error message.
  std::vector<std::string> lookedAt;
  // One line naming every place looked at; empty when found.
  std::string Error() const;
};

// `assetsOption` is the --assets value (empty when not given). `basePath` is the folder
// holding the executable (SDL's base path; empty when unknown).
ContentSearch FindContent(const std::string& assetsOption, const std::filesystem::path& basePath);

// SDL's base path, or empty when SDL cannot tell.
std::filesystem::path ExecutableFolder();

// The installed content folder relative to the installed program's folder, set by the
// build (GRAVBALL_INSTALL_CONTENTDIR and CMAKE_INSTALL_BINDIR).
#ifndef GRAVBALL_CONTENT_FROM_BIN
#define GRAVBALL_CONTENT_FROM_BIN "../share/gravball"
#endif
inline constexpr const char* kInstalledContentFromBin = GRAVBALL_CONTENT_FROM_BIN;

// The build tree's marker file beside the executable.
inline constexpr const char* kBuildAssetsFile = "gravball-assets.txt";

}  // namespace app
