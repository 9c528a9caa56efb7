/*
 * Runs one burst-and-gather play per activation. Awake records the authored layout, OnEnable
 * restores it and resets the clock, and Update fires Explode once and then calls MoveToPlayer
 * every frame until all particles are off. The per-particle arrays share one index with
 * `particles`, so that list must not grow after Awake.
 */
#include "game/effects/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/game_object.h"

namespace game {

namespace {

float Dot(engine::Vec3 a, engine::Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

engine::Vec3 Cross(engine::Vec3 a, engine::Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

void ParticleEffect::DeclareFields(engine::FieldList<ParticleEffect>& f) {
  f.Field("particles", &ParticleEffect::particles)
      .Field("target", &ParticleEffect::target)
      .Field("explosion", &ParticleEffect::explosion);
}

engine::Vec3 ParticleEffect::Slerp(engine::Vec3 from, engine::Vec3 to, float t) {
  t = engine::Clamp01(t);
  constexpr float kTiny = 1e-6f;
  float fromLength = from.Length();
  float toLength = to.Length();
  // Toward or from the origin there is no angle to turn through: the direction stays and
  // only the length moves.
  if (fromLength < kTiny || toLength < kTiny) return engine::Vec3::Lerp(from, to, t);
  engine::Vec3 a = from * (1 / fromLength);
  engine::Vec3 b = to * (1 / toLength);
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
  float cosAngle = std::clamp(Dot(a, b), -1.0f, 1.0f);
  float angle = std::acos(cosAngle);
  float length = engine::Lerp(fromLength, toLength, t);
  if (angle < 1e-5f) return a * length;
  // The unit vector perpendicular to `a` in the plane of the turn; for opposite vectors
  // any perpendicular will do, and the drawing plane's is the natural one.
  engine::Vec3 side = b - a * cosAngle;
  float sideLength = side.Length();
  if (sideLength < 1e-5f) {
    // For a = (1, 0, 0) this gives (0, 1, 0), a turn within the drawing plane. If `a` lies along z
    // the product is zero, and the x axis is used instead.
    side = Cross({0, 0, 1}, a);
    if (side.Length() < 1e-5f) side = Cross({1, 0, 0}, a);
    sideLength = side.Length();
  }
  side = side * (1 / sideLength);
  float turned = angle * t;
  // Example: from (2, 0, 0) to (0, 4, 0) with t 0.5, the length is 3 and the turn 45 degrees,
  // giving about (2.12, 2.12, 0).
  return (a * std::cos(turned) + side * std::sin(turned)) * length;
}

void ParticleEffect::Awake() {
  size_t n = particles.size();
  particleBodies.assign(n, {});
  position.assign(n, {});
  scale.assign(n, engine::Vec3::One());
  rotations.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    engine::GameObject* p = particles[i].Get();
    // A missing particle keeps its default entries, so the indexes of the others still match.
    if (!p) continue;
    engine::Transform& t = p->transform();
    position[i] = t.localPosition().xy();
    rotations[i] = t.localRotation();
    scale[i] = t.localScale();
    particleBodies[i] = engine::Ref<engine::Rigidbody2D>(p->GetComponent<engine::Rigidbody2D>());
  }
}

void ParticleEffect::OnEnable() {
  inactiveCount = 0;
  time = 0;
  runOnce = false;
  fadeValue = 0.5f;
  for (size_t i = 0; i < particles.size(); ++i) {
    engine::GameObject* p = particles[i].Get();
    if (!p) continue;
    p->SetActive(true);
    engine::Transform& t = p->transform();
    t.SetLocalScale(scale[i]);
    // Only x and y were recorded; local z is set to 0 on every play.
    t.SetLocalPosition({position[i], 0});
    t.SetLocalRotation(rotations[i]);
  }
}

void ParticleEffect::Update() {
  time += engine().time().deltaTime();
  // If the very first frame already lasts 0.2 s or more, the play goes straight to gathering
  // without a push.
  if (time < kBurstSeconds) {
    if (!runOnce) {
      runOnce = true;
      Explode();
    }
    return;
  }
  MoveToPlayer();
}

void ParticleEffect::Explode() {
  engine::Random& random = engine().random();
  for (size_t i = 0; i < particles.size(); ++i) {
    // Normalizing leaves only the direction; the strength is drawn separately. Both are drawn even
    // for a particle without a body, so the random sequence does not depend on which bodies exist.
    engine::Vec2 direction = random.InsideUnitCircle().Normalized();
    float magnitude = random.Range(100.0f, 400.0f);
    if (engine::Rigidbody2D* body = particleBodies[i].Get()) body->AddForce(direction * magnitude);
  }
}

void ParticleEffect::MoveToPlayer() {
  inactiveCount = 0;
  engine::GameObject* goal = target.Get();
  float dt = engine().time().deltaTime();
  for (size_t i = 0; i < particles.size(); ++i) {
    engine::GameObject* p = particles[i].Get();
    // A particle that is gone can never arrive; it counts as arrived so the play ends.
    if (!p) {
      ++inactiveCount;
      continue;
    }
    if (engine::Rigidbody2D* body = particleBodies[i].Get()) body->SetVelocity({0, 0});
    // Lowered once per particle present, so a larger group shrinks faster: ten particles at dt
    // 0.02 take off 10 * 0.002 = 0.02 per frame. At 0 it stays there.
    fadeValue = std::max(0.0f, fadeValue - 0.1f * dt);
    engine::Transform& t = p->transform();
    t.SetLocalScale({fadeValue, fadeValue, 1});
    // The goal is the origin, so Slerp takes its straight-line branch and each frame leaves 0.9 of
    // the offset: 1, 0.9, 0.81.
    t.SetLocalPosition(Slerp(t.localPosition(), {0, 0, 0}, 0.1f));
    if (goal &&
        engine::Vec2::Distance(t.position().xy(), goal->transform().position().xy()) <= kArriveDistance)
      p->SetActive(false);
    if (!p->activeInHierarchy()) ++inactiveCount;
  }
  // Done after the distance checks, which therefore see this frame's starting position. The
  // fraction grows with the clock, from 0.2 when gathering begins to 1 at one second, when the
  // effect sits on the target. The path turns about the world origin.
  if (goal)
    transform().SetPosition(
        Slerp(transform().position(), goal->transform().position(), std::min(time, 1.0f)));
  // With an empty particle list this passes on the first gathering frame, so the play still ends.
  if (inactiveCount < static_cast<int>(particles.size())) return;
  if (engine::GameObject* boom = explosion.Get(); boom && !boom->activeInHierarchy()) {
    if (goal) boom->transform().SetPosition(goal->transform().position());
    boom->SetActive(true);
  }
  gameObject().SetActive(false);
}

}  // namespace game
