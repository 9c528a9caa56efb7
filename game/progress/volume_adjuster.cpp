#include "game/progress/volume_adjuster.h"

#include "game/progress/settings.h"

namespace game {

void VolumeAdjuster::Start() {
  audioSource = GetComponent<engine::AudioSource>();
  if (audioSource) scaleVolume = 1.0f / audioSource->volume();
}

void VolumeAdjuster::Update() {
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  const float s =
      volumeType == VolumeType::Music ? Settings::CurrentMusicVolume() : Settings::CurrentSfxVolume();
  if (source->volume() * scaleVolume != s) source->SetVolume(s * (1.0f / scaleVolume));
}

}  // namespace game
