// Makes the audio source on its object follow the music or the effects volume setting.
//
// At its creation it takes the source's authored volume a (scaleVolume = 1 / a) and sets
// the source to the setting s times a at once, so that a sound played as its object
// appears is already at the right volume; every frame after that, when the source's
// volume is not s × a, it sets it to s × a. So a music source authored at 0.5 plays at
// 0.45 with the default music volume of 0.9, and a change of the setting is heard within
// one frame. A source authored at 0 stays silent. Without a Settings object the defaults
// are followed. Main thread only.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace game {

enum class VolumeType : int { SFX = 0, Music = 1 };

class VolumeAdjuster : public engine::Component {
 public:
  // Authored: volumeType.
  static void DeclareFields(engine::FieldList<VolumeAdjuster>& f) {
    f.Enum("volumeType", &VolumeAdjuster::volumeType,
           {{"SFX", VolumeType::SFX}, {"Music", VolumeType::Music}});
  }

  VolumeType volumeType = VolumeType::SFX;
  // The audio source of the same object, fetched at creation.
  engine::Ref<engine::AudioSource> audioSource;
  // 1 / the source's authored volume, taken at creation.
  float scaleVolume = 1;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
