#include "engine/audio/audio_clips.h"

#include <utility>

#include "engine/audio/synth.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {

// The clip under `name` in the current platform's table or, failing that, in the tables
// of the platforms outside it; null when none has it.
std::shared_ptr<const AudioClip> Registered(std::string_view name) {
  const std::vector<Platform*>& alive = Platform::Alive();
  for (size_t p = alive.size(); p-- > 0;) {
    const Platform::AudioClipTable& table = alive[p]->audioClips();
    if (auto it = table.find(name); it != table.end()) return it->second;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClips::Get(std::string_view name) {
  if (auto clip = Registered(name)) return clip;
  std::shared_ptr<const AudioClip> made = synth::Preset(name);
  if (made && Platform::HasCurrent()) Platform::Current().audioClips().emplace(std::string(name), made);
  return made;
}

void AudioClips::Register(std::shared_ptr<const AudioClip> clip) {
  if (!clip || clip->name().empty() || !Platform::HasCurrent()) return;
  std::string name = clip->name();
  Platform::Current().audioClips().insert_or_assign(std::move(name), std::move(clip));
}

bool AudioClips::Exists(std::string_view name) {
  if (Registered(name)) return true;
  for (std::string_view p : synth::PresetNames())
    if (p == name) return true;
  return false;
}

void AudioClips::Clear() {
  if (Platform::HasCurrent()) Platform::Current().audioClips().clear();
}

}  // namespace engine
