// A 2D affine map (rotation, scale, shear and translation), used to carry shape vertices
// from an object's local space to world space and on to target pixels in one multiply.
//
//   | a  b  tx |   applied to (x, y):  x' = a*x + b*y + tx
//   | c  d  ty |                       y' = c*x + d*y + ty
#pragma once

#include <cmath>

#include "engine/base/math.h"

namespace engine {

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  // Applies only the linear part (for directions and extents).
  constexpr Vec2 ApplyLinear(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }

  // this ∘ o: first o, then this.
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
            c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
  }

  // Scale, then rotate (degrees counter-clockwise), then translate: a transform's pose.
  static Affine2 FromPose(Vec2 position, float rotationDeg, Vec2 scale) {
    float cs = std::cos(rotationDeg * kDeg2Rad), sn = std::sin(rotationDeg * kDeg2Rad);
    return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, position.x, position.y};
  }
  static constexpr Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine2 Scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }

  // How much the map stretches lengths at most (largest singular value).
  float MaxStretch() const {
    float p = (a * a + c * c + b * b + d * d) * 0.5f;
    float q = std::sqrt(std::max(0.0f, p * p - (a * d - b * c) * (a * d - b * c)));
    return std::sqrt(p + q);
  }
  constexpr float Determinant() const { return a * d - b * c; }
};

}  // namespace engine
