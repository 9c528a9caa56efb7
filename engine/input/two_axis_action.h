// A two-axis action made of four actions of the same set: x = positive x action's value
// minus negative x action's value, y likewise, each component in -1..1. Stick bindings of
// the four actions have been through the set's StickDeadZone already, so a stick inside
// the dead zone reads (0, 0) and a stick at its rim reads length 1; keys give -1, 0 or 1
// per component (two opposite keys cancel out). Made by
// PlayerActionSet::CreateTwoAxisAction, owned by the set; worked out in the set's Update
// after the actions.
#pragma once

#include "engine/base/math.h"

namespace engine {

class PlayerAction;
class PlayerActionSet;

class TwoAxisAction {
 public:
  TwoAxisAction(const TwoAxisAction&) = delete;
  TwoAxisAction& operator=(const TwoAxisAction&) = delete;

  Vec2 value() const { return value_; }
  float x() const { return value_.x; }
  float y() const { return value_.y; }

  PlayerAction& negativeX() const { return *negativeX_; }
  PlayerAction& positiveX() const { return *positiveX_; }
  PlayerAction& negativeY() const { return *negativeY_; }
  PlayerAction& positiveY() const { return *positiveY_; }

 private:
  friend class PlayerActionSet;
  TwoAxisAction(PlayerAction& negativeX, PlayerAction& positiveX, PlayerAction& negativeY,
                PlayerAction& positiveY)
      : negativeX_(&negativeX), positiveX_(&positiveX), negativeY_(&negativeY), positiveY_(&positiveY) {}
  void Update();

  PlayerAction* negativeX_;
  PlayerAction* positiveX_;
  PlayerAction* negativeY_;
  PlayerAction* positiveY_;
  Vec2 value_;
};

}  // namespace engine
