#include "game/ball/ball_controller.h"

namespace game {

bool BallController::canNotEnterPortal = false;

void BallController::DeclareFields(engine::FieldList<BallController>& f) {}

void BallController::Move(engine::Vec2) {}
void BallController::Stop() {}
void BallController::Reset() {}
void BallController::CanControl(bool can) { canControl = can; }
float BallController::CPUDelay() const { return 1; }
void BallController::NorthGravity() {}
void BallController::SouthGravity() {}
void BallController::EastGravity() {}
void BallController::WestGravity() {}
void BallController::ToggelGravityNorthSouth() {}
void BallController::ToggelGravityEastWest() {}
void BallController::CheckCameraBounds() {}
void BallController::Awake() {}
void BallController::Start() {}
void BallController::Update() {}
void BallController::FixedUpdate() {}
void BallController::OnCollisionEnter2D(const engine::Collision2D&) {}
void BallController::OnTriggerEnter2D(engine::Collider2D&) {}

}  // namespace game
