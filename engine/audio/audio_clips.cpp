/*
 * Holds one process-wide map from name to shared clip, filled by explicit registration and by
 * presets made on first request. The map is consulted before the presets, so a registered clip
 * hides a preset of the same name.
 */
#include "engine/audio/audio_clips.h"

#include <map>
#include <utility>

#include "engine/audio/synth.h"

namespace engine {
namespace {

// Ordered by name (never by pointer), with transparent lookup by string_view.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClips::Get(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<const AudioClip> made = synth::Preset(name);
  if (made) cache.emplace(std::string(name), made);
  return made;
}

void AudioClips::Register(std::shared_ptr<const AudioClip> clip) {
  if (!clip || clip->name().empty()) return;
  // The key is copied out first because the call below moves `clip` away.
  std::string name = clip->name();
  Cache().insert_or_assign(std::move(name), std::move(clip));
}

bool AudioClips::Exists(std::string_view name) {
  if (Cache().count(name)) return true;
  for (std::string_view p : synth::PresetNames())
    if (p == name) return true;
  return false;
}

void AudioClips::Clear() {
  Cache().clear();
}

}  // namespace engine
