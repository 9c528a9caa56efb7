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
#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/affine2.h"
#include "engine/render/image_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_tessellator.h"

namespace engine {

enum class SpriteShape { Box = 0, Circle = 1, RoundedBox = 2, Polygon = 3, Ring = 4 };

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
        .Field("color", &SpriteRenderer::color)
        .Field("cornerRadius", &SpriteRenderer::cornerRadius)
        .Field("innerRadius", &SpriteRenderer::innerRadius)
        .Field("points", &SpriteRenderer::points)
        .Asset("image", &SpriteRenderer::image)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
  }

  SpriteShape shape = SpriteShape::Box;
  Vec2 size{1, 1};
  Color color = Color::White();
  float cornerRadius = 0.1f;
  float innerRadius = 0.25f;
  std::vector<Vec2> points;
  std::string image;
  bool flipX = false;
  bool flipY = false;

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
};

}  // namespace engine
