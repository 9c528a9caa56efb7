/*
 * Draws either a picture as a textured quad or a shape as a filled mesh, both through one
 * transform whose origin is the rectangle's centre. A named picture that cannot be loaded draws
 * nothing; it does not fall back to the shape.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/render/draw_target.h"
#include "engine/render/render_system.h"

namespace engine {

void Image::DrawGraphic(UiDrawContext& ctx, const UiRect& rect) {
  Color c = drawColor();
  if (c.a <= 0 || rect.size.x <= 0 || rect.size.y <= 0) return;
  const Affine2 toScreen = ctx.canvasToScreen * Affine2::Translation(rect.center());
  if (!image.empty()) {
    const ImageCache::Image* img = ctx.system.images().Get(image);
    if (!img || !img->surface) return;
    Vec2 half = rect.size * 0.5f;
    // A 200 x 100 picture (aspect 2) in a 100 x 100 rectangle takes the else branch: half becomes
    // 50 x 25.
    if (preserveAspect && img->width() > 0 && img->height() > 0) {
      float aspect = static_cast<float>(img->width()) / static_cast<float>(img->height());
      if (rect.size.x / rect.size.y > aspect)
        half.x = half.y * aspect;
      else
        half.y = half.x / aspect;
    }
    SDL_Texture* tex = ctx.target.TextureFor(img, img->version, img->surface);
    ctx.target.DrawTexturedQuad(tex, toScreen, -half, half, c);
    return;
  }
  mesh_.Clear();
  switch (shape) {
    case ImageShape::Box:
      ShapeTessellator::Box(mesh_, rect.size.x, rect.size.y);
      break;
    case ImageShape::RoundedBox: {
      float r = std::max(0.0f, cornerRadius);
      // The radius is scaled to target pixels first, so the count follows the size on screen; a
      // quarter of it is used, but at least 4.
      int seg = std::max(4, ShapeTessellator::SegmentsForRadius(r * ctx.scale) / 4);
      ShapeTessellator::RoundedBox(mesh_, rect.size.x, rect.size.y, r, seg);
      break;
    }
    case ImageShape::Ellipse: {
      float rx = rect.size.x * 0.5f, ry = rect.size.y * 0.5f;
      ShapeTessellator::Ellipse(mesh_, rx, ry,
                                ShapeTessellator::SegmentsForRadius(std::max(rx, ry) * ctx.scale));
      break;
    }
  }
  ctx.target.FillMesh(mesh_, toScreen, c);
}

}  // namespace engine
