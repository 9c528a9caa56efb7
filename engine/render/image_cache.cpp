/*
 * Loads pictures from under one root folder and keeps each result, good or bad, under the path
 * string it was asked for. Get checks the path before touching the disk, then decodes SVG at a
 * fixed width and other formats at their own size. Each loaded image takes a fresh number from the
 * shared TextureVersions. Surfaces belong to the cache and are freed in its destructor, so image
 * pointers must not outlive it.
 */
#include "engine/render/image_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/platform/log.h"

namespace engine {
namespace {
bool EndsWithSvg(std::string_view p) {
  if (p.size() < 4) return false;
  std::string_view ext = p.substr(p.size() - 4);
  return ext == ".svg" || ext == ".SVG";
}
}  // namespace

int ImageCache::Image::width() const {
  return surface ? surface->w : 0;
}
int ImageCache::Image::height() const {
  return surface ? surface->h : 0;
}

ImageCache::ImageCache(std::filesystem::path root, TextureVersions& versions)
    : root_(std::move(root)), versions_(versions) {
  IMG_Init(IMG_INIT_PNG);
}

ImageCache::~ImageCache() {
  for (auto& [path, image] : images_)
    if (image && image->surface) SDL_FreeSurface(image->surface);
}

bool ImageCache::IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  // Compares whole parts between slashes: "a/../b" gives "a", "..", "b" and is refused, while
  // "a..b/c" passes because no part is exactly "..".
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

const ImageCache::Image* ImageCache::Get(std::string_view path) {
  std::string key(path);
  if (auto it = images_.find(key); it != images_.end()) return it->second.get();
  std::unique_ptr<Image> image;
  if (!IsSafeRelativePath(path)) {
    Log::Warning("Image path refused (must be relative, inside the assets folder): " + key);
  } else if (root_.empty()) {
    Log::Warning("Image not found (no content folder set): " + key);
  } else {
    std::string full = (root_ / key).string();
    SDL_Surface* s = nullptr;
    if (EndsWithSvg(path)) {
      if (SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb")) {
        // Height 0 lets SDL_image derive it from the width, keeping the picture's proportions. The
        // call leaves the stream open, hence the close below.
        s = IMG_LoadSizedSVG_RW(rw, kSvgWidth, 0);
        SDL_RWclose(rw);
      }
    } else {
      s = IMG_Load(full.c_str());
    }
    if (!s) {
      Log::Warning("Image not found or unreadable: " + full);
    } else {
      image = std::make_unique<Image>();
      image->surface = s;
      image->version = versions_.Next();
    }
  }
  // Taken before the move empties `image`. The Image lives on the heap, so the pointer stays good
  // when the map grows.
  const Image* result = image.get();
  images_.emplace(std::move(key), std::move(image));
  return result;
}

}  // namespace engine
