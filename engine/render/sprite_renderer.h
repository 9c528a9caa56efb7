// A sprite: a filled procedural shape or an image, drawn at its object's pose.
//
// Sizes are world units before the object's scale. The shape is centred on the object:
//   Circle      an ellipse filling `size` (a circle when size.x == size.y)
//   Box         a `size` rectangle
//   RoundedBox  a `size` rectangle with corners of `cornerRadius`
//   Ring        the Circle with a hole of radius `innerRadius` (scaled with the shape on
//               each axis the way the outer radius is)
//   Polygon     the outline `points` (local units; `size` is not used), convex or not
// A non-empty `image` (a path under assets/, for example "images/ball.png"; PNG, SVG and
// the other formats SDL2_image reads) replaces the shape: the picture is stretched over
// `size`. A missing image is logged once and nothing is drawn. `color` tints the sprite
// (alpha included). The tessellation is kept between frames and redone only when the
// shape, its parameters or the detail its size on screen needs changes.
//
// Look (`style`), for shapes (an image is always drawn as it is):
//   Flat     the shape filled in `color`
//   Surface  a solid body: a dark outline, a lit top edge and a shaded bottom edge (the
//            bevel), a face shaded top to bottom, and the theme's pattern engraved in it
//   Glow     the shape over a soft halo of `glowColor` (`glowWidth` wide, additive light)
//   Orb      a lit sphere: shaded away from the light (which comes from the top left of
//            the screen whatever the sprite's rotation), an outline and a highlight
//   Auto     Surface on an object with a solid (non-trigger) collider, for Box, RoundedBox
//            and Polygon shapes; Flat otherwise. An auto surface with `themed` set takes
//            its colour from the render system's SurfaceTheme (mapped by lightness), and on
//            an object with the theme's hazard tag it is drawn as a hazard (warning
//            stripes, pulsing red glow).
// Line weights and the light come from the look itself (world units): outline 0.06,
// bevel 0.1, at most 0.1 and 0.12 times the shape's shorter side.
//
// Idle motion (`motion`) moves only what is drawn, never the Transform, so colliders and
// the world hash stay as they are. The phase (`motionPhase`, or else one from the object's
// position, so that equal objects side by side do not move in step):
//   Bob      up and down by `motionAmount` local units, `motionSpeed` times a second
//   Spin     turns `motionSpeed` times a second (negative: clockwise)
//   Pulse    grows and shrinks by the fraction `motionAmount`
//   Sway     rocks by `motionAmount` degrees
//   Shimmer  brightens towards white by up to the fraction `motionAmount`
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/affine2.h"
#include "engine/render/draw_limits.h"
#include "engine/render/image_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_tessellator.h"
#include "engine/render/surface_theme.h"
#include "engine/scene/scene_plan.h"

