/*
 * Fits a picture into a rectangle with one uniform scale, then tessellates and fills its shapes in
 * list order, so later shapes lie over earlier ones.
 */
#include "game/ui/ui_vector_drawing.h"

#include <algorithm>

#include "engine/render/affine2.h"
#include "engine/render/draw_target.h"

namespace game {

float FitScale(const engine::UiRect& rect, engine::Vec2 pictureSize) {
  if (pictureSize.x <= 0 || pictureSize.y <= 0) return 0;
  // The tighter side decides: a 50 x 50 picture in a 200 x 100 rectangle gets min(4, 2) = 2.
  return std::min(rect.size.x / pictureSize.x, rect.size.y / pictureSize.y);
}

void DrawVectorShapes(engine::UiDrawContext& ctx, const engine::UiRect& rect,
                      std::span<const engine::VectorShape> shapes, engine::Vec2 pictureSize,
                      engine::Color tint, engine::Mesh2D& scratch) {
  const float scale = FitScale(rect, pictureSize);
  if (scale <= 0 || tint.a <= 0) return;
  const engine::Affine2 toScreen = ctx.canvasToScreen * engine::Affine2::Translation(rect.center());
  for (const engine::VectorShape& s : shapes) {
    const engine::Color c{s.color.r * tint.r, s.color.g * tint.g, s.color.b * tint.b, s.color.a * tint.a};
    if (c.a <= 0) continue;
    // All shapes share the one buffer, so each is filled before the next is tessellated.
    engine::TessellateVectorShape(s, scale, ctx.scale, scratch);
    ctx.target.FillMesh(scratch, toScreen, c);
  }
}

}  // namespace game
