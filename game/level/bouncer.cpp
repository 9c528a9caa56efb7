/*
 * A contact runs one straight path: the collision callback filters on the "Ball" tag and plays the
 * pad's sound, then ApplyBounce stops the body, fires the animation and adds the impulse. The
 * references are read anew at each contact, so an object destroyed during play costs its own
 * effect.
 */
#include "game/level/bouncer.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"

namespace game {

void Bouncer::DeclareFields(engine::FieldList<Bouncer>& f) {
  f.Field("bounceAnimation", &Bouncer::bounceAnimation)
      .Required()
      .Field("trajectory", &Bouncer::trajectory)
      .Required()
      .Field("force", &Bouncer::force);
}

void Bouncer::Awake() {
  _audioSource = GetComponent<engine::AudioSource>();
}

void Bouncer::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Ball")) return;
  if (engine::AudioSource* sound = _audioSource.Get()) sound->Play();
  ApplyBounce(*collision.gameObject, collision);
}

void Bouncer::ApplyBounce(engine::GameObject& otherObject, const engine::Collision2D&) {
  engine::Rigidbody2D* body = otherObject.GetComponent<engine::Rigidbody2D>();
  // An object without a body has already played the sound by now, but gets neither animation nor
  // kick.
  if (!body) return;
  body->SetVelocity({0, 0});
  if (engine::Animator* anim = bounceAnimation.Get())
    anim->SetTrigger("Hit");
  else
    engine::Log::Info("Bouncer \"" + gameObject().name() + "\": its bounce animation is gone");
  engine::GameObject* from = trajectory.Get();
  if (!from) {
    engine::Log::Info("Bouncer \"" + gameObject().name() + "\": its trajectory point is gone; no kick");
    return;
  }
  engine::Vec2 d = otherObject.transform().position().xy() - from->transform().position().xy();
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // With an offset of (3, 4) the length is 5 and the direction (0.6, 0.8), so a force of 10 gives
  // (6, 8). The zero case avoids a division by zero.
  d = length > 0.00001f ? d * (1.0f / length) : engine::Vec2{0, 0};
  body->AddForce(d * force, engine::ForceMode2D::Impulse);
}

}  // namespace game
