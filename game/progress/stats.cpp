/*
 * Collectable ids move through three stages here: the segment set, the working copy and the save
 * record. Pickups enter the first, a segment end folds them into the second, and a level end puts
 * the working copy into the record and recounts the global total. OnLevelStart has to come before
 * play, since it zeroes the timer and picks the level whose entry is later replaced. The handlers
 * refresh the HUD after changing the sets, while Update writes the running clock.
 */
#include "game/progress/stats.h"

#include <utility>

#include "engine/engine.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/time_text.h"
#include "game/ui/gui_controller.h"

namespace game {

void Stats::DeclareFields(engine::FieldList<Stats>& f) {
  f.Field("showGlobalScore", &Stats::showGlobalScore)
      .Field("currentLevelMaxCollectables", &Stats::currentLevelMaxCollectables);
}

void Stats::Start() {
  // The segment set is a member made empty with the component.
  UpdateUI();
  if (GameManager* gm = GameManager::instance.Get()) {
    gm->OnSegmentEndHandler.Add(this, &Stats::OnSegmentEnd);
    gm->OnBallDeathHandler.Add(this, &Stats::OnBallDeath);
    gm->OnLevelEndHandler.Add(this, &Stats::OnLevelEnd);
    // Remembered so that OnDestroy removes handlers only if they were added; a start without a
    // game manager adds none.
    subscribed_ = true;
  }
}

void Stats::OnDestroy() {
  if (!subscribed_) return;
  if (GameManager* gm = GameManager::instance.Get()) {
    gm->OnSegmentEndHandler.Remove(this, &Stats::OnSegmentEnd);
    gm->OnBallDeathHandler.Remove(this, &Stats::OnBallDeath);
    gm->OnLevelEndHandler.Remove(this, &Stats::OnLevelEnd);
  }
  subscribed_ = false;
}

void Stats::Update() {
  if (!showGlobalScore) {
    time += engine().time().deltaTime();
    if (GUIController* hud = GUIController::instance.Get())
      if (engine::Text* text = hud->timeText.Get()) text->text = TimeText(time);
  }
  // The flag is polled because it is a plain public field that others set; the HUD follows a
  // change at the next Update.
  if (showGlobalScore != _showGlobalScore) {
    _showGlobalScore = showGlobalScore;
    UpdateUI();
  }
}

GameSaveManager* Stats::SaveManager() const {
  if (GameManager* gm = GameManager::instance.Get())
    if (GameSaveManager* m = gm->gameSaveManager.Get()) return m;
  // With no game manager, or none holding a save manager, one on this same object serves.
  return GetComponent<GameSaveManager>();
}

GameSave* Stats::SaveRecord() const {
  GameSaveManager* m = SaveManager();
  return m ? m->gameSave.get() : nullptr;
}

LevelStats& Stats::WorkingCopy() {
  // Once the placeholder exists, OnLevelEnd no longer returns early, so it would be stored like
  // any other working copy.
  if (!currentLevelStats) currentLevelStats = std::make_shared<LevelStats>("test");
  return *currentLevelStats;
}

int Stats::globalCollectablesCount() {
  UpdateGlobalScore();
  return globalScore;
}

void Stats::UpdateGlobalScore() {
  int total = 0;
  if (GameSave* save = SaveRecord())
    for (const auto& entry : save->levelStats)
      if (entry.value) total += static_cast<int>(entry.value->levelCollectables.Count());
  globalScore = total;
}

void Stats::UpdateUI() {
  GUIController* hud = GUIController::instance.Get();
  if (!hud) return;
  engine::Text* timeText = hud->timeText.Get();
  engine::Text* collectablesText = hud->collectablesText.Get();
  if (showGlobalScore) {
    if (timeText && timeText->gameObject().activeSelf()) timeText->gameObject().SetActive(false);
    // Shows the total as last computed; nothing here recounts the record.
    if (collectablesText) collectablesText->text = std::to_string(globalScore);
  } else {
    if (timeText && !timeText->gameObject().activeSelf()) timeText->gameObject().SetActive(true);
    LevelStats& copy = WorkingCopy();
    // With 3 ids in the working copy, 2 in the segment set and a maximum of 10, the HUD reads
    // "5/10"; a ball death then brings it back to "3/10".
    size_t count = copy.levelCollectables.Count() + _segmentCollectables.Count();
    if (collectablesText)
      collectablesText->text = std::to_string(count) + "/" + std::to_string(currentLevelMaxCollectables);
  }
}

std::shared_ptr<LevelStats> Stats::GetLevelStats(std::string id) {
  GameSave* save = SaveRecord();
  if (!save) return std::make_shared<LevelStats>(std::move(id));
  if (auto* found = save->levelStats.Find(id); found && *found) return *found;
  // A null value under the key (never made by the game) is replaced like a missing one.
  save->levelStats.Remove(id);
  // The id is copied here because the next line moves it into the key.
  auto created = std::make_shared<LevelStats>(id);
  save->levelStats.Add(std::move(id), created);
  return created;
}

void Stats::OnLevelStart(std::string id) {
  ++levelStarts;
  time = 0;
  currentLevelStats = GetLevelStats(std::move(id))->Copy();
}

void Stats::OnCollectableCollected(const std::string& id) {
  _segmentCollectables.Add(id, id);
  UpdateUI();
}

bool Stats::isCollectableCollected(const std::string& id) {
  return WorkingCopy().levelCollectables.ContainsKey(id);
}

int Stats::CollectablesInLevel(std::string id) {
  return static_cast<int>(GetLevelStats(std::move(id))->levelCollectables.Count());
}

void Stats::FoldSegmentIntoWorkingCopy() {
  LevelStats& copy = WorkingCopy();
  for (const auto& entry : _segmentCollectables) copy.levelCollectables.Add(entry.key, entry.key);
  _segmentCollectables.Clear();
}

void Stats::OnSegmentEnd() {
  FoldSegmentIntoWorkingCopy();
  UpdateUI();
}

void Stats::OnLevelEnd() {
  if (!currentLevelStats) return;
  // Assigned without comparing it with the earlier time.
  currentLevelStats->bestTime = time;
  // Ids already folded by a segment end are gone from the set, so this adds only later pickups.
  FoldSegmentIntoWorkingCopy();
  GameSaveManager* manager = SaveManager();
  if (GameSave* save = manager ? manager->gameSave.get() : nullptr) {
    save->levelStats.Remove(currentLevelStats->id);
    save->levelStats.Add(currentLevelStats->id, currentLevelStats);
  }
  // Runs after the entry is replaced, so the total includes this run.
  UpdateGlobalScore();
  if (manager) manager->Save();
  UpdateUI();
}

void Stats::OnBallDeath() {
  _segmentCollectables.Clear();
  UpdateUI();
}

}  // namespace game
