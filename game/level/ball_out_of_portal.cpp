/*
 * Plays a sound on enabling and drives a one-second grow and fade from a single clock, leaving
 * scale and colour alone after that.
 */
#include "game/level/ball_out_of_portal.h"

#include <algorithm>

#include "engine/engine.h"

namespace game {

void BallOutOfPortal::OnEnable() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  audioSource = GetComponent<engine::AudioSource>();
  if (engine::AudioSource* source = audioSource.Get()) source->Play();
}

void BallOutOfPortal::Update() {
  time += engine().time().deltaTime();
  if (time > 1 || !portal) return;
  // At time 0.4 the scale is 0.7 and the alpha 0.4.
  const float s = engine::Lerp(0.5f, 1.0f, std::clamp(time, 0.0f, 1.0f));
  transform().SetLocalScale({s, s, 0});
  if (engine::SpriteRenderer* sprite = spriteRenderer.Get())
    sprite->color = engine::Color::Lerp(engine::Color{1, 1, 1, 0}, engine::Color::White(), time);
}

}  // namespace game
