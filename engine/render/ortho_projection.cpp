/*
 * Converts points between world and screen through the 0..1 viewport, flipping y on the screen
 * side, while WorldToScreenMatrix folds both steps into one map that must agree with them.
 */
#include "engine/render/ortho_projection.h"

namespace engine {
namespace {
// Floor for the half sizes, which serve as divisors below; a size of 0 would otherwise divide by
// zero.
constexpr float kMinSize = 1e-4f;
}

float OrthoProjection::AspectOf(int width, int height) {
  if (width <= 0 || height <= 0) return 1.0f;
  return static_cast<float>(width) / static_cast<float>(height);
}

float OrthoProjection::halfHeight() const {
  return orthographicSize > kMinSize ? orthographicSize : kMinSize;
}

Vec2 OrthoProjection::ViewportToWorld(Vec2 v) const {
  return {center.x + (v.x * 2 - 1) * halfWidth(), center.y + (v.y * 2 - 1) * halfHeight()};
}

Vec2 OrthoProjection::WorldToViewport(Vec2 w) const {
  float hw = halfWidth();
  if (hw <= 0) hw = kMinSize;
  return {((w.x - center.x) / hw + 1) * 0.5f, ((w.y - center.y) / halfHeight() + 1) * 0.5f};
}

Vec2 OrthoProjection::ViewportToScreen(Vec2 v) const {
  return {v.x * pixelWidth, (1 - v.y) * pixelHeight};
}

Vec2 OrthoProjection::ScreenToViewport(Vec2 s) const {
  float w = pixelWidth > 0 ? static_cast<float>(pixelWidth) : 1.0f;
  float h = pixelHeight > 0 ? static_cast<float>(pixelHeight) : 1.0f;
  return {s.x / w, 1 - s.y / h};
}

Affine2 OrthoProjection::WorldToScreenMatrix() const {
  float hw = halfWidth();
  if (hw <= 0) hw = kMinSize;
  // With a 1280x720 target, size 5 and aspect 16/9, both scales come to 72 pixels per unit.
  float sx = pixelWidth / (2 * hw);
  float sy = pixelHeight / (2 * halfHeight());
  // screen.x = (w.x - cx) * sx + W/2 ; screen.y = H/2 - (w.y - cy) * sy
  return {sx, 0, 0, -sy, pixelWidth * 0.5f - center.x * sx, pixelHeight * 0.5f + center.y * sy};
}

}  // namespace engine
