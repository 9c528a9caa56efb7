/*
 * FinishedAnimation only latches a flag; Update then polls the source each frame, so a sound
 * longer than the animation keeps the object alive until it stops.
 */
#include "game/level/death_animation_helper.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace game {

void DeathAnimationHelper::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
}

void DeathAnimationHelper::FinishedAnimation() {
  animationFinished = true;
}

void DeathAnimationHelper::Update() {
  if (!animationFinished) return;
  const engine::AudioSource* source = audioSource.Get();
  if (!source || !source->isPlaying()) Reset();
}

void DeathAnimationHelper::Reset() {
  engine().Destroy(&gameObject());
}

}  // namespace game
