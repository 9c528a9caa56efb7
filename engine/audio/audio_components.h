// Registers the audio components for scene files under their class names: "AudioSource".
// Call once at start (the engine's component registration does); calling again is
// harmless.
#pragma once

namespace engine {

void RegisterAudioComponents();

}  // namespace engine
