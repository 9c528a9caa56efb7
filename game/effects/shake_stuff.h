// Restless sideways jitter of the object it is placed on: every 0.1 s of game time it
// starts a tween that moves the object over 1 s toward a random point up to 1 world unit
// to the right of where it started (same y). Each new tween starts long before the last
// one ends; the newest one sets the position each frame.
//
// Main thread only.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace game {

class ShakeStuff : public engine::Component {
 public:
  // No authored fields.
  static void DeclareFields(engine::FieldList<ShakeStuff>&) {}

  // World x and y of the object before its first frame.
  engine::Vec2 originalPosition;
  // Game seconds since the last move began.
  float time = 0;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
