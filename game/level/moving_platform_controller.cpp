/*
 * Drives a platform back and forth by asking its body for one move per physics step. RequestMove
 * notes the start and the travel asked for, and the next FixedUpdate compares them with where the
 * body got to. Contacts and too many blocked steps both reverse through ToggleDirection.
 */
#include "game/level/moving_platform_controller.h"

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

void MovingPlatformController::DeclareFields(engine::FieldList<MovingPlatformController>& f) {
  f.Enum("platformDirection", &MovingPlatformController::platformDirection,
         {{"sideToSide", PlatformDirection::sideToSide}, {"upAndDown", PlatformDirection::upAndDown}})
      .Field("speed", &MovingPlatformController::speed)
      .Field("blockedSteps", &MovingPlatformController::blockedSteps)
      .Operation("ToggleDirection", &MovingPlatformController::ToggleDirection);
}

void MovingPlatformController::Start() {
  engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>();
  if (!body) body = gameObject().AddComponent<engine::Rigidbody2D>();
  _body = body;
  body->SetMass(100);
  using C = engine::RigidbodyConstraints2D;
  if (platformDirection == PlatformDirection::upAndDown) {
    direction = {0, 1};
    body->SetConstraints(C::FreezePositionX | C::FreezeRotation);
  } else {
    direction = {1, 0};
    body->SetConstraints(C::FreezePositionY | C::FreezeRotation);
  }
}

void MovingPlatformController::RequestMove() {
  engine::Rigidbody2D* body = _body.Get();
  if (!body) return;
  askedFrom_ = body->position();
  asked_ = direction * (speed * engine().time().fixedDeltaTime());
  body->MovePosition(askedFrom_ + asked_);
}

void MovingPlatformController::FixedUpdate() {
  engine::Rigidbody2D* body = _body.Get();
  if (!body) return;
  // Did the last step cover the travel asked of it? A body that stays put although it
  // was asked to move is blocked by something it did not turn back on.
  const float askedLength = asked_.Length();
  // Before the first request there is no travel to measure. A blockedSteps of 0 or less turns the
  // check off.
  if (askedLength > 0 && blockedSteps > 0) {
    // Only travel along the asked direction counts. At speed 1 and a step of 0.02 s, 0.02 is asked
    // for, and less than 0.002 counts as still, as does being pushed backwards.
    const float moved = engine::Vec2::Dot(body->position() - askedFrom_, asked_) / askedLength;
    stillSteps_ = moved < askedLength * 0.1f ? stillSteps_ + 1 : 0;
    if (stillSteps_ >= blockedSteps) {
      stillSteps_ = 0;
      ToggleDirection();
      // ToggleDirection has already asked for this step's move.
      return;
    }
  }
  RequestMove();
}

void MovingPlatformController::ToggleDirection() {
  if (direction == engine::Vec2{1, 0})
    direction = {-1, 0};
  else if (direction == engine::Vec2{-1, 0})
    direction = {1, 0};
  else if (direction == engine::Vec2{0, 1})
    direction = {0, -1};
  else if (direction == engine::Vec2{0, -1})
    direction = {0, 1};
  // Also replaces the noted start and travel, so the next check measures the new direction.
  RequestMove();
}

bool MovingPlatformController::TurnsBackOn(const engine::Collision2D& collision) {
  // A contact that names no collider counts as a wall; one that names no object is ignored.
  if (!collision.gameObject || collision.gameObject->CompareTag("Ball")) return false;
  // Debris and other leftovers that let a ball through.
  return !collision.collider || (collision.collider->collisionMask() & kBallCategory) != 0;
}

void MovingPlatformController::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collidedObject || !TurnsBackOn(collision)) return;
  collidedObject = collision.gameObject;
  ToggleDirection();
}

void MovingPlatformController::OnCollisionExit2D(const engine::Collision2D& collision) {
  // Only the object that caused the turn frees the place; other contacts ending change nothing.
  if (collision.gameObject && collidedObject == collision.gameObject) collidedObject.Reset();
}

}  // namespace game
