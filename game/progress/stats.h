// The level statistics: times the level being played, counts the collectables picked up,
// decides which of them count for the level, and shows the level time and the
// collectable count (in an overworld hub: the global score) on the HUD.
//
// Counting: a pickup counts for the current segment only (the segment set); at a segment
// end the segment set joins the working copy, a copy of the level's saved statistics
// taken at level start; at a level end the working copy, with this run's time, replaces
// the level's entry in the save record and the record is saved. A ball death empties the
// segment set. Leaving a level before its end keeps nothing of that run.
//
// Sits on the persistent game manager object (the game manager's `stats`). Before its
// first frame it subscribes OnSegmentEnd, OnBallDeath and OnLevelEnd, in this order, to
// the game manager's segment-end, ball-death and level-end events, and removes them when
// destroyed. The save record is the run's game manager's save manager's; without one the
// operations work on records that are not kept (nothing is stored or saved).
//
// Units: seconds of scaled game time (the timer stands still while the game is paused).
// Main thread only; every operation may be called from component callbacks, including
// from inside the game manager's event raises.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "game/progress/level_stats.h"
#include "game/progress/ordered_dictionary.h"

namespace game {

class GameSave;
class GameSaveManager;

class Stats : public engine::Component {
 public:
  // Authored: showGlobalScore, currentLevelMaxCollectables.
  static void DeclareFields(engine::FieldList<Stats>& f);

  // Set by the scene's level settings when a scene starts: true in an overworld hub.
  // While true the timer stands still and the HUD shows the global score.
  bool showGlobalScore = false;
  // The value of showGlobalScore the HUD last reflected.
  bool _showGlobalScore = false;
  // Collectables collected over all levels of the save record, as last computed.
  int globalScore = 0;
  // Unique ids of the collectables picked up since the current segment began, each
  // mapped to itself.
  OrderedDictionary<std::string> _segmentCollectables;
  // The level timer, seconds.
  float time = 0;
  // The working copy: a copy of the saved statistics of the level being played; null
  // before the first level start (then a placeholder "test" copy is made on first use).
  // After a level end it is the saved entry itself, until the next level start.
  std::shared_ptr<LevelStats> currentLevelStats;
  // Number of collectables the current level holds, shown after the slash.
  int currentLevelMaxCollectables = 0;
  // Level starts so far in this run, so that a watcher can tell a new run of a level from
  // the next scene of the same run (TimeTrials).
  int levelStarts = 0;

  // Recomputes the global score and returns it.
  int globalCollectablesCount();
  // globalScore = the number of collected ids over every level of the save record.
  void UpdateGlobalScore();
  // Refreshes the HUD texts; does nothing when the scene has no HUD.
  void UpdateUI();
  // Restarts the timer and takes a copy of the saved statistics of level `id` (creating
  // the level's entry in the save record first when there is none) as the working copy.
  // The segment set is left as it is.
  void OnLevelStart(std::string id);
  // Adds `id` to the segment set (once) and refreshes the HUD.
  void OnCollectableCollected(const std::string& id);
  // Whether the working copy holds `id`.
  bool isCollectableCollected(const std::string& id);
  // Number of collected ids in the saved statistics of level `id` (entry created if none).
  int CollectablesInLevel(std::string id);
  // The saved statistics of level `id` itself, a live reference into the save record
  // (entry created and added if none). Never null.
  std::shared_ptr<LevelStats> GetLevelStats(std::string id);
  // Moves the segment set into the working copy.
  void OnSegmentEnd();
  // Stores the run: the working copy takes this run's time and the segment set, replaces
  // the level's entry in the save record, and the record is saved. No working copy:
  // nothing happens.
  void OnLevelEnd();
  // Empties the segment set and refreshes the HUD.
  void OnBallDeath();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The save record of the run, or null when there is no save manager.
  GameSaveManager* SaveManager() const;
  GameSave* SaveRecord() const;
  // The working copy, made a placeholder "test" copy when there is none.
  LevelStats& WorkingCopy();
  // Adds every id of the segment set to the working copy and empties the set.
  void FoldSegmentIntoWorkingCopy();
  bool subscribed_ = false;
};

}  // namespace game
