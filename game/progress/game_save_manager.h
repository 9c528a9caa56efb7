// The save manager: owns the save record in memory, loads it when created and writes the
// whole record back when asked. Sits on the persistent game manager object; no authored
// fields.
//
// The loader and saver depend on the target: the editor starts every run from an empty
// record; tvOS keeps the record as Base64 text in the preference store and flushes it 2 s
// (game time) after the last save; every other target uses the key-value save store under
// "gameSave1". The build chooses the default (GRAVBALL_SAVE_TVOS); SetTarget changes it
// for managers created afterwards in the same run (the target is kept on the run's engine;
// every new engine starts from the build's choice).
//
// A stored record that exists but cannot be read is moved aside under a name that keeps
// it ("gameSave1.unreadable-<time>"), one line is logged, and the run starts from an
// empty record; if it cannot be moved aside, Save refuses to write over it.
#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/time/sequence.h"
#include "game/progress/game_save.h"
#include "game/progress/save_backend.h"

namespace game {

class GameSaveManager : public engine::Component {
 public:
  enum class SaveTarget { Editor, TVOS, OtherPlatforms };
  static SaveTarget BuildTarget();
  static SaveTarget target();
  static void SetTarget(SaveTarget target);

  // The record in memory; every load replaces it with a new object. Never null after
  // creation. Other components read and change it in place.
  std::shared_ptr<GameSave> gameSave;
  // While set (a replay is being played back), Save writes nothing and reports success.
  bool readOnly = false;

  // Runs the target's loader.
  void Load();
  // Writes the whole record: through the save store under "gameSave1", or on tvOS through
  // SaveTVOSGame. A failure (for example a record whose lastOverWorld is none, or no
  // space) leaves the stored record as it was, is logged and is returned.
  SaveResult Save();
  // gameSave = the store's record under "gameSave1" if it exists, else an empty record.
  void LoadAllOtherPlatforms();
  // gameSave = an empty record; nothing is read.
  void LoadEditor();
  // gameSave = the record in the preference store, or an empty record.
  void LoadTVOS();
  // Puts the record in the preference store (in memory) and restarts the delayed flush.
  void SaveTVOSGame();
  // Waits 2 s of game time, then flushes the preference store.
  engine::Sequence TVOSSaveDelay();
  // Deletes the tvOS copy (the preference key "gameSave1") and flushes the preference
  // store; the save store's "gameSave1" is left in place.
  void Delete();

 protected:
  void Awake() override;

 private:
  // Moves the unreadable record aside (see above).
  void SetAsideUnreadable(const std::string& why, bool inPreferences);
  // True while an unreadable record could not be moved aside: saves must not replace it.
  bool _unreadableKept = false;
};

}  // namespace game
