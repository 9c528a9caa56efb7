// A box collider, centred on the offset, turned with its object. `edgeRadius` rounds the
// corners and grows the box by that much on every side for contacts; ray casts see the
// box without the rounding.
#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  // Authored: size, edgeRadius and the Collider2D fields.
  static void DeclareFields(FieldList<BoxCollider2D>& f);

  // Full width and height in metres, before scale.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  // Metres, not scaled.
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);

 protected:
  void BuildShapes(const ShapeFrame& frame) override;
  const char* kind() const override { return "BoxCollider2D"; }

 private:
  Vec2 size_{1, 1};
  float edgeRadius_ = 0;
};

}  // namespace engine
