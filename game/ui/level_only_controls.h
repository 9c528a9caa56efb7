// Sits on a menu's list of buttons and hides the ones that only mean something in a
// level while the active scene is an overworld hub: in a hub the pause menu's "Exit level"
// would only load the same hub again. The list's layout then closes the gap. Decided
// each time the menu comes on screen (when this component is enabled), from the scene's
// LevelSettings: no settings (a menu scene) counts as a level.
//
// Main thread only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace game {

class LevelOnlyControls : public engine::Component {
 public:
  // Authored: controls.
  static void DeclareFields(engine::FieldList<LevelOnlyControls>& f);

  std::vector<engine::Ref<engine::GameObject>> controls;  // shown in levels only

 protected:
  void OnEnable() override;
};

}  // namespace game
