// A polygon collider: a simple polygon (convex or not, any winding) given by its corner
// points in the object's local space. Convex polygons of up to 8 corners become one Box2D
// shape; others are split into convex pieces, which act as one collider (one enter and
// one exit per contact, one ray hit, rays starting anywhere inside are not hit).
#pragma once

#include <vector>

#include "engine/physics/collider_2d.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D() = default;
  // Authored: points and the Collider2D fields.
  static void DeclareFields(FieldList<PolygonCollider2D>& f);

  // Corner points, metres before scale (offset added). A new collider is a unit square.
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  void BuildShapes(const ShapeFrame& frame) override;
  const char* kind() const override { return "PolygonCollider2D"; }

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
