// The ball's deaths: the component on each ball that the ball, its input reader and the
// hazards call when the ball is to die.
//
// These are the ball's death entry points. What a death does (camera shake, hiding the
// ball, the death object, the analytics event, the respawn through the start point) is
// still to come; until then the entry points do nothing. They are virtual so that a test
// can observe which one was reached.
// Main thread; may be called from any component callback, contact callbacks included.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace game {

class DeathController : public engine::Component {
 public:
  // Touching a "Border" body, the restart button, an explosion.
  virtual void ExplosionDeath();
  // Leaving the camera view on the side toward which gravity pulls.
  virtual void BorderDeath();
  // A laser beam hit.
  virtual void LaserDeath();
};

}  // namespace game
