// What kind of scene this is: an overworld hub or a level. One per scene.
//
// Before its first frame, in a hub (isOverworld): the statistics show the global score,
// the save record remembers the active scene as its last overworld, and the game is
// saved. In a level: the statistics show the level's own count. Without a game manager
// (a scene started on its own before its start point made one) nothing happens.
//
// The title card of a level (LevelMoments) shows `levelName` under the level's number.
//
// Main thread only; nothing here may be called from callbacks by others.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace game {

// The medals of the time trials, worst first.
enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };
// "Gold", "Silver", "Bronze" or "" for none.
const char* MedalName(Medal medal);

// A level's three target times, seconds (0: not set). Set on the level's first scene.
struct TargetTimes {
  float gold = 0, silver = 0, bronze = 0;
  bool set() const { return gold > 0 && silver > 0 && bronze > 0; }
  // The medal a run of `time` seconds earns: gold at or under goldTime, and so on.
  Medal MedalFor(float time) const;
};

class LevelSettings : public engine::Component {
 public:
  // Authored: isOverworld, levelName, goldTime, silverTime, bronzeTime.
  static void DeclareFields(engine::FieldList<LevelSettings>& f);

  bool isOverworld = false;
  // The level's name on its title card; empty: the scene's name.
  std::string levelName;
  // The target times of the level that begins in this scene, seconds; every level's
  // first scene has all three, gold < silver < bronze (the content check says so).
  float goldTime = 0;
  float silverTime = 0;
  float bronzeTime = 0;
  TargetTimes targets() const { return {goldTime, silverTime, bronzeTime}; }

 protected:
  void Start() override;
};

}  // namespace game
