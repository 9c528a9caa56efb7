/*
 * Turns the authored corner points into Box2D polygon shapes. BuildShapes maps the points through
 * the frame, has SplitIntoConvexPieces cut the outline up, and adds one shape per piece; on a bad
 * outline it warns and adds none.
 */
#include "engine/physics/polygon_collider_2d.h"

#include <box2d/box2d.h>

#include "engine/physics/polygon_pieces.h"

namespace engine {

void PolygonCollider2D::DeclareFields(FieldList<PolygonCollider2D>& f) {
  DeclareColliderFields(f);
  f.Field("points", &PolygonCollider2D::points_)
      .Limits(-physics_limits::kMaxDistance, physics_limits::kMaxDistance);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::BuildShapes(const ShapeFrame& frame) {
  std::vector<Vec2> outline;
  outline.reserve(points_.size());
  for (Vec2 p : points_) {
    outline.push_back(frame.Apply(offset() + p));
    // One point out of reach rejects the whole outline, before any shape has been added.
    if (!WithinReach(outline.back())) {
      Warn("points too far out after scaling; no shape");
      return;
    }
  }
  std::vector<std::vector<Vec2>> pieces;
  if (!SplitIntoConvexPieces(std::move(outline), b2_linearSlop, b2_linearSlop * b2_linearSlop, pieces)) {
    Warn("needs at least 3 points enclosing an area; no shape");
    return;
  }
  // Large enough for every piece, as the splitter caps pieces at kMaxPieceVertices corners.
  b2Vec2 v[kMaxPieceVertices];
  for (const auto& piece : pieces) {
    for (size_t i = 0; i < piece.size(); ++i) v[i].Set(piece[i].x, piece[i].y);
    b2PolygonShape poly;
    poly.Set(v, static_cast<int32>(piece.size()));
    AddShape(poly);
  }
}

}  // namespace engine
