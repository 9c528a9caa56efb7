// BallController: creation, reset, movement across gravity, the velocity cap, gravity,
// the camera-bounds death, border contact and portal entry.
#include "game/ball/ball_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/relative_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/ball/gravity_side.h"
#include "game/ball/input_controller.h"
#include "game/core/board_manager.h"
#include "game/effects/camera_controller.h"
#include "game/level/ball_to_portal.h"
#include "game/level/death_controller.h"
#include "game/level/stickty_object.h"
#include "game/progress/settings.h"

namespace game {

namespace {

namespace L = engine::physics_limits;

constexpr float kGravity = 9.81f;
// The torque is this fraction of the movement force.
constexpr float kTorqueFactor = 0.1f;

}  // namespace

engine::RunValue<bool> BallController::canNotEnterPortal{false};

void BallController::DeclareFields(engine::FieldList<BallController>& f) {
  f.Field("ballExplosion", &BallController::ballExplosion)
      .Field("ballStandin", &BallController::ballStandin)
      .Field("audioSource", &BallController::audioSource)
      .Field("rollingSoundSource", &BallController::rollingSoundSource)
      .Field("bounceSounds", &BallController::bounceSounds)
      .Field("gravityScale", &BallController::gravityScale)
      .Limits(-L::kMaxGravityScale, L::kMaxGravityScale)
      .Field("ghostJumpTime", &BallController::ghostJumpTime)
      .Field("jumpBufferTime", &BallController::jumpBufferTime)
      .Limits(0, 10)
      .Field("movementForce", &BallController::movementForce)
      .Limits(-L::kMaxForce, L::kMaxForce)
      .Field("maxVelocity", &BallController::maxVelocity)
      .Limits(0, L::kMaxSpeed)
      .Field("sizeScale", &BallController::sizeScale)
      .Limits(0, 100)
      .Field("jumpForce", &BallController::jumpForce)
      .Limits(-L::kMaxForce, L::kMaxForce)
      .Field("jointConnectTo", &BallController::jointConnectTo);
}

void BallController::Awake() {
  engine().DontDestroyOnLoad(&gameObject());
  inputController = GetComponent<InputController>();
  deathController = GetComponent<DeathController>();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  Reset();
}

void BallController::Reset() {
  if (InputController* input = inputController.Get()) input->Reset();
  // Every level scene has a board; a ball reset where there is none keeps its gravity.
  if (BoardManager* board = BoardManager::instance.Get()) RunModifier(board->startingModifier, false);
  scaleTarget = engine::Vec3::One();
  transform().SetLocalScale(engine::Vec3::One());
  if (engine::SpriteRenderer* sprite = spriteRenderer.Get()) sprite->color = engine::Color::White();
  // The sticky object that held the ball forgets it (the reference itself stays).
  if (SticktyObject* sticky = stickyObject.Get()) sticky->Reset();
  isStuck = false;
  stuckToPoint.Reset();
  // At creation the body has not been looked up yet.
  engine::Rigidbody2D* body = _body ? _body.Get() : GetComponent<engine::Rigidbody2D>();
  // The body may turn again: a death sets its inertia to 0 before this reset.
  if (body) {
    body->SetFreezeRotation(false);
    body->ResetInertia();
  }
}

void BallController::Start() {
  _body = GetComponent<engine::Rigidbody2D>();
  _transform = &transform();
  isOnGround = false;
  if (engine::GameObject* point = stuckToPoint.Get())
    if (SticktyObject* sticky = point->GetComponent<SticktyObject>()) sticky->Reset();
  isStuck = false;
  stuckToPoint.Reset();
  if (engine::Rigidbody2D* body = _body.Get()) body->SetFreezeRotation(false);
}

void BallController::Update() {
  if (!isStuck) return;
  if (engine::GameObject* point = stuckToPoint.Get()) transform().SetPosition(point->transform().position());
}

void BallController::FixedUpdate() {
  engine::Rigidbody2D* body = _body.Get();
  if (!isStuck && body) {
    // The speed across gravity is capped; the speed along gravity never is.
    engine::Vec2 v = body->velocity();
    const GravitySide* side = GravitySideOf(gravityVector);
    float& across = side && side->horizontal ? v.y : v.x;
    const float capped = std::clamp(across, -currentMaxVelocity, currentMaxVelocity);
    if (capped != across) {
      across = capped;
      body->SetVelocity(v);
    }
    // With the default step of 0.02 s this is gravityVector itself.
    body->AddForce(gravityVector * (engine().time().fixedDeltaTime() * 50));
  }
  CheckGound();
  CheckCameraBounds();
  CheckSize();
}

float BallController::CPUDelay() const {
  return engine().time().deltaTime() * 60;
}

void BallController::Move(engine::Vec2 direction) {
  if (!canControl) return;
  engine::Rigidbody2D* body = _body.Get();
  if (!body) return;

  // The row of the gravity side says which input component drives the ball, which spin
  // is cleared first, the direction of the push and the sign of the torque.
  const GravitySide* side = GravitySideOf(gravityVector);
  if (!side) return;  // no gravity: no movement, and the cap stays as it was
  const float d = side->Across(direction);

  const float w = body->angularVelocity();
  const bool clear =
      side->clearSameSign ? ((d < 0 && w < 0) || (d > 0 && w > 0)) : ((d > 0 && w < 0) || (d < 0 && w > 0));
  if (clear) body->SetAngularVelocity(0);

  const float push = d * movementForce * CPUDelay() * Settings::CurrentSensitivity();
  body->AddForce(side->MoveAxis() * push);
  body->AddTorque(push * kTorqueFactor * side->torqueSign);
  currentMaxVelocity = std::fabs(d * maxVelocity);
}

void BallController::Stop() {
  if (!isOnGround) return;
  if (engine::Rigidbody2D* body = _body.Get()) body->SetAngularVelocity(0);
}

void BallController::ForgetLastScene() {
  currentMaxVelocity = 0;
  isOnGround = false;
  ghostJumpTimer = ghostJumpTime;
  sizeTimer = 0;
  lastX = 0;
  lastY = 0;
}

void BallController::CanControl(bool can) {
  canControl = can;
}

void BallController::NorthGravity() {
  ghostJumpTimer = ghostJumpTime;
  gravityVector = GravitySideOf(Direction::North).Gravity(kGravity * gravityScale);
}

void BallController::SouthGravity() {
  ghostJumpTimer = ghostJumpTime;
  gravityVector = GravitySideOf(Direction::South).Gravity(kGravity * gravityScale);
}

void BallController::EastGravity() {
  ghostJumpTimer = ghostJumpTime;
  gravityVector = GravitySideOf(Direction::East).Gravity(kGravity * gravityScale);
}

void BallController::WestGravity() {
  ghostJumpTimer = ghostJumpTime;
  gravityVector = GravitySideOf(Direction::West).Gravity(kGravity * gravityScale);
}

void BallController::ToggelGravityNorthSouth() {
  if (!IsOnGround()) return;
  const float g = gravityVector.y;
  float s = 0;
  bool first = false;
  if (lastY == 0 && g != 0) {
    lastY = g;
    s = g;
  } else if (g != 0 || lastX != 0) {
    s = lastY;
  } else {
    first = true;
  }
  if (first) {
    // Neither axis has had gravity yet: start with north.
    lastY = -1;
    ghostJumpTimer = ghostJumpTime;
    NorthGravity();
    engine::Log::Info("north");
  } else {
    ghostJumpTimer = ghostJumpTime;
    if (s > 0) {
      SouthGravity();
      engine::Log::Info("south");
    } else {
      NorthGravity();
      engine::Log::Info("north");
    }
  }
  if (gravityVector.y != 0) lastY = gravityVector.y;
}

void BallController::ToggelGravityEastWest() {
  if (!IsOnGround()) return;
  const float g = gravityVector.x;
  float s = 0;
  bool first = false;
  if (lastX == 0 && g != 0) {
    lastX = g;
    s = g;
  } else if (g != 0 || lastX != 0) {
    s = lastX;
  } else {
    first = true;
  }
  if (first) {
    lastX = 1;
    ghostJumpTimer = ghostJumpTime;
    WestGravity();
  } else {
    ghostJumpTimer = ghostJumpTime;
    if (s < 0)
      EastGravity();
    else
      WestGravity();
  }
  if (gravityVector.x != 0) lastX = gravityVector.x;
}

void BallController::CheckCameraBounds() {
  const GravitySide* side = GravitySideOf(gravityVector);
  if (!side) return;
  // The camera holder's main camera; without a holder the engine's main camera. A scene
  // without a camera has no view to leave.
  const engine::Camera* camera = CameraController::GameCamera();
  if (!camera) return;
  const engine::Vec2 topRight = camera->ViewportToWorldPoint(engine::Vec2{1, 1});
  const engine::Vec2 bottomLeft = camera->ViewportToWorldPoint(engine::Vec2{0, 0});
  if (side->PastView(transform().position().xy(), bottomLeft, topRight))
    if (DeathController* death = deathController.Get()) death->BorderDeath();
}

void BallController::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const bool bodyIsBorder = collision.rigidbody && collision.rigidbody->gameObject().CompareTag("Border");
  const bool colliderIsBorder = collision.gameObject && collision.gameObject->CompareTag("Border");
  if (!bodyIsBorder && !colliderIsBorder) return;
  if (DeathController* death = deathController.Get()) death->ExplosionDeath();
}

void BallController::OnTriggerEnter2D(engine::Collider2D& other) {
  if (canNotEnterPortal || !other.gameObject().CompareTag("Portal")) return;
  // The ball double (a copy of `ballStandin` at the ball's pose and scale) plays the trip
  // while the ball is hidden; it shows the ball again when it comes out of a magic jar.
  engine::GameObject* standin =
      engine::Instantiate(engine(), ballStandin, transform().position(), transform().rotation());
  BallToPortal* trip = standin ? standin->GetComponent<BallToPortal>() : nullptr;
  if (!trip) {
    // Nothing would ever show the ball again: it rolls on instead.
    engine::Log::Info("Ball double without BallToPortal: the ball does not enter the portal");
    if (standin) engine().Destroy(standin);
    return;
  }
  standin->transform().SetLocalScale(transform().localScale());
  trip->EnterPortal(&other.gameObject(), &gameObject());
  gameObject().SetActive(false);
}

}  // namespace game
