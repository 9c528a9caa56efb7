/*
 * Builds level statistics and copies them, re-adding the collectables one by one so that the copy
 * has its own dictionary.
 */
#include "game/progress/level_stats.h"

#include <utility>

namespace game {

LevelStats::LevelStats(std::string id) : id(std::move(id)) {}

std::shared_ptr<LevelStats> LevelStats::Copy() const {
  auto copy = std::make_shared<LevelStats>(id);
  copy->bestTime = bestTime;
  copy->isUnlocked = isUnlocked;
  for (const auto& e : levelCollectables) copy->levelCollectables.Add(e.key, e.value);
  return copy;
}

}  // namespace game
