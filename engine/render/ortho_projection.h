// The orthographic view of the 2D world onto a pixel target: the math behind Camera,
// kept free of SDL and of the scene so it can be tested on its own.
//
// Coordinates:
//   world     metres, y up;
//   viewport  0..1 across the view, (0, 0) bottom-left, (1, 1) top-right;
//   screen    target pixels, (0, 0) the top-left corner, y down (the convention SDL uses
//             for pointer and touch positions).
// When `aspect` differs from the pixel target's own ratio the view is stretched to fill the
// target (no bars), so a viewport corner is always a target corner.
#pragma once

#include "engine/base/math.h"
#include "engine/render/affine2.h"

namespace engine {

struct OrthoProjection {
  Vec2 center;                  // world point at the middle of the view
  float orthographicSize = 5;   // half the visible height, world units (kept above 0)
  float aspect = 16.0f / 9.0f;  // visible width / visible height
  int pixelWidth = 1280;
  int pixelHeight = 720;

  // Width / height of a pixel target; 1 for an empty one.
  static float AspectOf(int width, int height);

  float halfHeight() const;
  float halfWidth() const { return halfHeight() * aspect; }

  Vec2 ViewportToWorld(Vec2 viewport) const;
  Vec2 WorldToViewport(Vec2 world) const;
  Vec2 ViewportToScreen(Vec2 viewport) const;
  Vec2 ScreenToViewport(Vec2 screen) const;
  Vec2 ScreenToWorld(Vec2 screen) const { return ViewportToWorld(ScreenToViewport(screen)); }
  Vec2 WorldToScreen(Vec2 world) const { return ViewportToScreen(WorldToViewport(world)); }

  // Target pixels per world unit, vertically and horizontally.
  float PixelsPerUnitY() const { return pixelHeight / (2 * halfHeight()); }
  float PixelsPerUnitX() const { return pixelWidth / (2 * halfWidth()); }
  // World to screen as one affine map (y flipped).
  Affine2 WorldToScreenMatrix() const;

  // Visible world rectangle.
  Vec2 worldMin() const { return {center.x - halfWidth(), center.y - halfHeight()}; }
  Vec2 worldMax() const { return {center.x + halfWidth(), center.y + halfHeight()}; }
};

}  // namespace engine
