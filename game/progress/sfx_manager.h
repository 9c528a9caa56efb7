// Plays the gravity-change sound: one of several variants, never two at once.
//
// The game manager holds the one SFXManager in its `sfxManager` field; the ball asks it
// for the sound when a gravity modifier is spent. Main thread; any callback.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace game {

class SFXManager : public engine::Component {
 public:
  // Authored: audioSource, gravityChangeSFX.
  static void DeclareFields(engine::FieldList<SFXManager>& f) {
    f.Field("audioSource", &SFXManager::audioSource).Field("gravityChangeSFX", &SFXManager::gravityChangeSFX);
  }

  // Names of the gravity-change clips made in code, registered with engine::AudioClips by
  // RegisterGravityChangeClips so that scene files can name them.
  static const std::vector<const char*>& GravityChangeClipNames();
  static void RegisterGravityChangeClips();

  engine::Ref<engine::AudioSource> audioSource;                            // the source that plays the sound
  std::vector<std::shared_ptr<const engine::AudioClip>> gravityChangeSFX;  // the variants

  // Nothing while `audioSource` is still playing; otherwise a random variant.
  void PlayChangeInGravitySFX();
  // A uniformly random variant becomes the source's clip and plays from its start; an
  // empty list (or a missing source) plays nothing.
  void PlayRandomChangeInGravitySFX();
};

}  // namespace game
