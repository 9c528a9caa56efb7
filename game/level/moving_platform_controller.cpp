/*
 * Start picks the axis and the body, FixedUpdate requests one displacement per physics step, and
 * contacts flip the sign of `direction`. `collidedObject` acts as a latch: while it is set,
 * further contacts cannot reverse the platform. ToggleDirection called directly, as an operation,
 * does not consult that latch.
 */
#include "game/level/moving_platform_controller.h"

#include "engine/engine.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

void MovingPlatformController::DeclareFields(engine::FieldList<MovingPlatformController>& f) {
  f.Enum("platformDirection", &MovingPlatformController::platformDirection,
         {{"sideToSide", PlatformDirection::sideToSide}, {"upAndDown", PlatformDirection::upAndDown}})
      .Field("speed", &MovingPlatformController::speed)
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
  // Measured from the body's actual position, so a blocked platform builds up no distance to catch
  // up. At speed 2 and a step of 0.02 s the target is 0.04 units ahead.
  body->MovePosition(body->position() + direction * (speed * engine().time().fixedDeltaTime()));
}

void MovingPlatformController::FixedUpdate() {
  RequestMove();
}

void MovingPlatformController::ToggleDirection() {
  // Plain equality is enough because this class assigns only whole unit values; any other
  // direction matches no branch and stays as it is.
  if (direction == engine::Vec2{1, 0})
    direction = {-1, 0};
  else if (direction == engine::Vec2{-1, 0})
    direction = {1, 0};
  else if (direction == engine::Vec2{0, 1})
    direction = {0, -1};
  else if (direction == engine::Vec2{0, -1})
    direction = {0, 1};
  RequestMove();
}

void MovingPlatformController::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || collision.gameObject->CompareTag("Ball") || collidedObject) return;
  collidedObject = collision.gameObject;
  ToggleDirection();
}

void MovingPlatformController::OnCollisionExit2D(const engine::Collision2D& collision) {
  // Touching A and then B turns the platform once; leaving B changes nothing, leaving A lets the
  // next contact turn it.
  if (collision.gameObject && collidedObject == collision.gameObject) collidedObject.Reset();
}

}  // namespace game
