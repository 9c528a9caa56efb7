// The ball's deaths: the component on each ball, beside its BallController, that the
// ball, its input reader and the hazards call when the ball is to die.
//
// Every death, whichever way: shakes the camera, hides the ball, leaves a copy of that
// death's template where the ball was (no rotation, no parent), resets the ball and hands
// it to the level's start point (which shows it at the spawn 0.2 s later and raises the
// ball-death event), and reports the analytics event "death" with "scene" (the active
// scene's name) and "type" ("explosion", "border" or "laser"). The ball is never
// destroyed by a death.
//
// The body and the BallController are looked up at creation (a ball is hidden from its
// creation until its first placement, and a reset then must still hand it back), and again
// before the first frame for parts added in code later. A Reset while there is no body
// stops after the tweens. A reset leaves the body at rest: no velocity, no spin.
//
// The entry points are virtual so that a test can observe which one was reached.
// Main thread; may be called from any component callback, contact callbacks included.
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/run_value.h"
#include "engine/scene/template.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class BallController;

class DeathController : public engine::Component {
 public:
  // Authored: ballExplosion, ballBorder, ballLaser.
  static void DeclareFields(engine::FieldList<DeathController>& f);

  engine::TemplateRef ballExplosion;           // death object of an explosion death
  engine::TemplateRef ballBorder;              // death object of a border death
  engine::TemplateRef ballLaser;               // death object of a laser death
  engine::Ref<engine::Rigidbody2D> _body;      // looked up at creation
  engine::Ref<BallController> ballController;  // looked up at creation

  // Touching a "Border" body, the restart button, the pause menu's reset.
  // Deaths of every ball since the run began (not scene arrivals); kept on the run's
  // engine, for the ending's statistics.
  static engine::RunValue<int> deathsThisRun;

  virtual void ExplosionDeath();
  // Leaving the camera view on the side toward which gravity pulls.
  virtual void BorderDeath();
  // A laser beam hit.
  virtual void LaserDeath();
  // Stops the ball's tweens; then, once the body is known: zero velocity, rotation and
  // rotational inertia, the ball's own reset, zero spin, and the hand-over to the start
  // point.
  void Reset();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void FindParts();
  void Die(const engine::TemplateRef& deathObject, std::string_view type);
};

}  // namespace game
