// The four sides toward which the ball's gravity can pull, one row each: every rule that
// depends on the side (which input moves the ball, its spin, the jump, the camera edge it
// dies past) reads its row here, so that the four sides cannot drift apart.
#pragma once

#include "engine/base/math.h"
#include "game/ball/direction.h"

namespace game {

struct GravitySide {
  Direction pull;      // where gravity pulls
  bool horizontal;     // gravity along x (east, west) rather than along y
  float sign;          // +1 toward east or north, -1 toward west or south
  bool clearSameSign;  // Move first stops spin of the input's sign (else of the other sign)
  float torqueSign;    // sign of Move's torque for a positive input

  // Movement runs across gravity: the input's y for east and west, its x otherwise.
  float Across(engine::Vec2 v) const { return horizontal ? v.y : v.x; }
  engine::Vec2 MoveAxis() const { return horizontal ? engine::Vec2{0, 1} : engine::Vec2{1, 0}; }
  // Gravity of `strength` (m/s²) toward this side.
  engine::Vec2 Gravity(float strength) const {
    return horizontal ? engine::Vec2{sign * strength, 0} : engine::Vec2{0, sign * strength};
  }
  // A jump of `force` pushes away from the side, after the speed along gravity is cleared.
  engine::Vec2 JumpPush(float force) const {
    return horizontal ? engine::Vec2{-sign * force, 0} : engine::Vec2{0, -sign * force};
  }
  engine::Vec2 WithoutSpeedAlongGravity(engine::Vec2 v) const {
    return horizontal ? engine::Vec2{0, v.y} : engine::Vec2{v.x, 0};
  }
  // Whether `p` is past the camera view's edge on this side (the view's corners given).
  bool PastView(engine::Vec2 p, engine::Vec2 bottomLeft, engine::Vec2 topRight) const {
    const float at = horizontal ? p.x : p.y;
    return sign > 0 ? (horizontal ? topRight.x : topRight.y) < at
                    : (horizontal ? bottomLeft.x : bottomLeft.y) > at;
  }
};

inline constexpr GravitySide kGravitySides[] = {
    {Direction::East, true, 1, true, 1},
    {Direction::West, true, -1, false, -1},
    {Direction::North, false, 1, false, 1},
    {Direction::South, false, -1, true, -1},
};

inline const GravitySide& GravitySideOf(Direction d) {
  return kGravitySides[static_cast<int>(d)];
}

// The side of a gravity vector: its x decides when not 0, then its y. Null without gravity.
inline const GravitySide* GravitySideOf(engine::Vec2 gravity) {
  if (gravity.x > 0) return &GravitySideOf(Direction::East);
  if (gravity.x < 0) return &GravitySideOf(Direction::West);
  if (gravity.y > 0) return &GravitySideOf(Direction::North);
  if (gravity.y < 0) return &GravitySideOf(Direction::South);
  return nullptr;
}

}  // namespace game
