// A platform that shuttles at constant speed along one axis, through its 2D rigid body,
// and turns back whenever it touches something that is not a ball.
//
// Before its first frame it takes the Rigidbody2D on its object (adding one if there is
// none), gives it a mass of 100 and freezes its rotation and the axis across its travel;
// it starts right (side to side) or up (up and down). Every physics step it asks the body
// to move, within that step, by `direction` × `speed` × the step's time: the body moves
// with a velocity, so a ball resting on it rides along by friction and one in its way is
// pushed. A contact with an object not tagged "Ball" turns it back, once per touching
// object: until that contact ends (or that object is gone) other contacts are ignored.
// Leftovers that a ball passes through (the pieces of a burst ball: colliders whose mask
// leaves out the balls' category) are no such object: they neither turn it back nor hold
// the place of the one that should. And whatever holds it, a platform that has not moved
// for `blockedSteps` physics steps in a row although it asked to turns back by itself, so
// it can never stay pressed against a wall whose contact it missed.
//
// Units: world units and seconds. Main thread only; the reversal runs in the contact
// callbacks after a physics step.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class MovingPlatformController : public engine::Component {
 public:
  enum class PlatformDirection : int { sideToSide = 0, upAndDown = 1 };

  // Authored: platformDirection, speed.
  static void DeclareFields(engine::FieldList<MovingPlatformController>& f);

  PlatformDirection platformDirection = PlatformDirection::sideToSide;
  float speed = 1;  // units per second
  // Physics steps in a row without travel (less than a tenth of the asked distance)
  // after which the platform turns back on its own.
  int blockedSteps = 5;
  engine::Ref<engine::Rigidbody2D> _body;
  engine::Vec2 direction;                          // (±1, 0) or (0, ±1) once started
  engine::Ref<engine::GameObject> collidedObject;  // the object whose contact last turned it back

  // Turns the platform back and asks for the next step's move at once.
  void ToggleDirection();

  // The balls' collision category: a collider whose mask leaves it out is passed through
  // by a ball, so it is no wall to a platform either.
  static constexpr int kBallCategory = 2;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;

 private:
  void RequestMove();
  // Whether a contact with `collision`'s other side may turn the platform back.
  static bool TurnsBackOn(const engine::Collision2D& collision);

  engine::Vec2 askedFrom_;  // where the body was when the last move was asked
  engine::Vec2 asked_;      // the travel asked then; zero when none is pending
  int stillSteps_ = 0;      // steps in a row that ended without that travel
};

}  // namespace game
