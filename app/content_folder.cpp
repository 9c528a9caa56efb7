/*
 * Looks for the game's content in one place after another and notes each place it tries, so that a
 * failed search can list them all. The caller passes ExecutableFolder()'s result to FindContent(),
 * then tests `folder` before using it and prints Error() if it is unset.
 */
#include "app/content_folder.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>

namespace app {
namespace {

// The error_code overload makes a missing or unreachable path count as no content instead of
// throwing.
bool HoldsContent(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / "scenes" / "index.json", ec);
}

// The first line of the build's marker file, or empty.
std::filesystem::path ReadBuildAssets(const std::filesystem::path& marker) {
  std::ifstream in(marker);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

std::string ContentSearch::Error() const {
  if (folder) return {};
  std::string s = "no game content found (a folder with scenes/index.json); looked in:";
  for (const auto& place : lookedAt) s += "\n  " + place;
  return s;
}

ContentSearch FindContent(const std::string& assetsOption, const std::filesystem::path& basePath) {
  ContentSearch search;
  // Notes the place before testing it, so misses are listed too.
  auto tryFolder = [&](const std::filesystem::path& folder, const std::string& from) {
    search.lookedAt.push_back(folder.string() + " (" + from + ")");
    if (HoldsContent(folder)) search.folder = folder;
    return search.folder.has_value();
  };
  if (!assetsOption.empty()) {
    tryFolder(assetsOption, "--assets");
    return search;
  }
  if (const char* env = std::getenv("GRAVBALL_ASSETS_DIR"); env && *env) {
    tryFolder(env, "GRAVBALL_ASSETS_DIR");
    return search;
  }
  if (basePath.empty()) {
    // This reads SDL's last error, which still tells why the base path is unknown only if no other
    // SDL call has failed since.
    search.lookedAt.push_back("the program's own folder (unknown: " + std::string(SDL_GetError()) + ")");
    return search;
  }
  // Normalizing is done on the text alone: "/usr/bin" with "../share/gravball" becomes
  // "/usr/share/gravball".
  if (tryFolder((basePath / kInstalledContentFromBin).lexically_normal(), "installed layout")) return search;
  const std::filesystem::path marker = basePath / kBuildAssetsFile;
  std::error_code ec;
  if (std::filesystem::is_regular_file(marker, ec)) {
    std::filesystem::path built = ReadBuildAssets(marker);
    if (!built.empty()) tryFolder(built, "named by " + marker.string());
  }
  return search;
}

std::filesystem::path ExecutableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path p(base);
  // SDL allocated the string, so SDL must free it; `p` holds its own copy by now.
  SDL_free(base);
  // SDL ends the path with a separator; drop it so that parent_path() is the folder above.
  return p.has_filename() ? p : p.parent_path();
}

}  // namespace app
