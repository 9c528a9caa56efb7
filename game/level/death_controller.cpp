#include "game/level/death_controller.h"

#include <string>

#include "engine/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/analytics.h"
#include "engine/tween/tween_system.h"
#include "game/ball/ball_controller.h"
#include "game/ball/ball_feedback.h"
#include "game/core/start_controller.h"
#include "game/effects/perlin_shake.h"

namespace game {

void DeathController::DeclareFields(engine::FieldList<DeathController>& f) {
  f.Field("ballExplosion", &DeathController::ballExplosion)
      .Field("ballBorder", &DeathController::ballBorder)
      .Field("ballLaser", &DeathController::ballLaser);
}

// At creation, not before the first frame: a ball is hidden from its creation until its
// first placement, and a reset in that time (a scene load, a death) must still hand it back.
void DeathController::Awake() {
  FindParts();
}

// Again before the first frame, for components added in code before their neighbours.
void DeathController::Start() {
  FindParts();
}

void DeathController::FindParts() {
  if (!_body) _body = GetComponent<engine::Rigidbody2D>();
  if (!ballController) ballController = GetComponent<BallController>();
}

void DeathController::ExplosionDeath() {
  Die(ballExplosion, "explosion");
}

void DeathController::BorderDeath() {
  Die(ballBorder, "border");
}

void DeathController::LaserDeath() {
  Die(ballLaser, "laser");
}

engine::RunValue<int> DeathController::deathsThisRun{0};

void DeathController::Die(const engine::TemplateRef& deathObject, std::string_view type) {
  deathsThisRun = deathsThisRun + 1;
  if (PerlinShake* shake = PerlinShake::instance.Get()) shake->PlayShake(0.2f, 15, 0.15f);
  BallFeedback::RumblePads(engine(), 0.8f, 0.9f, 280);
  gameObject().SetActive(false);
  if (deathObject) engine::Instantiate(engine(), deathObject, transform().position(), 0);
  Reset();
  engine::Analytics::CustomEvent(
      "death", {{"scene", engine().scenes().activeScene().name}, {"type", std::string(type)}});
}

void DeathController::Reset() {
  if (engine::TweenSystem* tweens = engine().tweens()) tweens->StopAll(gameObject());
  engine::Rigidbody2D* body = _body.Get();
  if (!body) return;
  body->SetVelocity(engine::Vec2{0, 0});
  body->SetRotation(0);
  body->SetInertia(0);
  if (BallController* ball = ballController.Get()) ball->Reset();
  // Once the ball may turn again: it comes back without the spin it died with.
  body->SetAngularVelocity(0);
  if (StartController* start = StartController::instance.Get()) start->AddBall(transform());
}

}  // namespace game
