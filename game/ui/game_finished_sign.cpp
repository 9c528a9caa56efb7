/*
 * Replaces a text at most once, at Start, from the saved statistics of one level; if the manager,
 * the save or the level's record is missing, the scene's own text stays.
 */
#include "game/ui/game_finished_sign.h"

#include "engine/render/text_renderer.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/level_stats.h"

namespace game {

void GameFinishedSign::DeclareFields(engine::FieldList<GameFinishedSign>& f) {
  f.Field("level", &GameFinishedSign::level).Field("finishedText", &GameFinishedSign::finishedText);
}

void GameFinishedSign::Start() {
  const GameManager* gm = GameManager::instance.Get();
  const GameSave* save = gm && gm->gameSaveManager ? gm->gameSaveManager->gameSave.get() : nullptr;
  if (!save) return;
  const std::shared_ptr<LevelStats>* stats = save->levelStats.Find(level);
  // A missing entry, a null pointer and a best time of 0 or less all count as not finished.
  if (!stats || !*stats || !((*stats)->bestTime > 0)) return;
  if (auto* text = GetComponent<engine::TextRenderer>()) text->text = finishedText;
}

}  // namespace game
