/*
 * Swaps the menu navigation into a confirmation question and back, and deletes the save record
 * when the player agrees. AskDelete parks the widget history in prevMenuOptions and RemoveQuestion
 * hands it back, so the two belong in pairs; DeleteSave ends with RemoveQuestion and closes the
 * pair itself. A reference that is not set skips only its own step.
 */
#include "game/ui/delete_save_controller.h"

#include "engine/platform/log.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/save_store.h"
#include "game/progress/stats.h"

namespace game {

namespace {
constexpr const char* kSaveKey = "gameSave1";
}

void DeleteSaveController::DeclareFields(engine::FieldList<DeleteSaveController>& f) {
  f.Field("navigation", &DeleteSaveController::navigation)
      .Field("question", &DeleteSaveController::question)
      .Field("defaultButton", &DeleteSaveController::defaultButton)
      .Operation("AskDelete", &DeleteSaveController::AskDelete)
      .Operation("DeleteSave", &DeleteSaveController::DeleteSave)
      .Operation("RemoveQuestion", &DeleteSaveController::RemoveQuestion);
}

void DeleteSaveController::OnEnable() {
  if (question) question->SetActive(false);
}

void DeleteSaveController::ClearSelection() {
  if (navigation && navigation->eventSystem) navigation->eventSystem->SetSelectedGameObject(nullptr);
}

// A second call before RemoveQuestion would overwrite prevMenuOptions with the question's own
// history.
void DeleteSaveController::AskDelete() {
  if (navigation) {
    prevMenuOptions = navigation->lastSelectedObject;
    navigation->lastSelectedObject.clear();
    navigation->startingObject = defaultButton;
  }
  ClearSelection();
  if (question) question->SetActive(true);
}

void DeleteSaveController::DeleteSave() {
  SaveStore& store = SaveStore::Default();
  // A missing record counts as already deleted. A failed delete is only logged, and the steps
  // below still run.
  if (store.Exists(kSaveKey))
    if (SaveResult r = store.Delete(kSaveKey); !r) engine::Log::Info("Could not delete the save: " + r.error);
  GameManager* gm = GameManager::instance.Get();
  if (gm && gm->gameSaveManager) {
    // On tvOS the record lives in the preference store: remove that copy too, or the
    // next run would find it again.
    if (GameSaveManager::target() == GameSaveManager::SaveTarget::TVOS) gm->gameSaveManager->Delete();
    // Reloading must follow both deletions, or the old record could be read back into memory.
    gm->gameSaveManager->LoadAllOtherPlatforms();
  }
  if (gm && gm->stats) gm->stats->currentLevelStats = nullptr;
  RemoveQuestion();
}

void DeleteSaveController::RemoveQuestion() {
  if (navigation) navigation->lastSelectedObject = prevMenuOptions;
  ClearSelection();
  if (question) question->SetActive(false);
}

}  // namespace game
