// The game's two music loops, made in code with the synthesiser as the sound effects are:
// a calm one for the menus ("menuMusic") and a livelier one for play ("gameMusic"). Each
// is a short composed loop (a melody, a bass line and percussion) whose length is a whole
// number of bars; every note ends inside the loop or rings on into its start, so the loop
// plays round without a click. Deterministic: the same samples on every run.
//
// Register() registers both with engine::AudioClips under those names, so that scene
// files can name them; each is made the first time it is played. Prefetch() starts making
// them on a thread of their own (the window's start opens the window meanwhile); a Play
// before that is done waits for it. Main thread only, but for that thread.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"

namespace game {

class MusicTracks {
 public:
  static constexpr const char* kMenuClip = "menuMusic";
  static constexpr const char* kGameClip = "gameMusic";
  // Samples per second of the loops (music needs no more).
  static constexpr int kSampleRate = 22050;

  static void Register();
  static void Prefetch();
  static std::shared_ptr<const engine::AudioClip> MakeMenuMusic();
  static std::shared_ptr<const engine::AudioClip> MakeGameMusic();
};

}  // namespace game
