/*
 * Turns a ball's contact into one knock and animates the requirement's scale from the time since
 * that knock. `sinceKnock_` is both the cooldown clock and the pulse clock: Knock zeroes it,
 * Update advances it. OnDisable restores the scale when a pulse is cut short.
 */
#include "game/level/locked_gate.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/physics/collision_2d.h"
#include "game/effects/perlin_shake.h"

namespace game {

void LockedGate::DeclareFields(engine::FieldList<LockedGate>& f) {
  f.Field("audioSource", &LockedGate::audioSource)
      .Field("requirement", &LockedGate::requirement)
      .Field("cooldown", &LockedGate::cooldown)
      .Field("pulse", &LockedGate::pulse);
}

void LockedGate::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag("Ball")) Knock();
}

void LockedGate::Knock() {
  if (sinceKnock_ < cooldown) return;
  sinceKnock_ = 0;
  ++knocks_;
  if (engine::AudioSource* source = audioSource.Get()) source->Play();
  if (PerlinShake* shaker = PerlinShake::instance.Get()) shaker->PlayShake(0.15f, 20.0f, 0.06f);
  if (engine::GameObject* r = requirement.Get()) {
    // During a pulse the current scale is a swollen one; taking it as the rest scale would leave
    // the object enlarged.
    if (!pulsing_) restScale_ = r->transform().localScale();
    pulsing_ = true;
  }
}

void LockedGate::Update() {
  sinceKnock_ += engine().time().deltaTime();
  if (!pulsing_) return;
  engine::GameObject* r = requirement.Get();
  if (!r) {
    pulsing_ = false;
    return;
  }
  const float u = sinceKnock_ / kPulseSeconds;
  if (u >= 1) {
    r->transform().SetLocalScale(restScale_);
    pulsing_ = false;
    return;
  }
  // A half sine damped by (1 - u), so the swell is zero at both ends. With pulse 0.35 and u = 0.5,
  // s = 1 + 0.35 × 1 × 0.5 = 1.175.
  const float s = 1 + pulse * std::sin(u * 3.14159265f) * (1 - u);
  r->transform().SetLocalScale({restScale_.x * s, restScale_.y * s, restScale_.z});
}

void LockedGate::OnDisable() {
  if (pulsing_)
    if (engine::GameObject* r = requirement.Get()) r->transform().SetLocalScale(restScale_);
  pulsing_ = false;
}

}  // namespace game
