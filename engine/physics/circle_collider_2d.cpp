#include "engine/physics/circle_collider_2d.h"

#include <box2d/box2d.h>

namespace engine {

void CircleCollider2D::DeclareFields(FieldList<CircleCollider2D>& f) {
  DeclareColliderFields(f);
  f.Field("radius", &CircleCollider2D::radius_);
}

void CircleCollider2D::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(const ShapeFrame& frame) {
  const float r = radius_ * frame.MaxScale();
  if (!(r > b2_linearSlop)) {
    Warn("radius too small after scaling; no shape");
    return;
  }
  b2CircleShape circle;
  const Vec2 c = frame.Apply(offset());
  circle.m_p.Set(c.x, c.y);
  circle.m_radius = r;
  AddShape(circle);
}

}  // namespace engine
