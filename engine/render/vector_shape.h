// One filled piece of a vector picture (an icon, a button glyph): a box, rounded box,
// circle (ellipse), ring or polygon in a colour, placed at `centre` in the picture's own
// units. Pictures are lists of these, drawn in order; the world draws them with sprites,
// screen-space widgets tessellate them with TessellateVectorShape.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/render/shape_tessellator.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

struct VectorShape {
  SpriteShape shape = SpriteShape::Circle;
  Vec2 centre;
  Vec2 size{1, 1};           // Box, RoundedBox, Circle, Ring
  float cornerRadius = 0;    // RoundedBox
  float innerRadius = 0;     // Ring: the hole's radius
  std::vector<Vec2> points;  // Polygon, around `centre`
  Color color;
};

// Replaces `out` with the triangles of `s` scaled by `scale` (picture units to the
// mesh's units), centre included; `pixelsPerMeshUnit` picks how finely curves are cut.
// A polygon that cannot be tessellated leaves `out` empty. Pure; safe anywhere.
void TessellateVectorShape(const VectorShape& s, float scale, float pixelsPerMeshUnit, Mesh2D& out);

}  // namespace engine
