// A finished run of one level, kept so that it can be raced as a ghost and watched again:
// the input from the frame after the level's first scene loaded to its end, and what a
// replay needs to play it to the same world (the seed, the sensitivity, what the player
// held at the start, the collectables already found in earlier runs), with the run's
// time, the segment split times and the ball's path for the ghost.
//
// Stored as one JSON text per level in the data folder (RunRecords). The text is outside
// input: ReadRunRecord checks every field and refuses the whole record with one reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct GhostSample {
  float x = 0, y = 0;  // the ball's world position, metres
  int segment = 0;     // index of the run's scene the ball was in (0: the level's first)
  bool shown = false;  // false while the ball was hidden (a portal trip, a death)
  bool operator==(const GhostSample&) const = default;
};

struct RunRecord {
  static constexpr int kFormat = 1;

  std::string gameVersion;          // the program that recorded it
  std::string level;                // the level's id ("G-1"), as the statistics know it
  std::vector<std::string> scenes;  // the scenes played, in order; the first is the level's
  // How the level began: through an entrance with the ball in play (false), or by Start
  // on a fresh game from the main menu scene `startScene`, the ball made after the load.
  bool newGame = false;
  std::string startScene;
  uint64_t contentHash = 0;   // SceneFiles::ContentHash of `scenes` when recorded
  uint64_t seed = 1;          // the random seed the level began with
  float sensitivity = 1;      // the movement setting during the run
  float time = 0;             // the level time at its end, seconds
  std::vector<float> splits;  // the level time at each segment's end, seconds
  int frames = 0;             // frames from the level's load to its end
  int gems = 0;
  int gemsInLevel = 0;  // the collectables the level holds, as its entrance said (0: not known)
  std::string medal;    // the medal the time earned against the level's targets ("" for none) // collectables
                        // found in this run
  std::vector<std::string> foundBefore;  // collectables found in earlier runs of the level
  std::string held;                      // input script: what was held at the start (frame 0)
  std::string input;                     // input script: the run's input, frame 0 first
  // One sample per frame in which game time went on (paused frames are left out).
  std::vector<GhostSample> ghost;
};

// The record as its JSON text (stable key order, one line per field, the ghost packed).
std::string WriteRunRecord(const RunRecord& record);

// Reads a record; nullopt with `why` set to one line saying what is wrong (the caller adds
// the file's name) for text that is not a record of this format.
std::optional<RunRecord> ReadRunRecord(std::string_view text, std::string& why);

// A level id that can name a records file: letters, digits, '-' and '_', 1 to 32 of them.
bool IsRecordableLevelId(std::string_view level);

}  // namespace game
