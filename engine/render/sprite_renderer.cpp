#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/render/render_context.h"
#include "engine/render/render_system.h"

namespace engine {

float SpriteRenderer::LocalRadius() const {
  if (image.empty() && shape == SpriteShape::Polygon) {
    float r2 = 0;
    for (Vec2 p : points) r2 = std::max(r2, p.SqrLength());
    return std::sqrt(r2);
  }
  return 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  if (color.a <= 0) return;
  const Affine2 toScreen = ctx.LocalToScreen(*this);
  const float stretch = toScreen.MaxStretch();
  if (!ctx.Visible(toScreen.Apply({0, 0}), LocalRadius() * stretch)) return;
  if (!image.empty()) return DrawImage(ctx, toScreen);

  int segments = 0;
  if (shape == SpriteShape::Circle || shape == SpriteShape::Ring) {
    segments =
        ShapeTessellator::SegmentsForRadius(0.5f * std::max(std::abs(size.x), std::abs(size.y)) * stretch);
  } else if (shape == SpriteShape::RoundedBox) {
    segments = std::max(1, ShapeTessellator::SegmentsForRadius(cornerRadius * stretch) / 4);
  }
  bool same = meshValid_ && meshShape_ == shape && meshSegments_ == segments;
  if (same) {
    switch (shape) {
      case SpriteShape::Polygon:
        same = meshPoints_ == points;
        break;
      case SpriteShape::Ring:
        same = meshSize_ == size && meshInner_ == innerRadius;
        break;
      case SpriteShape::RoundedBox:
        same = meshSize_ == size && meshCorner_ == cornerRadius;
        break;
      default:
        same = meshSize_ == size;
        break;
    }
  }
  if (!same) RebuildMesh(segments);
  ctx.target.FillMesh(mesh_, toScreen, color);
}

void SpriteRenderer::RebuildMesh(int segments) {
  mesh_.Clear();
  meshValid_ = true;
  meshShape_ = shape;
  meshSegments_ = segments;
  meshSize_ = size;
  meshCorner_ = cornerRadius;
  meshInner_ = innerRadius;
  switch (shape) {
    case SpriteShape::Box:
      ShapeTessellator::Box(mesh_, size.x, size.y);
      break;
    case SpriteShape::Circle:
      ShapeTessellator::Ellipse(mesh_, size.x * 0.5f, size.y * 0.5f, segments);
      break;
    case SpriteShape::RoundedBox:
      ShapeTessellator::RoundedBox(mesh_, size.x, size.y, cornerRadius, segments);
      break;
    case SpriteShape::Ring: {
      // The hole keeps the outline's proportions: innerRadius applies to the shorter radius.
      float rx = size.x * 0.5f, ry = size.y * 0.5f;
      float shorter = std::max(std::min(std::abs(rx), std::abs(ry)), 1e-6f);
      float k = innerRadius / shorter;
      ShapeTessellator::Ring(mesh_, rx, ry, rx * k, ry * k, segments);
      break;
    }
    case SpriteShape::Polygon:
      meshPoints_ = points;
      if (!ShapeTessellator::Polygon(mesh_, points)) {
        if (!polygonBroken_)
          Log::Warning("SpriteRenderer on " + gameObject().name() +
                       ": polygon points do not make a simple outline; nothing is drawn");
        polygonBroken_ = true;
      } else {
        polygonBroken_ = false;
      }
      break;
  }
}

void SpriteRenderer::DrawImage(RenderContext& ctx, const Affine2& toScreen) {
  if (image != imagePath_) {
    imagePath_ = image;
    image_ = ctx.system.images().Get(image);  // a missing image is reported there, once
  }
  if (!image_) return;
  SDL_Texture* tex = ctx.target.TextureFor(image_, image_->version, image_->surface);
  Vec2 half = size * 0.5f;
  ctx.target.DrawTexturedQuad(tex, toScreen, -half, half, color, flipX, flipY);
}

}  // namespace engine
