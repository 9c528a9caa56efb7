#include "game/ball/ball_controller.h"

namespace game {

void BallController::CheckGound() {}
void BallController::PlayBounceSound() {}
bool BallController::IsOnGround() const { return isOnGround; }
bool BallController::GetIsOnGround() const { return isStuck || isOnGround; }
void BallController::Jump() {}
void BallController::JumpAction() {}
Direction BallController::JumpDirection() const { return Direction::North; }
Direction BallController::StuckDirection() const { return Direction::South; }
bool BallController::CanJump() const { return false; }
bool BallController::IsValidGroundHit(const engine::Collider2D*) const { return false; }

}  // namespace game
