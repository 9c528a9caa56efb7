// An edge collider: a line through its points in the object's local space, with no
// inside. By default every segment is a two-sided edge (it collides from both sides).
// With `oneSided` the line is one smooth Box2D chain that collides only from the left of
// the direction its points run in (a floor drawn from left to right is solid from above
// and lets bodies through from below), without the small bumps two-sided segments can
// give at their joints.
#pragma once

#include <vector>

#include "engine/physics/collider_2d.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
 public:
  EdgeCollider2D() = default;
  // Authored: points, edgeRadius, oneSided and the Collider2D fields.
  static void DeclareFields(FieldList<EdgeCollider2D>& f);

  // At least two points, metres before scale (offset added).
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  // Thickness added around the line for contacts, metres (not scaled).
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);
  bool oneSided() const { return oneSided_; }
  void SetOneSided(bool oneSided);

 protected:
  void BuildShapes(const ShapeFrame& frame) override;
  const char* kind() const override { return "EdgeCollider2D"; }

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
  float edgeRadius_ = 0;
  bool oneSided_ = false;
};

}  // namespace engine
