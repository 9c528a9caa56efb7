// What a Renderer receives while it draws: the target, the camera's view of the world and
// the interpolation factor. Valid only during RenderSystem's drawing; never keep it.
#pragma once

#include "engine/base/math.h"
#include "engine/render/affine2.h"
#include "engine/render/draw_target.h"
#include "engine/render/ortho_projection.h"

namespace engine {

class RenderSystem;
class Renderer;

// A world pose to draw at: position (world units), rotation (degrees counter-clockwise),
// scale (factors).
struct RenderPose {
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};
};

struct RenderContext {
  RenderSystem& system;
  DrawTarget& target;
  OrthoProjection view;
  Affine2 worldToScreen;
  float alpha = 1;  // interpolation factor between the last two physics steps
  double time = 0;  // seconds of the render system's clock, for idle motion

  // Where `r`'s object is drawn this frame: its Transform's world pose, or the pose of the
  // nearest pose provider on it or above it in the tree.
  RenderPose PoseOf(const Renderer& r) const;
  // The object's local space to target pixels.
  Affine2 LocalToScreen(const Renderer& r) const;
  // Whether a disc of `radiusPixels` at screen point `centre` touches the target.
  bool Visible(Vec2 centre, float radiusPixels) const {
    return centre.x + radiusPixels >= 0 && centre.y + radiusPixels >= 0 &&
           centre.x - radiusPixels <= target.width() && centre.y - radiusPixels <= target.height();
  }
};

}  // namespace engine
