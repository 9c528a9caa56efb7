// A thick line (a beam), with an optional soft glow, through a list of points.
//
// Points are world positions when `useWorldSpace` is set (the default: a laser sets its
// start and its hit point each frame), otherwise local to the object and carried by its
// pose. `width` is the solid core and `glowWidth` the soft edge added on each side, whose
// alpha fades from `glowColor`'s at the core to 0; both in world units (in world space)
// or local units. The mesh is redone only on frames where the line changed.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_tessellator.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  static void DeclareFields(FieldList<LineRenderer>& f) {
    DeclareRendererFields(f);
    f.Field("points", &LineRenderer::points)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("width", &LineRenderer::width)
        .Field("glowWidth", &LineRenderer::glowWidth)
        .Field("color", &LineRenderer::color)
        .Field("glowColor", &LineRenderer::glowColor);
  }
  std::vector<Vec2> points;
  bool useWorldSpace = true;
  float width = 0.1f;
  float glowWidth = 0;
  Color color = Color::White();
  Color glowColor{1, 1, 1, 0.5f};

  void SetPositions(Vec2 start, Vec2 end) {
    points.resize(2);
    points[0] = start;
    points[1] = end;
  }

 protected:
  void Draw(RenderContext& ctx) override;

 private:
  Mesh2D core_, glow_;
  std::vector<Vec2> meshPoints_;
  float meshWidth_ = -1, meshGlow_ = -1;
};

}  // namespace engine
