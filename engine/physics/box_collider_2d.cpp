/*
 * Builds one Box2D polygon from the size, the offset and the frame worked out by the base class. A
 * setter given a new value calls ShapeChanged, which rebuilds a live collider at once.
 */
#include "engine/physics/box_collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider2D::DeclareFields(FieldList<BoxCollider2D>& f) {
  DeclareColliderFields(f);
  f.Field("size", &BoxCollider2D::size_)
      .Limits(0, physics_limits::kMaxSize)
      .Field("edgeRadius", &BoxCollider2D::edgeRadius_)
      .Limits(0, physics_limits::kMaxSize);
}

void BoxCollider2D::SetSize(Vec2 size) {
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
  if (radius == edgeRadius_) return;
  edgeRadius_ = radius;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(const ShapeFrame& frame) {
  const float hx = std::fabs(size_.x * frame.scale.x) * 0.5f;
  const float hy = std::fabs(size_.y * frame.scale.y) * 0.5f;
  // The negated comparison also refuses NaN, which a plain less-than test would let through.
  if (!(hx > b2_linearSlop) || !(hy > b2_linearSlop)) {
    Warn("size too small after scaling; no shape");
    return;
  }
  const Vec2 c = frame.Apply(offset());
  if (!WithinReach({hx, hy}) || !WithinReach(c) ||
      !WithinReach(Vec2{std::fabs(c.x) + hx, std::fabs(c.y) + hy})) {
    Warn("size or position too large after scaling; no shape");
    return;
  }
  b2PolygonShape box;
  box.SetAsBox(hx, hy, b2Vec2(c.x, c.y), frame.angle);
  // The radius lies outside the hx by hy core: size 1 with edgeRadius 0.1 makes contact a little
  // over 0.6 from the centre.
  box.m_radius = b2_polygonRadius + std::max(0.0f, edgeRadius_);
  AddShape(box);
}

}  // namespace engine
