// The audio clips of the game by name: what scene files and components refer to.
//
// Get(name) returns the clip registered under that name, or else the synthesiser preset
// of that name (made once, then kept), or nullptr for an unknown name. Clips are shared
// and immutable, so every source that asks for "pop" plays the same samples.
//
// The table belongs to the current platform context (engine/platform/platform.h): the
// program's registration fills the program's platform, and a test's own platform starts
// with none of its own but finds the outer platforms' clips. What is registered, made or
// cleared in it ends with it. Without any platform, presets are made at each call and
// registrations are dropped. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioClips {
 public:
  static std::shared_ptr<const AudioClip> Get(std::string_view name);
  // Makes `clip` reachable under its own name, replacing any earlier clip of that name
  // (sources already holding the old one keep it). Null or unnamed clips are ignored.
  static void Register(std::shared_ptr<const AudioClip> clip);
  // True when Get(name) would find a clip.
  static bool Exists(std::string_view name);
  // Forgets every clip cached and registered in the current platform (presets are made
  // again on demand).
  static void Clear();
};

}  // namespace engine
