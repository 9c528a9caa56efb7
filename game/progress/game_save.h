// The save record: the player's progress, kept between runs under the key "gameSave1".
//
// Owned by the save manager (GameSaveManager), which replaces the whole object at every
// load; the LevelStats inside it are shared objects (see level_stats.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/progress/level_stats.h"
#include "game/progress/ordered_dictionary.h"

namespace game {

class GameSave {
 public:
  GameSave() = default;

  // One entry per level the player has started, keyed by the level id (equal to the
  // entry's `id`). Values are never null in a record the game builds.
  OrderedDictionary<std::shared_ptr<LevelStats>> levelStats;
  // Scene name of the overworld hub visited last. None on construction; none or empty
  // marks a fresh save. A record whose lastOverWorld is none cannot be stored.
  std::optional<std::string> lastOverWorld;
};

}  // namespace game
