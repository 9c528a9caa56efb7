// A laser hazard: sits beside a LaserBeam on the hazard's object, kills the balls the beam
// hits, can pulse the beam on and off, and can make the beam follow the first ball.
//
// Before the first frame it looks up the beam on its own object, listens to the beam's
// hits, and starts the pulse when `pulseOffTime` or `pulseDuration` is not 0. The pulse
// runs for as long as the object is active, on game time (it stands still while the game
// is paused): the laser stays as authored for `pulseStartingTime` seconds, then is off for
// `pulseOffTime`, on for `pulseDuration`, off again and so on. A phase of 0 s lasts one
// frame. Switching off disables the beam and then deactivates each object of
// `laserComponents` in array order; switching on enables the beam and activates them in
// the same order. Like every timed sequence, the pulse ends for good when the laser's own
// object is deactivated, so `laserComponents` must not hold that object or a parent of it.
//
// Aiming, every frame: with `rotateTwordsPlayer` set, a beam without a target and a
// player list (the game manager's MultiplayerController) holding a ball, the beam's
// turn-toward-target switch is set and the first ball's object becomes its target. The
// target then stays until its object is destroyed; the next frame takes the new first
// ball.
//
// A hit: when the beam reports that its ray reached a collider whose object is tagged
// exactly "Ball", that object's DeathController dies a laser death. The beam reports a
// collider once when its ray reaches it (see engine/fx/laser_beam.h), so one hit is one
// death; hits on anything else are ignored.
//
// When destroyed it stops listening to the beam, if the beam is still there.
// Main thread only.
#pragma once

#include <vector>

#include "engine/fx/laser_beam.h"
#include "engine/physics/raycast_hit_2d.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/time/sequence.h"

namespace game {

class LaserController : public engine::Component {
 public:
  // Authored: rotateTwordsPlayer, pulseStartingTime, pulseOffTime, pulseDuration,
  // laserComponents.
  static void DeclareFields(engine::FieldList<LaserController>& f);

  bool rotateTwordsPlayer = false;  // the beam follows the first ball
  float pulseStartingTime = 0;      // seconds before the first switch-off of a pulsing laser
  float pulseOffTime = 0;           // seconds off in each pulse cycle
  float pulseDuration = 0;          // seconds on in each pulse cycle
  // Objects switched on and off together with the beam.
  std::vector<engine::Ref<engine::GameObject>> laserComponents;
  // The beam on the same object, looked up before the first frame; may be empty.
  engine::Ref<engine::LaserBeam> laser;

  // Enable the beam and activate laserComponents / disable it and deactivate them.
  void TurnOnLaser();
  void TurnOffLaser();
  // The endless pulse (started before the first frame; see the top of this file).
  engine::Sequence StartPulseAnimation();
  // The beam's hit notification: a laser death for a "Ball" object.
  void LaserOnOnLaserHitTriggered(const engine::RaycastHit2D& hitInfo);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::LaserBeam::ListenerId hitListener_ = 0;
};

}  // namespace game
