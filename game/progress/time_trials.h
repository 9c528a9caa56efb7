// Time trials: keeps every finished level run as a replay, the fastest one as the level's
// best (RunRecords), races the best as a ghost and plays a stored run back.
//
// A level run begins at the load of the level's first scene after the statistics started
// the level (an entrance, or Start on a fresh game), goes on through its segments' scenes
// and ends at the level-end event; any other scene load in between (the pause menu's way
// out) drops it. At its start the run's random generator is seeded anew, so that the run
// is its input alone (the ball forgets the last scene and the physics steps start afresh
// at every load). Each frame the component writes the input's changes and, on frames in
// which game time goes on, one ghost sample: where the ball is.
//
// The ghost: while a level that has a best run (not stale) is played, a copy of
// `ghostTemplate` follows the best run's samples, one per frame of game time, shown only
// while that run's ball was shown in the same segment. It is only drawn: it has no body,
// and the world-state hash leaves it out.
//
// A run finished with the game slowed by the speed assist (Settings::IsAssisted) is never
// kept as a best: its time is shown, but it is not raced and earns no best.
//
// Playing back (PlayReplay): the level is loaded as an entrance would load it; at its
// arrival the random generator gets the record's seed, the input is put in the record's
// held state and then played from the record's script. Nothing is written: not the save,
// not the records. The run's own samples are kept to compare with the record's.
//
// Sits on the persistent game manager object beside Stats. Subscribes to the scene
// loader at creation and to the game manager's segment-end and level-end events before
// its first frame. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input_recorder.h"
#include "engine/input/input_script.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/singleton.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/level/level_settings.h"
#include "game/progress/run_records.h"

namespace game {

class Stats;

class TimeTrials : public engine::Component {
 public:
  // Authored: ghostTemplate, raceGhost, replayPlate, replayText.
  static void DeclareFields(engine::FieldList<TimeTrials>& f);
  static engine::Singleton<TimeTrials> instance;

  engine::TemplateRef ghostTemplate;  // drawn at the best run's place; nothing else on it
  bool raceGhost = true;              // show the ghost of the best run (with the setting)
  // The caption shown while a replay is watched (a plate with one text on the HUD).
  engine::Ref<engine::GameObject> replayPlate;
  engine::Ref<engine::Text> replayText;

  // The best run of `level` as stored (stale or not); none when there is none. Its file is
  // read once (every hub entrance shows its level's best), and a new best this run stores
  // is kept as written; whether it is stale is judged on each call.
  std::optional<BestRun> Best(const std::string& level) const;
  // The content hash that a run through `scenes` is recorded against.
  uint64_t ContentHashOf(const std::vector<std::string>& scenes) const;

  // --- the run under way --------------------------------------------------------------
  bool recording() const { return static_cast<bool>(run_); }
  // The last finished run (played or replayed) and what became of it.
  const std::optional<RunRecord>& lastRun() const { return lastRun_; }
  bool lastRunWasBest() const { return lastRunWasBest_; }
  // The best time before the last run finished; 0 when there was none.
  float previousBestTime() const { return previousBestTime_; }
  // The best time of the level when the run under way (or the last one) began; 0 when
  // it had none that counts (none, or stale).
  float bestTimeBefore() const { return bestTimeBefore_; }
  // The split at the last segment end of the run under way: its number (1 for the first
  // segment's end), the level time then, and the best run's split at the same end (0
  // when there is none to compare with).
  struct Split {
    int number = 0;
    float time = 0;
    float best = 0;
  };
  const std::optional<Split>& lastSplit() const { return lastSplit_; }
  // The target times of the level under way (or of the last one), from its first scene.
  const TargetTimes& targets() const { return targets_; }
  // The ghost's object while one is drawn.
  engine::GameObject* ghost() const { return ghost_.Get(); }

  // Seconds the restart button is held for a restart of the whole level (a tap restarts
  // the segment, as the ball's input reader does on the press).
  static constexpr float kLevelRestartHold = 0.5f;
  // Starts the level under way again from its first scene, the timer at zero and this
  // run's pickups dropped, as the entrance would. False when no level is under way.
  bool RestartLevel();

  // --- playing back --------------------------------------------------------------------
  // Starts playing `record` back: loads its level's first scene through the game manager.
  // False (and nothing happens) without a game manager or statistics.
  bool PlayReplay(RunRecord record);
  bool replaying() const { return replay_ != nullptr; }
  // Where a replay's input goes at its level's arrival. Unset: the engine's input plays
  // the script (headless). A window sets it to keep its own events flowing.
  std::function<void(engine::InputScript)> installReplayInput;
  // Shows `caption` on the replay plate; an empty one hides it.
  void SetReplayCaption(const std::string& caption);
  // The played-back run reached its level end; lastRun() holds it as it played.
  bool replayFinished() const { return replayFinished_; }

  // --- watching from the menus ----------------------------------------------------------
  // The menus ask for `record` to be watched; the window's frame loop takes the request
  // (TakeWatchRequest), plays it with PlayReplay and its own watch keys, and calls EndWatch
  // when the watching is over. A headless run has no one to take it: it stays pending.
  void RequestWatch(RunRecord record);
  std::optional<RunRecord> TakeWatchRequest() { return std::exchange(watchRequest_, std::nullopt); }
  bool watchRequested() const { return watchRequest_.has_value(); }
  // After a watch: drops the replay if it is still under way, hides the caption, gives
  // the save (read again from the data folder, as watching never wrote it), the movement
  // setting and the game speed back, and returns to the level select.
  void EndWatch();

  // Whether the next level run that begins races the ghost of the best run, whatever the
  // setting (the level select's "Play" and "Race ghost"); unset: as the setting says.
  // Taken by that run.
  std::optional<bool> ghostForNextRun;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Run {
    RunRecord record;
    std::ostringstream input;
    std::unique_ptr<engine::InputRecorder> recorder;
    bool segmentEnded = false;
    int segment = 0;
  };
  void OnSceneLoaded(const engine::SceneInfo& scene);
  void OnSegmentEnd();
  void OnLevelEnd();
  void BeginRun(const std::string& scene);
  void MakeGhost();
  void MoveGhost();
  // Follows the restart button: held kLevelRestartHold seconds, the level restarts.
  void WatchRestartHold();
  Stats* stats() const;

  int scenesLoadedSub_ = -1;
  bool subscribed_ = false;
  int levelStartsSeen_ = 0;
  std::string lastScene_;  // the scene loaded before the one now loading
  std::unique_ptr<Run> run_;
  std::unique_ptr<RunRecord> replay_;  // the record being played back
  bool replayArriving_ = false;
  bool replayFinished_ = false;
  std::optional<BestRun> raced_;  // the level's best run (not stale): the ghost and the splits
  size_t ghostIndex_ = 0;
  bool ghostThisRun_ = true;  // the run under way races the ghost (ghostForNextRun or the setting)
  engine::Ref<engine::GameObject> ghost_;
  std::optional<RunRecord> lastRun_;
  // The best run files read so far, by level, as read (none: the level has no best).
  mutable std::map<std::string, std::optional<RunRecord>> storedBests_;
  bool lastRunWasBest_ = false;
  float previousBestTime_ = 0;
  float bestTimeBefore_ = 0;
  TargetTimes targets_;
  float restartHeld_ = -1;  // seconds the restart button has been held; -1: not since a press
  std::optional<Split> lastSplit_;
  std::optional<RunRecord> watchRequest_;
  float sensitivityBeforeWatch_ = 0;  // the player's movement setting when a watch was asked for
};

}  // namespace game