namespace engine {

enum class SpriteShape { Box = 0, Circle = 1, RoundedBox = 2, Polygon = 3, Ring = 4 };
enum class SpriteStyle { Auto = 0, Flat = 1, Surface = 2, Glow = 3, Orb = 4 };
enum class IdleMotion { None = 0, Bob = 1, Spin = 2, Pulse = 3, Sway = 4, Shimmer = 5 };

class SpriteLook;

class SpriteRenderer : public Renderer {
 public:
  static void DeclareFields(FieldList<SpriteRenderer>& f) {
    DeclareRendererFields(f);
    f.Enum("shape", &SpriteRenderer::shape,
           {{"Box", SpriteShape::Box},
            {"Circle", SpriteShape::Circle},
            {"RoundedBox", SpriteShape::RoundedBox},
            {"Polygon", SpriteShape::Polygon},
            {"Ring", SpriteShape::Ring}})
        .Field("size", &SpriteRenderer::size)
        .Limits(-draw_limits::kMaxSpriteSize, draw_limits::kMaxSpriteSize)
        .Field("color", &SpriteRenderer::color)
        .Field("cornerRadius", &SpriteRenderer::cornerRadius)
        .Limits(0, draw_limits::kMaxSpriteSize)
        .Field("innerRadius", &SpriteRenderer::innerRadius)
        .Limits(0, draw_limits::kMaxSpriteSize)
        .Field("points", &SpriteRenderer::points)
        .Limits(-draw_limits::kMaxSpriteSize, draw_limits::kMaxSpriteSize)
        .Asset("image", &SpriteRenderer::image)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Enum("style", &SpriteRenderer::style,
              {{"Auto", SpriteStyle::Auto},
               {"Flat", SpriteStyle::Flat},
               {"Surface", SpriteStyle::Surface},
               {"Glow", SpriteStyle::Glow},
               {"Orb", SpriteStyle::Orb}})
        .Field("themed", &SpriteRenderer::themed)
        .Field("glowWidth", &SpriteRenderer::glowWidth)
        .Limits(0, draw_limits::kMaxSpriteSize)
        .Field("glowColor", &SpriteRenderer::glowColor)
        .Enum("motion", &SpriteRenderer::motion,
              {{"None", IdleMotion::None},
               {"Bob", IdleMotion::Bob},
               {"Spin", IdleMotion::Spin},
               {"Pulse", IdleMotion::Pulse},
               {"Sway", IdleMotion::Sway},
               {"Shimmer", IdleMotion::Shimmer}})
        .Field("motionSpeed", &SpriteRenderer::motionSpeed)
        .Limits(-draw_limits::kMaxMotion, draw_limits::kMaxMotion)
        .Field("motionAmount", &SpriteRenderer::motionAmount)
        .Limits(-draw_limits::kMaxMotion, draw_limits::kMaxMotion)
        .Field("motionPhase", &SpriteRenderer::motionPhase)
        .Limits(-draw_limits::kMaxMotion, draw_limits::kMaxMotion);
  }
  // The memory a sprite as a file sets it asks for when drawn (its pattern cells at the
  // smallest repeat, capped as the look caps them, and its meshes), for the file check.
  static ComponentType::MemoryEstimate EstimateMemory(const ScenePlan& plan, int node,
                                                      const ComponentPlan& component);
  SpriteRenderer();
  ~SpriteRenderer() override;

  SpriteShape shape = SpriteShape::Box;
  Vec2 size{1, 1};
  Color color = Color::White();
  float cornerRadius = 0.1f;
  float innerRadius = 0.25f;
  std::vector<Vec2> points;
  std::string image;
  bool flipX = false;
  bool flipY = false;
  SpriteStyle style = SpriteStyle::Auto;
  bool themed = true;
  float glowWidth = 0.25f;      // world units before scale
  Color glowColor{0, 0, 0, 0};  // fully clear: `color` at half its alpha
  IdleMotion motion = IdleMotion::None;
  float motionSpeed = 0.5f;  // cycles (Spin: turns) per second
  float motionAmount = 0.1f;
  float motionPhase = -1;  // 0..1 of a cycle; below 0: from the object's position

  // The look drawn: `style`, with Auto decided from the object (once, at its first draw).
  SpriteStyle ResolvedStyle();
  // Whether it is drawn as a hazard surface (Auto on an object with the hazard tag).
  bool drawnAsHazard() const { return hazard_; }
  // The colour the body is drawn in: `color`, or the theme's for a themed auto surface.
  Color BodyColor(const SurfaceTheme& theme) const;
  // The extra local map idle motion adds at clock time `t` (identity without motion).
  Affine2 MotionAt(double t) const;
  // The phase of the motion, 0..1 of a cycle.
  double MotionPhase() const;

  // The mesh last drawn (local units), for tests and tools.
  const Mesh2D& mesh() const { return mesh_; }

 protected:
  void Draw(RenderContext& ctx) override;

 private:
  void DrawImage(RenderContext& ctx, const Affine2& toScreen);
  void RebuildMesh(int segments);
  float LocalRadius() const;

  Mesh2D mesh_;
  bool meshValid_ = false;
  SpriteShape meshShape_ = SpriteShape::Box;
  Vec2 meshSize_;
  float meshCorner_ = 0, meshInner_ = 0;
  int meshSegments_ = 0;
  std::vector<Vec2> meshPoints_;
  bool polygonBroken_ = false;  // reported once per outline
  std::string imagePath_;       // path `image_` was looked up by
  const ImageCache::Image* image_ = nullptr;
  bool styleResolved_ = false;
  bool autoSurface_ = false;
  bool hazard_ = false;
  std::unique_ptr<SpriteLook> look_;  // made at the first draw that needs it
};

}  // namespace engine
