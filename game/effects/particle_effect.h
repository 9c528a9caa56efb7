// The scene portal's particle burst: a group of small physical particles (children of
// this object, authored in `particles`) bursts apart, then gathers, shrinks and flies to
// `target`; when every particle has arrived the `explosion` object goes off at the target
// and this object switches itself off, ready for the next play.
//
// A play starts when this object is activated (the scene portal does that when a trip
// into it begins). Phases, in seconds of game time since the activation:
//   0 to 0.2   one random push per particle in the first frame, free flight;
//   from 0.2   every frame: particles stop, shrink together, contract a tenth of the way
//              to the centre of the effect, and the effect flies to the target; a
//              particle within 0.75 of the target (in x, y) switches off;
//   done       all particles off: the explosion is placed at the target and switched on
//              (unless it is still on from an earlier play), and this object switches off.
// The contraction and the flight advance per frame, so they go on while the game is
// paused; the clock and the shrinking stand still then.
//
// Every particle needs a Rigidbody2D (a particle without one is moved and shrunk but not
// pushed). Units: world units, seconds, newtons. References are weak. Main thread only;
// Explode and MoveToPlayer are the frame's own steps and are public for tests.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class ParticleEffect : public engine::Component {
 public:
  // Authored: particles, target, explosion.
  static void DeclareFields(engine::FieldList<ParticleEffect>& f);

  // --- Fields, in declaration order -------------------------------------------------
  std::vector<engine::Ref<engine::GameObject>> particles;
  // The rigid body of each particle (same order), looked up at creation.
  std::vector<engine::Ref<engine::Rigidbody2D>> particleBodies;
  // Each particle's authored local layout, recorded at creation.
  std::vector<engine::Vec2> position;
  std::vector<engine::Vec3> scale;
  std::vector<float> rotations;  // degrees
  bool runOnce = false;          // the burst of this play has been fired
  engine::Ref<engine::GameObject> target;
  float fadeValue = 0.5f;  // the particles' shared size while gathering
  float time = 0;          // seconds since this play began
  int inactiveCount = 0;   // particles found switched off in the last gathering frame
  engine::Ref<engine::GameObject> explosion;

  // Seconds of free flight after the burst.
  static constexpr float kBurstSeconds = 0.2f;
  // Distance to the target (x, y) at which a particle counts as arrived.
  static constexpr float kArriveDistance = 0.75f;

  // Pushes every particle in a random direction with a random force of 100 to 400 N,
  // for one physics step.
  void Explode();
  // One frame of the gathering phase.
  void MoveToPlayer();

  // The usual vector slerp about the origin: the direction turns from `from` toward `to`
  // by the fraction `t` (0..1) of the angle between them, the length moves linearly.
  static engine::Vec3 Slerp(engine::Vec3 from, engine::Vec3 to, float t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

}  // namespace game
