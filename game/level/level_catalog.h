// The game's levels as the level select lists them, read from the content: the hubs in
// the order their gates lead from one to the next (from the first hub), and in each hub
// its level entrances in file order, with what opens them and where they lead.
//
// An entrance whose portal leads to a hub (a scene whose LevelSettings is an overworld)
// is that hub's gate; every other entrance is a level. Scenes that fail their own check
// are skipped (`gravball --check` says why). Read from the scene files' checked plans, not
// built: cheap enough to read when the level select opens. Never throws.
#pragma once

#include <string>
#include <vector>

namespace engine {
class SceneFiles;
}

namespace game {

struct CatalogLevel {
  std::string id;              // statistics key, "G-1"
  std::string name;            // the first scene's levelName, "First Roll"
  std::string firstScene;      // the scene the entrance's portal loads
  std::string entrancePortal;  // the UniqueId of that portal (where the ball comes back)
  int requirement = 0;         // global collectables that open the entrance
  int maxCollectables = 0;
  bool keepsOpenOnceUnlocked = false;
  float targets[3] = {0, 0, 0};  // gold, silver, bronze seconds from the first scene; 0: not set
};

struct CatalogWorld {
  std::string hub;  // "GreenOverWorld"
  // The entrance in the previous hub that opens this one; empty for the first hub.
  std::string gateId;
  int gateRequirement = 0;
  bool gateKeepsOpen = false;
  std::vector<CatalogLevel> levels;
};

std::vector<CatalogWorld> ReadLevelCatalog(engine::SceneFiles& files);

// Whether an entrance is open, as the hub shows it: the global count meets its
// requirement, or it keeps open once unlocked and its record is unlocked.
inline bool EntranceOpen(int globalCount, int requirement, bool keepsOpen, bool unlocked) {
  return globalCount >= requirement || (keepsOpen && unlocked);
}

}  // namespace game
