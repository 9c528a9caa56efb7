/*
 * One flag carries an activation from OnEnable to the next FixedUpdate, which clears it before
 * scattering, so each activation pushes once; deactivation before that step cancels the push.
 */
#include "game/level/explosion.h"

#include "engine/engine.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

namespace {

constexpr float kPush = 100;    // newtons at the rim of the unit circle
constexpr float kTorque = 100;  // newton metres

}  // namespace

void Explosion::DeclareFields(engine::FieldList<Explosion>& f) {
  f.Field("pices", &Explosion::pices);
}

void Explosion::OnEnable() {
  _scatterPending = true;
}

void Explosion::OnDisable() {
  _scatterPending = false;
}

void Explosion::FixedUpdate() {
  if (!_scatterPending) return;
  _scatterPending = false;
  Scatter();
}

void Explosion::Scatter() {
  for (const engine::Ref<engine::Rigidbody2D>& ref : pices) {
    engine::Rigidbody2D* piece = ref.Get();
    // An empty reference is skipped before the random draw, so it uses up no number.
    if (!piece) continue;
    piece->AddForce(engine().random().InsideUnitCircle() * kPush);
    piece->AddTorque(kTorque);
  }
}

}  // namespace game
