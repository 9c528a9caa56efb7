/*
 * Captures a ball on contact and records the hold on both sides: here in `isStuck`,
 * `ballController` and `bodyOfBall`, on the ball in its own stuck fields. Unstick releases both
 * sides and notes the ball and the time, which the contact callback checks before it captures
 * again. Reset clears this side only, and Update calls it when the held ball is gone.
 */
#include "game/level/stickty_object.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/ball/ball_controller.h"

namespace game {

void SticktyObject::DeclareFields(engine::FieldList<SticktyObject>& f) {
  f.Field("collisionPointObject", &SticktyObject::collisionPointObject)
      .Required()
      .Field("collisionPointCenterObject", &SticktyObject::collisionPointCenterObject)
      .Required()
      .Field("stickSFX", &SticktyObject::stickSFX)
      .Operation("Unstick", &SticktyObject::Unstick)
      .Operation("Reset", &SticktyObject::Reset);
}

void SticktyObject::Start() {
  audioSource = GetComponent<engine::AudioSource>();
}

void SticktyObject::Update() {
  // A held ball that was destroyed: the surface is free again.
  if (isStuck && !ballController) Reset();
}

void SticktyObject::PlayStickSFX() {
  engine::AudioSource* source = audioSource.Get();
  if (!source || stickSFX.empty()) return;
  // The result indexes the list directly, so the upper bound must be exclusive: three clips give
  // 0, 1 or 2.
  const int i = engine().random().Range(0, static_cast<int>(stickSFX.size()));
  source->SetClip(stickSFX[i]);
  source->Play();
}

void SticktyObject::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other || !other->CompareTag("Ball") || isStuck) return;
  BallController* ball = other->GetComponent<BallController>();
  // The ball just let go of touches again as it leaves (the contact flickers while it
  // slides off): it is free to go.
  if (ball && _letGo == ball && engine().time().time() - _letGoTime < kLetGoSeconds) return;
  engine::GameObject* point = collisionPointObject.Get();
  engine::GameObject* center = collisionPointCenterObject.Get();
  // Tested before anything is changed, so a contact that cannot be completed leaves ball and
  // surface as they were.
  if (!ball || !point || !center) return;
  PlayStickSFX();
  ballController = ball;
  engine::Rigidbody2D* body = other->GetComponent<engine::Rigidbody2D>();
  bodyOfBall = body;
  if (body) {
    body->SetGravityScale(0);
    body->SetFreezeRotation(true);
    body->SetVelocity({0, 0});
  }
  // The point moves first because the centre copies its local x. If the point lands at local (1.5,
  // 0.4), the centre goes to (1.5, 0, 0).
  point->transform().SetPosition(other->transform().position());
  center->transform().SetLocalPosition({point->transform().localPosition().x, 0, 0});
  ball->isStuck = true;
  ball->stuckToPoint = point;
  ball->stickyObject = this;
  isStuck = true;
}

void SticktyObject::Unstick() {
  if (!isStuck) return;
  if (engine::Rigidbody2D* body = bodyOfBall.Get()) body->SetFreezeRotation(false);
  if (BallController* ball = ballController.Get()) {
    ball->isStuck = false;
    ball->stuckToPoint.Reset();
    _letGo = ball;
    // After a release at 10.0 s, a contact at 10.2 s is ignored and one at 10.25 s sticks again.
    _letGoTime = engine().time().time();
  }
  isStuck = false;
}

void SticktyObject::Reset() {
  // `ballController` keeps its value; Update looks at it only while `isStuck`, and the next
  // capture overwrites it.
  isStuck = false;
  bodyOfBall.Reset();
}

}  // namespace game
