/*
 * Start finds the beam once, and the other methods reach it through the weak laser reference,
 * checking it each time. Hits arrive through a listener whose id is kept so that OnDestroy can
 * remove it. The pulse sequence and the aiming in Update run independently of each other and share
 * only the beam.
 */
#include "game/level/laser_controller.h"

#include "engine/physics/collider_2d.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/level/death_controller.h"

namespace game {

void LaserController::DeclareFields(engine::FieldList<LaserController>& f) {
  f.Field("rotateTwordsPlayer", &LaserController::rotateTwordsPlayer)
      .Field("pulseStartingTime", &LaserController::pulseStartingTime)
      .Field("pulseOffTime", &LaserController::pulseOffTime)
      .Field("pulseDuration", &LaserController::pulseDuration)
      .Field("laserComponents", &LaserController::laserComponents);
}

void LaserController::Start() {
  laser = GetComponent<engine::LaserBeam>();
  if (engine::LaserBeam* beam = laser.Get()) {
    hitListener_ = beam->AddHitListener(
        *this, [this](const engine::RaycastHit2D& hit) { LaserOnOnLaserHitTriggered(hit); });
  } else {
    engine::Log::Info("LaserController on \"" + gameObject().name() +
                      "\": no LaserBeam on the same object (field \"laser\"); it kills nothing");
  }
  // One nonzero value is enough: off 2 with duration 0 gives two seconds off, then one frame on. A
  // pulseStartingTime alone starts nothing. The pulse also runs without a beam and then switches
  // only laserComponents.
  if (pulseOffTime != 0 || pulseDuration != 0) StartSequence(StartPulseAnimation(), "StartPulseAnimation");
}

void LaserController::Update() {
  if (!rotateTwordsPlayer) return;
  engine::LaserBeam* beam = laser.Get();
  // A target already set, authored or taken earlier, ends the method here, so the player list is
  // consulted only while the beam has none.
  if (!beam || beam->target) return;
  GameManager* gm = GameManager::instance.Get();
  if (!gm) return;
  const MultiplayerController* players = gm->GetComponent<MultiplayerController>();
  if (!players || players->balls.empty()) return;
  BallController* first = players->balls.front().Get();
  if (!first) return;
  beam->turnTowardsTarget = true;
  beam->target = &first->gameObject();
}

void LaserController::OnDestroy() {
  // The listener captures this, so it must come off a beam that outlives the component.
  if (engine::LaserBeam* beam = laser.Get()) beam->RemoveHitListener(hitListener_);
  hitListener_ = 0;
}

void LaserController::TurnOnLaser() {
  if (engine::LaserBeam* beam = laser.Get()) beam->SetEnabled(true);
  for (const auto& o : laserComponents)
    if (engine::GameObject* g = o.Get()) g->SetActive(true);
}

void LaserController::TurnOffLaser() {
  if (engine::LaserBeam* beam = laser.Get()) beam->SetEnabled(false);
  for (const auto& o : laserComponents)
    if (engine::GameObject* g = o.Get()) g->SetActive(false);
}

engine::Sequence LaserController::StartPulseAnimation() {
  // With start 1, off 2 and duration 3, the laser goes off at about 1 s, on at 3, off at 6 and on
  // at 8.
  co_await engine::WaitSeconds{pulseStartingTime};
  for (;;) {
    TurnOffLaser();
    co_await engine::WaitSeconds{pulseOffTime};
    TurnOnLaser();
    co_await engine::WaitSeconds{pulseDuration};
  }
}

void LaserController::LaserOnOnLaserHitTriggered(const engine::RaycastHit2D& hitInfo) {
  if (!hitInfo.collider) return;
  engine::GameObject& hitObject = hitInfo.collider->gameObject();
  if (!hitObject.CompareTag("Ball")) return;
  if (DeathController* death = hitObject.GetComponent<DeathController>()) death->LaserDeath();
}

}  // namespace game
