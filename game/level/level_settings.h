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

class LevelSettings : public engine::Component {
 public:
  // Authored: isOverworld, levelName.
  static void DeclareFields(engine::FieldList<LevelSettings>& f);

  bool isOverworld = false;
  // The level's name on its title card; empty: the scene's name.
  std::string levelName;

 protected:
  void Start() override;
};

}  // namespace game
