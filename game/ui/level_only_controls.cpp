/*
 * Switches a set of authored objects on or off whenever the component is enabled, depending on
 * whether the scene's level settings mark a hub, with both directions written each time.
 */
#include "game/ui/level_only_controls.h"

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "game/level/level_settings.h"

namespace game {

void LevelOnlyControls::DeclareFields(engine::FieldList<LevelOnlyControls>& f) {
  f.Field("controls", &LevelOnlyControls::controls);
}

void LevelOnlyControls::OnEnable() {
  const LevelSettings* settings = engine().FindComponent<LevelSettings>(true);
  const bool hub = settings && settings->isOverworld;
  for (const auto& control : controls)
    if (engine::GameObject* o = control.Get()) o->SetActive(!hub);
}

}  // namespace game
