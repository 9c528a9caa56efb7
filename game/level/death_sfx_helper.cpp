/*
 * Polls the source each frame and destroys the whole object, not just this component; an empty
 * reference counts as finished sound.
 */
#include "game/level/death_sfx_helper.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace game {

void DeathSFXHelper::DeclareFields(engine::FieldList<DeathSFXHelper>& f) {
  f.Field("audioSource", &DeathSFXHelper::audioSource);
}

void DeathSFXHelper::Update() {
  const engine::AudioSource* source = audioSource.Get();
  if (!source || !source->isPlaying()) engine().Destroy(&gameObject());
}

}  // namespace game
