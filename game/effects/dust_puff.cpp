/*
 * Start records each child's authored offset, scale and alpha once. After that, Place computes
 * every child afresh from those records and the life fraction u, so no error builds up between
 * frames. Update advances the age, then either places the children or destroys the object.
 */
#include "game/effects/dust_puff.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"

namespace game {

void DustPuff::DeclareFields(engine::FieldList<DustPuff>& f) {
  f.Field("lifetime", &DustPuff::lifetime).Field("spread", &DustPuff::spread).Field("grow", &DustPuff::grow);
}

void DustPuff::Start() {
  for (int i = 0; i < transform().childCount(); ++i) {
    engine::Transform* child = transform().GetChild(i);
    Puff p;
    p.object = &child->gameObject();
    p.start = child->localPosition();
    p.scale = child->localScale();
    if (auto* sprite = p.object->GetComponent<engine::SpriteRenderer>()) p.alpha = sprite->color.a;
    p.speed = engine().random().Range(0.75f, 1.25f);
    puffs_.push_back(p);
  }
  Place(0);
}

void DustPuff::Update() {
  if (done_) return;
  age_ += engine().time().deltaTime();
  // Testing lifetime first also keeps the division below away from zero.
  if (!(lifetime > 0) || age_ >= lifetime) {
    done_ = true;
    engine().Destroy(&gameObject());
    return;
  }
  Place(age_ / lifetime);
}

void DustPuff::Place(float u) {
  // Eased out: quick at first, settling as it fades.
  const float out = 1 - (1 - u) * (1 - u);
  for (const Puff& p : puffs_) {
    // The cap stops a fast puff at 1 + spread times its offset. With spread 2.5, speed 1.25 and u
    // 0.5, out is 0.75 and travel is 1 + 2.5 * 0.9375, about 3.34.
    const float travel = 1 + spread * std::min(1.0f, out * p.speed);
    p.object->transform().SetLocalPosition({p.start.x * travel, p.start.y * travel, p.start.z});
    const float s = 1 + grow * out;
    p.object->transform().SetLocalScale({p.scale.x * s, p.scale.y * s, p.scale.z});
    if (auto* sprite = p.object->GetComponent<engine::SpriteRenderer>()) sprite->color.a = p.alpha * (1 - u);
  }
}

}  // namespace game
