// The patterns engraved into surfaces, made once in code when the render system starts:
// one small square picture per SurfacePattern, white with the pattern in its alpha, each
// seamless across its edges so that tiles of it join without a seam. Drawn tinted.
//
// Owns its SDL surfaces; textures of them are made per draw target by TextureFor, once.
// Not copyable. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include <SDL2/SDL.h>

#include "engine/render/surface_theme.h"
#include "engine/render/texture_versions.h"

namespace engine {

class PatternTextures {
 public:
  static constexpr int kSize = 64;  // pixels along each side

  // Versions come from `versions`.
  explicit PatternTextures(TextureVersions& versions);
  ~PatternTextures();
  PatternTextures(const PatternTextures&) = delete;
  PatternTextures& operator=(const PatternTextures&) = delete;

  // The picture of `pattern` (null for None or when it could not be made); the hazard
  // stripes are Stripes.
  SDL_Surface* surface(SurfacePattern pattern) const;
  // The version a target's TextureFor takes for the picture.
  uint64_t version(SurfacePattern pattern) const;
  // Alpha (0..255) of one texel, for tests.
  static uint8_t AlphaAt(SDL_Surface* surface, int x, int y);

 private:
  std::array<SDL_Surface*, kSurfacePatternCount> surfaces_{};
  std::array<uint64_t, kSurfacePatternCount> versions_{};
};

}  // namespace engine
