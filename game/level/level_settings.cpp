/*
 * Rates run times against a level's targets, and tells the statistics at scene start which score
 * to show. In a hub, Start also records the scene and saves.
 */
#include "game/level/level_settings.h"

#include "engine/engine.h"
#include "engine/platform/language.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/stats.h"

namespace game {

void LevelSettings::DeclareFields(engine::FieldList<LevelSettings>& f) {
  f.Field("isOverworld", &LevelSettings::isOverworld)
      .Field("levelName", &LevelSettings::levelName)
      .Field("goldTime", &LevelSettings::goldTime)
      .Field("silverTime", &LevelSettings::silverTime)
      .Field("bronzeTime", &LevelSettings::bronzeTime);
}

const char* MedalName(Medal medal) {
  switch (medal) {
    case Medal::Gold:
      return N_("Gold");
    case Medal::Silver:
      return N_("Silver");
    case Medal::Bronze:
      return N_("Bronze");
    case Medal::None:
      break;
  }
  return "";
}

// The limits are inclusive and tested best first: with targets 30, 45 and 60, a time of 45 earns
// silver and 45.5 bronze. A missing target or a time of 0 earns none.
Medal TargetTimes::MedalFor(float time) const {
  if (!set() || time <= 0) return Medal::None;
  if (time <= gold) return Medal::Gold;
  if (time <= silver) return Medal::Silver;
  if (time <= bronze) return Medal::Bronze;
  return Medal::None;
}

void LevelSettings::Start() {
  GameManager* gm = GameManager::instance.Get();
  if (!gm) return;
  Stats* stats = gm->stats.Get();
  if (!isOverworld) {
    if (stats) stats->showGlobalScore = false;
    return;
  }
  if (stats) stats->showGlobalScore = true;
  if (GameSaveManager* save = gm->gameSaveManager.Get()) {
    // Written before Save, so that this save already holds the new hub.
    save->gameSave->lastOverWorld = engine().scenes().activeScene().name;
    save->Save();
  }
}

}  // namespace game
