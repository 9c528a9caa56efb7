/*
 * Loads the save record when the component awakes and writes it back on Save, choosing the storage
 * by the current target at each call. Every loader clears the unreadable mark and leaves a
 * non-null record. A record that cannot be read goes through SetAsideUnreadable, whose outcome
 * decides whether Save may write until the next load.
 */
#include "game/progress/game_save_manager.h"

#include "engine/platform/log.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/run_value.h"
#include "game/progress/preference_save_backend.h"
#include "game/progress/preference_serializer.h"
#include "game/progress/save_problem.h"
#include "game/progress/save_store.h"

namespace game {

namespace {

constexpr const char* kKey = "gameSave1";

#if defined(GRAVBALL_SAVE_TVOS)
constexpr GameSaveManager::SaveTarget kBuildTarget = GameSaveManager::SaveTarget::TVOS;
#else
constexpr GameSaveManager::SaveTarget kBuildTarget = GameSaveManager::SaveTarget::OtherPlatforms;
#endif

// Kept on the run's engine: each new engine starts with the build's target.
engine::RunValue<GameSaveManager::SaveTarget> g_target{kBuildTarget};

}  // namespace

GameSaveManager::SaveTarget GameSaveManager::BuildTarget() {
  return kBuildTarget;
}
GameSaveManager::SaveTarget GameSaveManager::target() {
  return g_target;
}
void GameSaveManager::SetTarget(SaveTarget target) {
  g_target = target;
}

void GameSaveManager::Awake() {
  Load();
}

void GameSaveManager::Load() {
  // Told at once, before the player plays a level whose progress would be lost.
  if (target() != SaveTarget::Editor) SaveProblem::CheckDataFolder();
  switch (target()) {
    case SaveTarget::Editor:
      LoadEditor();
      break;
    case SaveTarget::TVOS:
      LoadTVOS();
      break;
    case SaveTarget::OtherPlatforms:
      LoadAllOtherPlatforms();
      break;
  }
}

SaveResult GameSaveManager::Save() {
  SaveResult r;
  // Tested first, so a replay gets success even while an unreadable record is being kept.
  if (readOnly) {
    return r;  // a replay being watched: the record in memory changes, the stored one never
  } else if (_unreadableKept) {
    r = SaveResult::Failure("cannot save \"gameSave1\": the unreadable record stored there is kept");
  } else if (target() == SaveTarget::TVOS) {
    // r stays a success here: the text is only placed in the preference store, and a failing flush
    // shows up later, in TVOSSaveDelay.
    SaveTVOSGame();
  } else {
    r = SaveStore::Default().Save(*gameSave, kKey);
  }
  if (!r) {
    engine::Log::Warning("Save failed: " + r.error);
    // Only storage failures become the run's save problem; others, such as a record that cannot be
    // stored, are just logged and returned.
    if (r.storage) SaveProblem::Note(r.error);
  }
  return r;
}

void GameSaveManager::LoadAllOtherPlatforms() {
  _unreadableKept = false;
  // Set before the store is asked, so the early return and every failed load leave an empty record
  // rather than null.
  gameSave = std::make_shared<GameSave>();
  SaveStore& store = SaveStore::Default();
  if (!store.Exists(kKey)) return;
  LoadResult<GameSave> r = store.Load<GameSave>(kKey);
  if (r) {
    gameSave = r.value;
  } else if (r.status == LoadStatus::Unreadable) {
    SetAsideUnreadable(r.error, false);
  }
}

void GameSaveManager::LoadEditor() {
  _unreadableKept = false;
  gameSave = std::make_shared<GameSave>();
}

void GameSaveManager::LoadTVOS() {
  _unreadableKept = false;
  engine::Log::Info("LoadTVOS");
  bool failed = false;
  // The flag tells a record that is present but unreadable from one that is absent; only the first
  // must be moved aside.
  gameSave = PreferenceSerializer::Load<GameSave>(kKey, &failed);
  // A record with neither levels nor a hub counts as none. (Here levelStats always
  // exists, so this only ever replaces an empty record by an equal one.)
  if (!gameSave || (gameSave->levelStats.Empty() && !gameSave->lastOverWorld))
    gameSave = std::make_shared<GameSave>();
  if (failed) SetAsideUnreadable("the stored text is not a record", true);
}

void GameSaveManager::SaveTVOSGame() {
  engine::Log::Info("SaveGame");
  PreferenceSerializer::Save(kKey, *gameSave);
  // Stopping the pending delay first makes a burst of saves share one flush: saves at 0 s and 1.5
  // s flush once, at 3.5 s.
  StopSequence("TVOSSaveDelay");
  StartSequence(TVOSSaveDelay(), "TVOSSaveDelay");
}

engine::Sequence GameSaveManager::TVOSSaveDelay() {
  co_await engine::WaitSeconds{2.0f};
  engine::FileResult r = engine::PreferenceStore::Instance().Flush();
  if (!r) {
    engine::Log::Warning("Save failed: " + r.error);
    SaveProblem::Note(r.error);  // only the storage can fail a flush
  }
}

// The record in memory stays as it is, so a later tvOS Save stores the key again.
void GameSaveManager::Delete() {
  engine::Log::Info("Delete");
  engine::PreferenceStore& prefs = engine::PreferenceStore::Instance();
  prefs.DeleteKey(kKey);
  if (engine::FileResult r = prefs.Flush(); !r) engine::Log::Warning("Delete failed: " + r.error);
}

// The two storages need different movers, and inPreferences must name the one the record was read
// from. On success aside receives the new name, which is used for the log line.
void GameSaveManager::SetAsideUnreadable(const std::string& why, bool inPreferences) {
  std::string aside;
  SaveResult moved;
  if (inPreferences) {
    PreferenceSaveBackend prefs(engine::PreferenceStore::Instance());
    moved = prefs.MoveAside(kKey, &aside);
  } else {
    moved = SaveStore::Default().SetAside(kKey, &aside);
  }
  if (moved) {
    engine::Log::Info("Save record gameSave1 could not be read (" + why + "); kept as " + aside +
                      ", starting from an empty record");
  } else {
    // From here Save fails instead of replacing the only copy of the player's record. The next
    // load clears the mark and tries again.
    _unreadableKept = true;
    engine::Log::Info("Save record gameSave1 could not be read (" + why + ") nor moved aside (" +
                      moved.error + "); starting from an empty record and not saving over it");
  }
}

}  // namespace game
