// An off-screen frame: an SDL software renderer drawing into an SDL_Surface in memory.
// Needs no display (works with SDL_VIDEODRIVER=dummy or no video at all); used for
// screenshots and for drawing in headless runs. Pixels are RGBA, 8 bits each.
#pragma once

#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/platform/data_folder.h"
#include "engine/render/draw_target.h"

namespace engine {

class OffscreenTarget {
 public:
  // nullptr (with a log line) for a size of 0 or below or when SDL cannot make the surface.
  static std::unique_ptr<OffscreenTarget> Create(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  DrawTarget& target() { return *target_; }
  SDL_Surface* surface() const { return surface_; }
  int width() const;
  int height() const;

  // Colour of one pixel of what has been drawn (after the renderer's queue is flushed);
  // transparent black outside the surface.
  Color PixelAt(int x, int y);
  // Writes the frame as a PNG file, encoded in memory and then written atomically
  // (WriteFileAtomically); on failure the result says why, naming the path.
  FileResult SavePng(const std::string& path);

 private:
  OffscreenTarget() = default;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<DrawTarget> target_;
};

}  // namespace engine
