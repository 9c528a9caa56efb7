/*
 * Builds one Box2D circle, scaled by a single factor because a Box2D circle cannot be stretched
 * into an ellipse.
 */
#include "engine/physics/circle_collider_2d.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {

void CircleCollider2D::DeclareFields(FieldList<CircleCollider2D>& f) {
  DeclareColliderFields(f);
  f.Field("radius", &CircleCollider2D::radius_).Limits(0, physics_limits::kMaxSize);
}

void CircleCollider2D::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(const ShapeFrame& frame) {
  // Radius 0.5 under scale (2, -3) gives 0.5 * 3 = 1.5.
  const float r = radius_ * frame.MaxScale();
  if (!(r > b2_linearSlop)) {
    Warn("radius too small after scaling; no shape");
    return;
  }
  const Vec2 c = frame.Apply(offset());
  // Tests the circle's far side as well as its radius; NaN fails here too.
  if (!WithinReach({r, r}) || !WithinReach(Vec2{std::fabs(c.x) + r, std::fabs(c.y) + r})) {
    Warn("radius or position too large after scaling; no shape");
    return;
  }
  b2CircleShape circle;
  circle.m_p.Set(c.x, c.y);
  circle.m_radius = r;
  AddShape(circle);
}

}  // namespace engine
