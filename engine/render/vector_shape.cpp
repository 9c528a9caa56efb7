#include "engine/render/vector_shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TessellateVectorShape(const VectorShape& s, float scale, float pixelsPerMeshUnit, Mesh2D& out) {
  out.Clear();
  const Vec2 size = s.size * scale;
  switch (s.shape) {
    case SpriteShape::Box:
      ShapeTessellator::Box(out, size.x, size.y);
      break;
    case SpriteShape::RoundedBox: {
      const float r = std::max(0.0f, s.cornerRadius * scale);
      ShapeTessellator::RoundedBox(
          out, size.x, size.y, r,
          std::max(2, ShapeTessellator::SegmentsForRadius(r * pixelsPerMeshUnit) / 4));
      break;
    }
    case SpriteShape::Circle:
      ShapeTessellator::Ellipse(
          out, size.x / 2, size.y / 2,
          ShapeTessellator::SegmentsForRadius(std::max(size.x, size.y) / 2 * pixelsPerMeshUnit));
      break;
    case SpriteShape::Ring: {
      // As a sprite's ring: the hole keeps the outline's proportions, innerRadius applying
      // to the shorter radius.
      const float rx = size.x / 2, ry = size.y / 2;
      const float k = s.innerRadius * scale / std::max(std::min(std::abs(rx), std::abs(ry)), 1e-6f);
      ShapeTessellator::Ring(out, rx, ry, rx * k, ry * k,
                             ShapeTessellator::SegmentsForRadius(std::max(rx, ry) * pixelsPerMeshUnit));
      break;
    }
    case SpriteShape::Polygon:
      // Cut at the authored size and scaled after: ear clipping does not depend on scale,
      // and no copy of the points is made per draw.
      ShapeTessellator::Polygon(out, s.points);
      for (Vec2& p : out.points) p = p * scale;
      break;
  }
  const Vec2 offset = s.centre * scale;
  for (Vec2& p : out.points) p += offset;
}

}  // namespace engine
