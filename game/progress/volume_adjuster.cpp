#include "game/progress/volume_adjuster.h"

#include <algorithm>

#include "game/progress/settings.h"

namespace game {

void VolumeAdjuster::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) return;
  // The authored value, clamped as the source itself will clamp it.
  scaleVolume = 1.0f / std::clamp(audioSource->volume(), 0.0f, 1.0f);
  Update();
}

void VolumeAdjuster::Update() {
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  const float s =
      volumeType == VolumeType::Music ? Settings::CurrentMusicVolume() : Settings::CurrentSfxVolume();
  if (source->volume() * scaleVolume != s) source->SetVolume(s * (1.0f / scaleVolume));
}

}  // namespace game
