/*
 * Reaches the statistics and the save manager through the game manager, and treats a missing one
 * as nothing to do. A level returns before the save branch, so it never changes the save record.
 */
#include "game/level/level_settings.h"

#include "engine/engine.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/stats.h"

namespace game {

void LevelSettings::DeclareFields(engine::FieldList<LevelSettings>& f) {
  f.Field("isOverworld", &LevelSettings::isOverworld).Field("levelName", &LevelSettings::levelName);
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
    // Set before Save() so that the hub's name is in the record when it is written.
    save->gameSave->lastOverWorld = engine().scenes().activeScene().name;
    save->Save();
  }
}

}  // namespace game
