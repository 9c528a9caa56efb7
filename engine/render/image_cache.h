// Images for sprites, loaded with SDL2_image from the content folder and kept by path.
//
// Paths are relative to the assets root and come from scene files, so they are checked
// before any file is opened: empty, absolute and backslashed paths, and paths with a ".."
// part, are refused. A missing or broken image is logged once per path and reads as
// nullptr afterwards; nothing throws. SVG files are rasterised at kSvgWidth pixels wide.
// A cache with an empty root has no content folder: every image reads as missing (never
// as a path relative to the working folder).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/texture_versions.h"

struct SDL_Surface;

namespace engine {

class ImageCache {
 public:
  static constexpr int kSvgWidth = 512;

  struct Image {
    SDL_Surface* surface = nullptr;  // owned by the cache
    uint64_t version = 0;            // from the cache's TextureVersions, for DrawTarget::TextureFor
    int width() const;
    int height() const;
  };

  // Versions come from `versions`, which must outlive the cache.
  ImageCache(std::filesystem::path root, TextureVersions& versions);
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The image at `path` under the root, loaded on first use; nullptr if it is refused,
  // missing or unreadable (reported once).
  const Image* Get(std::string_view path);
  // Whether `path` may be opened at all (see above).
  static bool IsSafeRelativePath(std::string_view path);
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  TextureVersions& versions_;
  // Keyed by path; lookups only. A null entry remembers a failed path.
  std::unordered_map<std::string, std::unique_ptr<Image>> images_;
};

}  // namespace engine
