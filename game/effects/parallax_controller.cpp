/*
 * Turns the followed object's step since the last frame into a small offset for this layer and
 * eases the layer toward it. Followed picks the object, Update measures the step against
 * previousBallPosition, and the spring's velocity carries over between frames.
 */
#include "game/effects/parallax_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/fx/smoothing.h"
#include "engine/scene/game_object.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"

namespace game {

void ParallaxController::DeclareFields(engine::FieldList<ParallaxController>& f) {
  f.Field("_transform", &ParallaxController::_transform)
      .Field("followedObject", &ParallaxController::followedObject)
      .Field("scale", &ParallaxController::scale)
      .Field("buffer", &ParallaxController::buffer)
      .Field("maxDiff", &ParallaxController::maxDiff)
      .Field("smoothTime", &ParallaxController::smoothTime);
}

void ParallaxController::Awake() {
  if (!_transform) _transform = engine::Ref<engine::GameObject>(&gameObject());
}

// The authored object wins. Otherwise each link to the first ball is checked for null, because
// Update asks again every frame and the ball may not exist yet.
engine::GameObject* ParallaxController::Followed() const {
  if (engine::GameObject* o = followedObject.Get()) return o;
  GameManager* gm = GameManager::instance.Get();
  if (!gm) return nullptr;
  const MultiplayerController* players = gm->multiplayerController.Get();
  if (!players || players->balls.empty()) return nullptr;
  BallController* first = players->balls.front().Get();
  return first ? &first->gameObject() : nullptr;
}

void ParallaxController::Update() {
  engine::GameObject* followed = Followed();
  // The stored position is left as it was, so the first step after a gap spans the whole gap;
  // maxDiff bounds its effect.
  if (!followed) return;
  const engine::Vec3 b = followed->transform().position();
  const engine::Vec3 p = previousBallPosition;
  if (!(b.y > p.y + buffer || b.y < p.y - buffer || b.x > p.x + buffer || b.x < p.x - buffer)) {
    previousBallPosition = b;
    return;
  }
  // The sign is reversed, so the layer moves against the ball: from x 2.0 to 2.3 with maxDiff 0.2
  // and scale 5, dx is -0.2 and the target -1. maxDiff must not be negative, as std::clamp needs
  // ordered limits.
  const float dx = std::clamp(p.x - b.x, -maxDiff, maxDiff);
  const float dy = std::clamp(p.y - b.y, -maxDiff, maxDiff);
  previousBallPosition = b;
  const engine::Vec2 target{dx * scale, dy * scale};

  engine::GameObject* source = _transform.Get();
  const engine::Vec3 current = (source ? source : &gameObject())->transform().localPosition();
  const float dt = engine().time().deltaTime();
  // INFINITY means the spring has no speed limit.
  const float x = engine::SmoothDamp(current.x, target.x, velocity.x, smoothTime, INFINITY, dt);
  const float y = engine::SmoothDamp(current.y, target.y, velocity.y, smoothTime, INFINITY, dt);
  transform().SetLocalPosition(engine::Vec3{x, y, transform().localPosition().z});
}

}  // namespace game
