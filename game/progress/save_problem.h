// The run's first failure to keep progress: the data folder that cannot take files, or a
// save or setting that could not be written. The player is told once, in the game (the
// SaveProblemNotice on the menus' canvas shows Text()), the log has it at warning level,
// and a headless run that could not save ends with a non-zero exit status.
//
// Kept on the run's engine (two engines in one process never share it). Main thread only.
#pragma once

#include <string>

namespace game {

class SaveProblem {
 public:
  // Checks that the data folder takes files (engine::DataFolder::CheckWritable) and notes
  // the problem when it does not. True when it does.
  static bool CheckDataFolder();
  // Notes `reason` (what failed) unless a problem is noted already: the text becomes
  // "Progress cannot be saved: FOLDER: REASON" and is logged at warning level.
  static void Note(const std::string& reason);
  // The noted text; empty while nothing failed.
  static std::string Text();
  // Its heading ("Progress cannot be saved") in the language shown, and the rest as
  // noted ("FOLDER: REASON"), for the in-game notice.
  static std::string ShownText();
  static bool Any() { return !Text().empty(); }
};

}  // namespace game
