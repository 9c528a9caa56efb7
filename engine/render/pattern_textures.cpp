/*
 * Computes each pattern as a coverage formula, samples it at texel centres and stores the result
 * as the alpha of a white RGBA surface. The constructor does all the drawing; surface and version
 * only look up what it left, so a picture that could not be made reads as null with version 0.
 * Shapes are spaced at kSize or a whole fraction of it, so that neighbouring tiles join.
 */
#include "engine/render/pattern_textures.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Distance from `v` to the nearest multiple of `period`.
float Wrapped(float v, float period) {
  // fmod keeps the sign of `v`, so negatives are lifted into the period first: -3 with period 64
  // becomes 61, and the result is 3.
  float m = std::fmod(v, period);
  if (m < 0) m += period;
  return std::min(m, period - m);
}

// Coverage 0..1 of a line of half width `half` at distance `d`, with a one-texel fade.
float Line(float d, float half) {
  return Clamp01(half + 0.5f - d);
}

float Coverage(SurfacePattern pattern, float x, float y) {
  constexpr float n = PatternTextures::kSize;
  switch (pattern) {
    case SurfacePattern::Grid:
      return std::max(Line(Wrapped(x, n), 1.0f), Line(Wrapped(y, n), 1.0f));
    case SurfacePattern::Dots: {
      // Two dots per tile on a diagonal lattice.
      float a = std::hypot(Wrapped(x, n), Wrapped(y, n));
      float b = std::hypot(Wrapped(x - n / 2, n), Wrapped(y - n / 2, n));
      return std::max(Clamp01(5 - a), Clamp01(5 - b));
    }
    case SurfacePattern::Stripes:
      return Line(Wrapped(x + y, n / 2), 5.0f);
    case SurfacePattern::Waves: {
      // One whole sine period spans the tile, so the wave has the same height at both side edges.
      float wave = y - 5.0f * std::sin(2 * kPi * x / n);
      return Line(Wrapped(wave, n / 2), 1.5f);
    }
    case SurfacePattern::Bricks: {
      float row = std::floor(y / (n / 2));
      // Odd rows move their upright joints by half a tile: row 0 has them at x 0, row 1 at x 32.
      float shift = std::fmod(row, 2.0f) != 0 ? n / 2 : 0;
      return std::max(Line(Wrapped(y, n / 2), 1.0f), Line(Wrapped(x + shift, n), 1.0f));
    }
    case SurfacePattern::Scales: {
      // Rows of half circles, every other row shifted by half a scale.
      float best = 1e9f;
      // Centres run past both side edges, so arcs that cross an edge are drawn whole.
      for (float cy = 0; cy <= n; cy += n / 2)
        for (float cx = -n; cx <= 2 * n; cx += n / 2) {
          float sx = std::fmod(cy / (n / 2), 2.0f) != 0 ? n / 4 : 0;
          float dx = x - (cx + sx), dy = y - cy;
          if (dy < 0) continue;
          best = std::min(best, std::abs(std::hypot(dx, dy) - n / 4));
        }
      return Line(best, 1.0f);
    }
    case SurfacePattern::None:
      break;
  }
  return 0;
}

}  // namespace

PatternTextures::PatternTextures(TextureVersions& versions) {
  for (int k = 1; k < kSurfacePatternCount; ++k) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) continue;
    auto* pixels = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Rows are stepped by pitch, since SDL may pad them beyond kSize * 4 bytes.
        Uint8* p = pixels + y * s->pitch + x * 4;
        float a = Coverage(static_cast<SurfacePattern>(k), x + 0.5f, y + 0.5f);
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<Uint8>(std::lround(Clamp01(a) * 255));
      }
    surfaces_[k] = s;
    versions_[k] = versions.Next();
  }
}

PatternTextures::~PatternTextures() {
  for (SDL_Surface* s : surfaces_)
    if (s) SDL_FreeSurface(s);
}

SDL_Surface* PatternTextures::surface(SurfacePattern pattern) const {
  int k = static_cast<int>(pattern);
  return k > 0 && k < kSurfacePatternCount ? surfaces_[k] : nullptr;
}

uint64_t PatternTextures::version(SurfacePattern pattern) const {
  int k = static_cast<int>(pattern);
  return k > 0 && k < kSurfacePatternCount ? versions_[k] : 0;
}

uint8_t PatternTextures::AlphaAt(SDL_Surface* s, int x, int y) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

}  // namespace engine
