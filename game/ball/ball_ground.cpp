// BallController: ground rays, the grace period after losing ground, the landing, jumps.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/relative_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "game/ball/ball_controller.h"
#include "game/ball/ball_feedback.h"
#include "game/ball/gravity_side.h"
#include "game/effects/perlin_shake.h"
#include "game/level/stickty_object.h"

namespace game {

namespace {

// The side rays start this far beside the centre, whatever the ball's size.
constexpr float kSideRayOffset = 0.4f;
// The rays reach this many times the ball's x scale.
constexpr float kRayLengthPerScale = 0.8f;

std::string VectorText(engine::Vec2 v) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", v.x, v.y);
  return text;
}

}  // namespace

bool BallController::IsValidGroundHit(const engine::Collider2D* collider) const {
  if (!collider) return false;
  const engine::GameObject& other = collider->gameObject();
  if (other.CompareTag("Floor")) return true;
  return other.CompareTag("Ball") && &other != &gameObject();
}

void BallController::CheckGound() {
  const engine::Vec2 g = gravityVector;
  const engine::Vec2 side = engine::Vec2{g.y, -g.x}.Normalized() * kSideRayOffset;
  const engine::Vec2 down = g.Normalized();
  const float length = transform().localScale().x * kRayLengthPerScale;
  const engine::Vec2 p = transform().position().xy();

  const engine::PhysicsWorld* physics = engine().physics();
  auto groundAt = [&](engine::Vec2 origin) {
    // Without gravity there is no direction to look in.
    if (!physics || (down.x == 0 && down.y == 0)) return false;
    std::optional<engine::RaycastHit2D> hit = physics->Raycast(origin, down, length);
    return hit && IsValidGroundHit(hit->collider);
  };

  // Centre first, then either side; the first ray that finds ground ends the search.
  const bool found = groundAt(p) || groundAt(p + side) || groundAt(p - side);
  if (!found) {
    ghostJumpTimer += engine().time().fixedDeltaTime();
    if (ghostJumpTimer > ghostJumpTime) isOnGround = false;
    return;
  }
  if (isOnGround) return;
  // Landing: a short camera shake, then the bounce sound.
  if (PerlinShake* shaker = PerlinShake::instance.Get()) shaker->PlayShake(0.2f, 10.0f, 0.1f);
  PlayBounceSound();
  isOnGround = true;
  ghostJumpTimer = 0;
}

void BallController::PlayBounceSound() {
  if (isStuck) return;
  engine::AudioSource* source = audioSource.Get();
  // The template gives the ball its bounce sounds; a ball without any stays silent.
  if (!source || bounceSounds.empty()) return;
  const int index = engine().random().Range(0, static_cast<int>(bounceSounds.size()));
  source->SetClip(bounceSounds[index]);
  source->Play();
}

bool BallController::IsOnGround() const {
  return isOnGround || static_cast<bool>(jointConnectTo);
}

bool BallController::GetIsOnGround() const {
  return isStuck || isOnGround;
}

void BallController::Jump() {
  if (isStuck) {
    if (SticktyObject* sticky = stickyObject.Get()) sticky->Unstick();
    if (CanJump()) {
      engine::Log::Info("JUMP");
      JumpAction();
    }
  }
  // A ball that can jump off its hold and is also grounded gets both pushes.
  if (IsOnGround()) JumpAction();
}

void BallController::JumpAction() {
  ghostJumpTimer = ghostJumpTime;
  engine::Rigidbody2D* body = _body.Get();
  if (!body) return;
  // Away from the gravity side, after the speed along gravity is cleared.
  if (const GravitySide* side = GravitySideOf(gravityVector)) {
    body->SetVelocity(side->WithoutSpeedAlongGravity(body->velocity()));
    body->AddForce(side->JumpPush(jumpForce));
    if (BallFeedback* feedback = GetComponent<BallFeedback>()) feedback->OnJump(-gravityVector.Normalized());
  }
}

Direction BallController::JumpDirection() const {
  const engine::Vec2 g = gravityVector;
  if (std::fabs(g.x) > std::fabs(g.y)) {
    if (g.x > 0) {
      engine::Log::Info("JumpDirection WEST");
      return Direction::West;
    }
    engine::Log::Info("JumpDirection EAST");
    return Direction::East;
  }
  if (g.y > 0) {
    engine::Log::Info("JumpDirection SOUTH");
    return Direction::South;
  }
  engine::Log::Info("JumpDirection NORTH");
  return Direction::North;
}

Direction BallController::StuckDirection(engine::Vec2 contactCenter) const {
  const engine::Vec2 v = (contactCenter - transform().position().xy()).Normalized();
  engine::Log::Info("dir " + VectorText(v));
  if (std::fabs(v.x) > std::fabs(v.y)) {
    if (v.x > 0) {
      engine::Log::Info("StuckDirection EAST");
      return Direction::East;
    }
    engine::Log::Info("StuckDirection WEST");
    return Direction::West;
  }
  if (v.y > 0) {
    engine::Log::Info("StuckDirection NORTH");
    return Direction::North;
  }
  engine::Log::Info("StuckDirection SOUTH");
  return Direction::South;
}

bool BallController::CanJump(engine::Vec2 contactCenter) const {
  const Direction jump = JumpDirection();
  const Direction stuck = StuckDirection(contactCenter);
  switch (jump) {
    case Direction::East:
      return stuck == Direction::West;
    case Direction::West:
      return stuck == Direction::East;
    case Direction::North:
      return stuck == Direction::South;
    case Direction::South:
      return stuck == Direction::North;
  }
  return false;
}

bool BallController::CanJump() const {
  // The contact centre is the holding sticky object's collisionPointCenterObject.
  const SticktyObject* sticky = stickyObject.Get();
  const engine::GameObject* center = sticky ? sticky->collisionPointCenterObject.Get() : nullptr;
  if (!center) return false;
  return CanJump(center->transform().position().xy());
}

}  // namespace game
