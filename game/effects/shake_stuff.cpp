/*
 * Starts a fresh sideways tween at intervals, measured from the position stored in Start so that
 * the jitter does not wander.
 */
#include "game/effects/shake_stuff.h"

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_system.h"

namespace game {

void ShakeStuff::Start() {
  originalPosition = transform().position().xy();
}

void ShakeStuff::Update() {
  time += engine().time().deltaTime();
  if (time <= 0.1f) return;
  // The remainder is dropped: with 0.03 s frames, moves begin every 0.12 s.
  time = 0;
  const float r = engine().random().Range(0.0f, 1.0f);
  engine::TweenParams params;
  params.duration = 1;
  engine().tweens()->MoveTo(gameObject(), engine::Vec2{originalPosition.x + r, originalPosition.y}, params);
}

}  // namespace game
