/*
 * Fills the statistics text once in Start, then lets Update add up frame time in age_, which both
 * paces the departure and runs alongside the scrolling credits. The HUD canvas is switched off in
 * Start and on again in OnDestroy, so the two calls form a pair.
 */
#include "game/ui/ending_controller.h"

#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/platform/language.h"
#include "engine/ui/canvas.h"
#include "game/core/game_manager.h"
#include "game/level/death_controller.h"
#include "game/progress/game_save.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/level_stats.h"
#include "game/ui/gui_controller.h"

namespace game {

void EndingController::DeclareFields(engine::FieldList<EndingController>& f) {
  f.Field("statsText", &EndingController::statsText)
      .Required()
      .Field("credits", &EndingController::credits)
      .Required()
      .Field("creditsSpeed", &EndingController::creditsSpeed)
      .Limits(0, 10000)
      .Field("duration", &EndingController::duration)
      .Limits(0, 600)
      .Field("sceneToLoadName", &EndingController::sceneToLoadName)
      .Field("totalGems", &EndingController::totalGems)
      .Limits(0, 100000);
}

std::string EndingController::StatsText(const GameSave& save, int deaths, int totalGems) {
  float seconds = 0;
  size_t gems = 0;
  // An entry can hold a null record, which adds neither time nor gems.
  for (const auto& [id, stats] : save.levelStats) {
    if (!stats) continue;
    seconds += stats->bestTime;
    gems += stats->levelCollectables.Count();
  }
  // The sum is rounded once, not per level, so fractions are not lost along the way: 3725.4
  // becomes 3725 and prints as 1:02:05.
  const int total = static_cast<int>(std::lround(seconds));
  char clock[32];
  std::snprintf(clock, sizeof clock, "%d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
  // The words go through the translations; the numbers stay as they are.
  return std::string(engine::Tr("Time in the levels")) + "   " + clock + "\n" +
         engine::Tr("Falls on the way") + "   " + std::to_string(deaths) + "\n" + engine::Tr("Gems") + "   " +
         std::to_string(gems) + " / " + std::to_string(totalGems);
}

void EndingController::ShowHud(bool shown) {
  if (GUIController* hud = GUIController::instance.Get())
    if (auto* canvas = hud->GetComponent<engine::Canvas>()) canvas->SetEnabled(shown);
}

void EndingController::Start() {
  ShowHud(false);
  const GameManager* gm = GameManager::instance.Get();
  // Any missing link, from the game manager to the record, gives null, and the text is then
  // emptied.
  const GameSave* save = gm && gm->gameSaveManager ? gm->gameSaveManager->gameSave.get() : nullptr;
  if (engine::Text* text = statsText.Get())
    text->text = save ? StatsText(*save, DeathController::deathsThisRun, totalGems) : std::string();
}

void EndingController::Update() {
  const float dt = engine().time().deltaTime();
  age_ += dt;
  if (engine::RectTransform* rect = credits.Get()) {
    rect->anchoredPosition.y += creditsSpeed * dt;
  }
  // leaving_ keeps the load request to a single one, while the credits above go on moving until
  // the scene changes.
  if (leaving_ || age_ < duration) return;
  leaving_ = true;
  if (GameManager* gm = GameManager::instance.Get()) gm->LoadLevel(sceneToLoadName);
}

void EndingController::OnDestroy() {
  ShowHud(true);
}

}  // namespace game
