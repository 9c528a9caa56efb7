/*
 * Draws a sprite from its authored fields, as a picture or as a procedural shape. Draw works out
 * the screen transform, the style and the hazard state, drops what is out of view, and then hands
 * over to DrawImage or brings the cached mesh up to date. BodyColor relies on the hazard_ and
 * autoSurface_ set earlier in the same Draw, so that order must stay. Flat shapes are filled
 * directly; the other looks go to a SpriteLook, created on first need.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider_2d.h"
#include "engine/platform/log.h"
#include "engine/render/render_context.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_look.h"
#include "engine/scene/game_object.h"

namespace engine {

SpriteRenderer::SpriteRenderer() = default;
SpriteRenderer::~SpriteRenderer() = default;

// Estimates from the planned fields alone. A face of 4 by 2 tiles counts as 5 * 3 = 15 cells; the
// cap matches the limit that SpriteLook::BuildPattern keeps.
ComponentType::MemoryEstimate SpriteRenderer::EstimateMemory(const ScenePlan&, int, const ComponentPlan& c) {
  const Vec2 s = c.Vec2Value("size", Vec2{1, 1});
  // Cells of a face anchored anywhere on the grid: one more on each axis than fit.
  const double tile = draw_limits::kSmallestPatternTile;
  const double cells = (std::ceil(std::fabs(s.x) / tile) + 1) * (std::ceil(std::fabs(s.y) / tile) + 1);
  double bytes = static_cast<double>(draw_limits::kSpriteBaseBytes) +
                 std::min(cells, static_cast<double>(draw_limits::kMaxPatternCells)) *
                     static_cast<double>(draw_limits::kPatternCellBytes);
  if (const nlohmann::json* points = c.Value("points"); points && points->is_array())
    bytes += static_cast<double>(points->size()) * 64;  // outline, fill and halo per point
  return {bytes, "size"};
}

// The search for a collider that is not a trigger runs once, and its answer holds for as long as
// styleResolved_ stays set. An explicit style skips it.
SpriteStyle SpriteRenderer::ResolvedStyle() {
  if (style != SpriteStyle::Auto) return style;
  if (!styleResolved_) {
    styleResolved_ = true;
    autoSurface_ = false;
    if (image.empty() && shape != SpriteShape::Circle && shape != SpriteShape::Ring) {
      // A collider switched off for now (a slab that broke) still makes a solid piece.
      for (Collider2D* c : gameObject().GetComponents<Collider2D>())
        if (!c->isTrigger()) autoSurface_ = true;
    }
  }
  return autoSurface_ ? SpriteStyle::Surface : SpriteStyle::Flat;
}

// A hazard takes the theme's colour but is still faded by the sprite's own alpha. The theme maps
// other colours only on themed sprites that became surfaces through Auto.
Color SpriteRenderer::BodyColor(const SurfaceTheme& theme) const {
  if (hazard_) {
    Color c = theme.hazard;
    c.a *= color.a;
    return c;
  }
  if (style == SpriteStyle::Auto && autoSurface_ && themed) return theme.Map(color);
  return color;
}

double SpriteRenderer::MotionPhase() const {
  if (motionPhase >= 0) return std::fmod(motionPhase, 1.0f);
  // A phase from where the object stands, the same every run.
  const Vec3 p = transform().position();
  // Neighbours one unit apart in x differ by 0.173 of a cycle, so a row of equal sprites does not
  // move in step.
  return std::fmod(std::abs(0.173 * p.x + 0.311 * p.y), 1.0);
}

Affine2 SpriteRenderer::MotionAt(double t) const {
  // Shimmer changes the colour in Draw, not the pose.
  if (motion == IdleMotion::None || motion == IdleMotion::Shimmer) return {};
  const double phase = MotionPhase();
  const float wave = static_cast<float>(std::sin(2 * kPi * (motionSpeed * t + phase)));
  switch (motion) {
    case IdleMotion::Bob:
      return Affine2::Translation({0, motionAmount * wave});
    case IdleMotion::Spin:
      // The angle is wrapped in double before it is narrowed, which keeps it precise when the
      // clock is large. Speed 0.5 at time 3 with phase 0 gives 540, wrapped to 180 degrees.
      return Affine2::FromPose(
          {0, 0}, static_cast<float>(std::fmod(360.0 * (motionSpeed * t + phase), 360.0)), {1, 1});
    case IdleMotion::Pulse:
      return Affine2::Scaling(Vec2{1, 1} * (1 + motionAmount * wave));
    case IdleMotion::Sway:
      return Affine2::FromPose({0, 0}, motionAmount * wave, {1, 1});
    case IdleMotion::None:
    case IdleMotion::Shimmer:
      break;
  }
  return {};
}

// Radius of a circle around the local origin that holds the whole shape: the farthest point of a
// polygon, otherwise half the diagonal, so 2.5 for a size of 3 by 4.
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
  const bool still = motion == IdleMotion::None || ctx.system.accessibility().reduceMotion;
  // The motion stands on the right, so it acts in local space before the object's own transform.
  const Affine2 toScreen = still ? ctx.LocalToScreen(*this) : ctx.LocalToScreen(*this) * MotionAt(ctx.time);
  const float stretch = toScreen.MaxStretch();
  const SpriteStyle look = ResolvedStyle();
  const SurfaceTheme& theme = ctx.system.surfaceTheme();
  // Decided anew at each draw, and only for Auto: a sprite with an explicit style is not a hazard
  // whatever its tag.
  hazard_ = look == SpriteStyle::Surface && style == SpriteStyle::Auto && !theme.hazardTag.empty() &&
            gameObject().CompareTag(theme.hazardTag);
  // Glows reach past the shape, so the radius must include them or a sprite would vanish while its
  // halo is still in view. Testing before the mesh work spares sprites out of view the
  // tessellation.
  float reach = LocalRadius();
  if (look == SpriteStyle::Glow) reach += glowWidth;
  if (hazard_) reach += 0.35f;
  if (!ctx.Visible(toScreen.Apply({0, 0}), reach * stretch)) return;
  if (!image.empty()) return DrawImage(ctx, toScreen);

  int segments = 0;
  if (shape == SpriteShape::Circle || shape == SpriteShape::Ring) {
    segments =
        ShapeTessellator::SegmentsForRadius(0.5f * std::max(std::abs(size.x), std::abs(size.y)) * stretch);
  } else if (shape == SpriteShape::RoundedBox) {
    // SegmentsForRadius counts a full circle and a corner is a quarter of it: 32 pieces give 8 per
    // corner.
    segments = std::max(1, ShapeTessellator::SegmentsForRadius(cornerRadius * stretch) / 4);
  }
  // The segment count is part of the key, so zooming rebuilds a curved shape once its count
  // changes. The switch then compares just the fields that shape's mesh is made from.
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
  if (!same) {
    RebuildMesh(segments);
    // The look's meshes come from the same fields, and it cannot see this change itself.
    if (look_) look_->Invalidate();
  }
  Color body = BodyColor(theme);
  if (motion == IdleMotion::Shimmer) {
    const double phase = MotionPhase();
    // The wave runs from 0 to 1, so shimmer lightens the body by at most motionAmount and never
    // darkens it.
    const float wave = 0.5f + 0.5f * static_cast<float>(std::sin(2 * kPi * (motionSpeed * ctx.time + phase)));
    body = Lighter(body, motionAmount * wave);
  }
  // A surface without triangles ends here, because SpriteLook would still stroke the rim of a
  // polygon that could not be filled.
  if (look == SpriteStyle::Flat || (look == SpriteStyle::Surface && mesh_.indices.empty())) {
    ctx.target.FillMesh(mesh_, toScreen, body);
    return;
  }
  if (!look_) look_ = std::make_unique<SpriteLook>();
  look_->Draw(*this, ctx, toScreen, mesh_, look, body, segments);
}

// The keys are stored even when a polygon fails, so a broken outline is not cut again until its
// fields change.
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
      // A size of 4 by 2 with innerRadius 0.5 has a shorter radius of 1, so k = 0.5 and the hole's
      // radii are 1 and 0.5.
      float k = innerRadius / shorter;
      ShapeTessellator::Ring(mesh_, rx, ry, rx * k, ry * k, segments);
      break;
    }
    case SpriteShape::Polygon:
      meshPoints_ = points;
      if (!ShapeTessellator::Polygon(mesh_, points)) {
        // Warns once per broken spell: the flag is cleared only when a later outline can be
        // filled.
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
  // The lookup runs only when the path changes, so an image that was not found stays absent until
  // then.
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
