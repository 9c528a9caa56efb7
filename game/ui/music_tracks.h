// The game's two music loops, made in code with the synthesiser as the sound effects are:
// a calm one for the menus ("menuMusic") and a livelier one for play ("gameMusic"). Each
// is a short composed loop (a melody, a bass line and percussion) whose length is a whole
// number of bars; every note ends inside the loop or rings on into its start, so the loop
// plays round without a click. Deterministic: the same samples on every run.
//
// Each world plays the game loop in a key and at a tempo of its own, so that the worlds
// sound apart: world 1 (the green hub and its levels) plays "gameMusic" itself, worlds 2
// to 5 play "gameMusic2" to "gameMusic5". WorldOfScene tells a scene's world from its
// name (the hubs by colour, the levels by their world letter), so no scene needs a field.
//
// Register() registers them all with engine::AudioClips under those names, so that scene
// files can name them; each is made the first time it is played. Prefetch() starts making
// the menu's loop and world 1's on a thread of their own (the window's start opens the
// window meanwhile); PrefetchWorlds() the other worlds' (once the first frame is shown:
// made beside the start, they slowed it), so that arriving in a world never makes its loop
// on the main thread. A frame that hands a loop to the device before it is made waits for
// it. Main thread only, but for those threads.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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
  static void PrefetchWorlds();
  static std::shared_ptr<const engine::AudioClip> MakeMenuMusic();
  // World 1's loop.
  static std::shared_ptr<const engine::AudioClip> MakeGameMusic();
  static constexpr int kWorlds = 5;
  // The game loop of world 1..kWorlds (others give world 1's), made at once.
  static std::shared_ptr<const engine::AudioClip> MakeGameMusic(int world);
  // The name of a world's game loop: `gameClip` itself for world 1, `gameClip` followed
  // by the world's number for the others.
  static std::string GameClipForWorld(const std::string& gameClip, int world);
  // 1..kWorlds for a hub ("BlueOverWorld": 2) or a level ("B-3", "R-12-2": by the letter
  // G, B, P, W, R); 0 for any other scene (menus, practice rooms).
  static int WorldOfScene(std::string_view sceneName);
};

}  // namespace game
