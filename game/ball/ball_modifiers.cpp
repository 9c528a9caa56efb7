#include "game/ball/ball_controller.h"

namespace game {

void BallController::RunModifier(ballModifier, bool) {}
void BallController::ScaleUp() {}
void BallController::ScaleDown() {}
void BallController::CheckSize() {}
void BallController::NormalSize() {}
void BallController::GravityChangeSound(bool) {}

}  // namespace game
