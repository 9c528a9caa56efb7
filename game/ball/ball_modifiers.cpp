// BallController: running modifiers, the gravity-change sound, size steps and the size
// animation.
#include "engine/engine.h"
#include "game/ball/ball_controller.h"
#include "game/ball/ball_feedback.h"
#include "game/core/game_manager.h"
#include "game/progress/sfx_manager.h"

namespace game {

void BallController::RunModifier(ballModifier modifier, bool playSFX) {
  switch (modifier) {
    case ballModifier::jump:
      Jump();
      break;
    case ballModifier::sizeUp:
      ScaleUp();
      SizeStepFeedback(true, playSFX);
      break;
    case ballModifier::sizeDown:
      ScaleDown();
      SizeStepFeedback(false, playSFX);
      break;
    case ballModifier::gravityWest:
      GravityChangeSound(playSFX);
      WestGravity();
      break;
    case ballModifier::gravityNorth:
      GravityChangeSound(playSFX);
      NorthGravity();
      break;
    case ballModifier::gravityEast:
      GravityChangeSound(playSFX);
      EastGravity();
      break;
    case ballModifier::gravitySouth:
      GravityChangeSound(playSFX);
      SouthGravity();
      break;
    case ballModifier::none:
    default:
      break;
  }
}

void BallController::GravityChangeSound(bool playSFX) {
  GameManager* manager = GameManager::instance.Get();
  // The pitch changes with or without the sound.
  if (manager) manager->ChangeGravity();
  if (!playSFX || !manager) return;
  if (SFXManager* sfx = manager->sfxManager.Get()) sfx->PlayChangeInGravitySFX();
}

void BallController::SizeStepFeedback(bool up, bool playSFX) {
  if (!playSFX) return;
  if (BallFeedback* feedback = GetComponent<BallFeedback>()) feedback->OnSizeStep(up);
}

void BallController::ScaleUp() {
  ghostJumpTimer = ghostJumpTime;
  sizeTimer = 1;
  scaleTarget = scaleTarget * sizeScale;
}

void BallController::ScaleDown() {
  ghostJumpTimer = ghostJumpTime;
  sizeTimer = 1;
  // A size factor of 0 is a content error; dividing by it would give the ball an
  // infinite size, so the target stays.
  if (sizeScale != 0)
    scaleTarget = {scaleTarget.x / sizeScale, scaleTarget.y / sizeScale, scaleTarget.z / sizeScale};
}

void BallController::CheckSize() {
  const engine::Vec3 current = transform().localScale();
  const engine::Vec3 diff = scaleTarget - current;
  if (diff.x * diff.x + diff.y * diff.y + diff.z * diff.z < 1e-10f) return;
  if (sizeTimer < 0) {
    transform().SetLocalScale(scaleTarget);
    return;
  }
  // Each step keeps the fraction `sizeTimer` of what is left to go.
  sizeTimer -= engine().time().fixedDeltaTime();
  transform().SetLocalScale(engine::Vec3::Lerp(scaleTarget, current, engine::Clamp01(sizeTimer)));
}

void BallController::NormalSize() {
  ghostJumpTimer = ghostJumpTime;
  transform().SetLocalScale(engine::Vec3::One());
}

}  // namespace game
