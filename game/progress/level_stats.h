// The saved statistics of one level: part of the save record (GameSave).
//
// LevelStats objects are shared: the save record holds them through shared_ptr and the
// statistics hand the same objects out as live references, so a change made through such
// a reference is part of the next save.
#pragma once

#include <memory>
#include <string>

#include "game/progress/ordered_dictionary.h"

namespace game {

class LevelStats {
 public:
  // An unplayed level: no time, locked, nothing collected.
  explicit LevelStats(std::string id);

  // A new object with the same id, time and lock state, and a new dictionary with the same
  // entries in the same order. Changes to the copy never reach this object.
  std::shared_ptr<LevelStats> Copy() const;

  // The level id as authored on the level's overworld entrance, for example "G-1".
  std::string id;
  // Seconds; the time stored at the level's last completion. 0 means no time yet.
  float bestTime = 0;
  bool isUnlocked = false;
  // Unique ids of the collectables collected in this level, each mapped to itself.
  OrderedDictionary<std::string> levelCollectables;
};

}  // namespace game
