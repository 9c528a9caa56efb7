// The meshes a SpriteRenderer draws for its Surface, Glow and Orb looks (see
// sprite_renderer.h), kept between frames: rebuilt only when the shape, the colour, the
// look or the render system's surface theme changes, so that a steady frame allocates
// nothing. Owned by its SpriteRenderer; used only from its Draw.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/affine2.h"
#include "engine/render/shape_tessellator.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

struct RenderContext;

class SpriteLook {
 public:
  // Line weights of the look, world units before scale; both at most a fraction of the
  // shape's shorter side, so thin ledges keep a face.
  static constexpr float kOutline = 0.06f;
  static constexpr float kBevel = 0.1f;
  static float OutlineFor(float shorterSide) { return std::min(kOutline, 0.1f * shorterSide); }
  static float BevelFor(float shorterSide) { return std::min(kBevel, 0.12f * shorterSide); }

  // The shape changed: everything is rebuilt at the next draw.
  void Invalidate() { valid_ = false; }

  // Draws `sprite` in `style` at `toScreen`; `fill` is the sprite's own mesh of its shape
  // (local units), `body` its body colour, `segments` the curve detail of the shape.
  void Draw(SpriteRenderer& sprite, RenderContext& ctx, const Affine2& toScreen, const Mesh2D& fill,
            SpriteStyle style, Color body, int segments);

 private:
  void Rebuild(SpriteRenderer& sprite, RenderContext& ctx, const Mesh2D& fill, SpriteStyle style, Color body,
               int segments);
  void BuildBoxSurface(const SpriteRenderer& sprite, RenderContext& ctx, Color body, int segments);
  void BuildOutlinedSurface(const Mesh2D& fill, float shorterSide, Color body);
  void BuildPattern(float halfW, float halfH, float tile, Vec2 anchor);
  void AddColoured(size_t from, Color color);
  void AddGradient(size_t from, Color bottom, Color top);
  void Outline(const SpriteRenderer& sprite, int segments);

  bool valid_ = false;
  SpriteStyle style_ = SpriteStyle::Flat;
  Color body_;
  uint64_t themeVersion_ = 0;
  bool hazard_ = false;

  std::vector<Vec2> outline_;  // the shape's outline, counter-clockwise where it can be
  Mesh2D body_mesh_;           // colours baked in, drawn in white
  Mesh2D pattern_;             // textured quads over the face
  Mesh2D halo_;                // additive glow around the outline
  Mesh2D inner_halo_;          // Ring: glow around the hole
  Mesh2D spot_;                // Orb: the highlight, a unit disc
  Color patternTint_;
  // Where the pattern was laid out, so that a hazard's stripes can crawl along it.
  float patternHalfW_ = 0, patternHalfH_ = 0, patternTileSize_ = 0;
  Vec2 patternAnchor_;
  SurfacePattern patternKind_ = SurfacePattern::None;
};

}  // namespace engine
