/*
 * Builds a frame in three layers, each resting on the one before: a memory surface, a software
 * renderer that paints into it, and the DrawTarget that drawing code uses. Create returns all
 * three or null, so the other methods use the surface and renderer without checking. PixelAt and
 * SavePng flush the renderer before reading, since SDL may still hold queued draw commands.
 */
#include "engine/render/offscreen_target.h"

#include <SDL2/SDL_image.h>

#include "engine/platform/log.h"

namespace engine {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Off-screen frame needs a positive size, got " + std::to_string(width) + "x" +
               std::to_string(height));
    return nullptr;
  }
  std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
  t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!t->surface_) {
    Log::Error(std::string("Cannot make an off-screen surface: ") + SDL_GetError());
    return nullptr;
  }
  t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
  if (!t->renderer_) {
    Log::Error(std::string("Cannot make a software renderer: ") + SDL_GetError());
    // Returning destroys the half-built object, and its destructor frees the surface already made.
    return nullptr;
  }
  t->target_ = std::make_unique<DrawTarget>(t->renderer_, width, height);
  return t;
}

OffscreenTarget::~OffscreenTarget() {
  target_.reset();  // its textures go before their renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

int OffscreenTarget::width() const {
  return surface_->w;
}
int OffscreenTarget::height() const {
  return surface_->h;
}

Color OffscreenTarget::PixelAt(int x, int y) {
  SDL_RenderFlush(renderer_);
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
  // Rows are stepped by pitch, which is in bytes, because SDL may pad a row beyond width * 4.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint32 px = *reinterpret_cast<const Uint32*>(row + x * 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(px, surface_->format, &r, &g, &b, &a);
  return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

bool OffscreenTarget::SavePng(const std::string& path) {
  SDL_RenderFlush(renderer_);
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    Log::Error("Cannot write screenshot " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
