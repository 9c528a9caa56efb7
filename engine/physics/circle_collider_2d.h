// A circle collider. The radius scales with the larger of the object's |x| and |y| world
// scale.
#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  // Authored: radius and the Collider2D fields.
  static void DeclareFields(FieldList<CircleCollider2D>& f);

  // Metres, before scale.
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(const ShapeFrame& frame) override;
  const char* kind() const override { return "CircleCollider2D"; }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
