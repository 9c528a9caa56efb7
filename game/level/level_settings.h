// What kind of scene this is: an overworld hub or a level. One per scene.
//
// Before its first frame, in a hub (isOverworld): the statistics show the global score,
// the save record remembers the active scene as its last overworld, and the game is
// saved. In a level: the statistics show the level's own count. Without a game manager
// (a scene started on its own before its start point made one) nothing happens.
//
// Main thread only; nothing here may be called from callbacks by others.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace game {

class LevelSettings : public engine::Component {
 public:
  // Authored: isOverworld.
  static void DeclareFields(engine::FieldList<LevelSettings>& f);

  bool isOverworld = false;

 protected:
  void Start() override;
};

}  // namespace game
