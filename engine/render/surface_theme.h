// How solid surfaces are drawn in the current scene: the colour ramp that authored
// surface colours are mapped onto, the pattern engraved into surfaces, and the tag and
// colours of hazard surfaces. The game sets one per scene (RenderSystem::SetSurfaceTheme);
// the default keeps authored colours and uses no hazard tag.
//
// Mapping: an authored colour keeps its alpha, and its lightness (0..1) picks a point
// on the ramp dark -> mid -> light, so the darker of two authored colours stays the
// darker one while both take the theme's hue. Plain value type; safe anywhere.
#pragma once

#include <string>

#include "engine/base/math.h"

namespace engine {

enum class SurfacePattern : int {
  None = 0,
  Grid = 1,
  Dots = 2,
  Stripes = 3,
  Waves = 4,
  Bricks = 5,
  Scales = 6
};
inline constexpr int kSurfacePatternCount = 7;

struct SurfaceTheme {
  bool mapColors = false;  // false: surfaces keep their authored colours
  Color dark{0.16f, 0.18f, 0.22f, 1};
  Color mid{0.32f, 0.35f, 0.41f, 1};
  Color light{0.62f, 0.66f, 0.73f, 1};
  SurfacePattern pattern = SurfacePattern::Dots;
  float patternTile = 1.5f;    // world units one repeat of the pattern covers
  float patternAlpha = 0.16f;  // how strongly the pattern darkens the face
  // Surfaces on objects with this tag are hazards: drawn in `hazard` with warning
  // stripes and a pulsing glow of `hazardGlow`. Empty: no hazards.
  std::string hazardTag;
  Color hazard{0.85f, 0.2f, 0.18f, 1};
  Color hazardGlow{1, 0.25f, 0.15f, 0.45f};

  // The colour an auto surface authored in `authored` is drawn in.
  Color Map(Color authored) const {
    if (!mapColors) return authored;
    const float l = 0.2126f * authored.r + 0.7152f * authored.g + 0.0722f * authored.b;
    const float t = Clamp01((l - 0.12f) / 0.5f);
    Color c = t < 0.5f ? Color::Lerp(dark, mid, t * 2) : Color::Lerp(mid, light, t * 2 - 1);
    c.a = authored.a;
    return c;
  }
};

// Colour helpers of the look: towards black by `k` (0 keeps the colour) and towards
// white by `k`; alpha stays.
inline Color Darker(Color c, float k) {
  return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a};
}
inline Color Lighter(Color c, float k) {
  return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}
inline float Luminance(Color c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

}  // namespace engine
