// What a ball's object may carry to hear that a modifier pickup took it in: the pickups
// (ModifierController) find it without knowing the ball's classes, which sit above this
// folder. Called from the pickup's trigger callback.
#pragma once

namespace game {

class PickupListener {
 public:
  virtual ~PickupListener() = default;
  // A pickup has added a modifier to the board's list.
  virtual void OnPickup() = 0;
};

}  // namespace game
