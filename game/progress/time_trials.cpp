#include "game/progress/time_trials.h"

#include <utility>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/script_input_source.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/transform.h"
#include "game/ball/ball_actions.h"
#include "game/ball/ball_controller.h"
#include "game/ball/input_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/level/end_controller.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/settings.h"
#include "game/progress/stats.h"
#include "game/ui/menu_controller.h"

namespace game {

namespace {

// The ghost is drawn a little behind the ball (larger z is farther from the camera).
constexpr float kGhostDepth = 0.05f;

std::vector<engine::InputEvent> EventsOf(const std::string& script, const char* what, bool& ok) {
  engine::InputScriptResult r = engine::InputScript::Parse(script, what);
  ok = r.errors.empty();
  std::vector<engine::InputEvent> events;
  for (const engine::InputScriptEntry& e : r.script.entries()) events.push_back(e.event);
  return events;
}

BallController* FirstBall() {
  GameManager* gm = GameManager::instance.Get();
  MultiplayerController* players = gm ? gm->multiplayerController.Get() : nullptr;
  if (!players) return nullptr;
  for (const auto& b : players->balls)
    if (BallController* ball = b.Get()) return ball;
  return nullptr;
}

void MarkOnlyDrawn(engine::Transform& t) {
  t.gameObject().SetOnlyDrawn(true);
  for (engine::Transform* child : t.children()) MarkOnlyDrawn(*child);
}

}  // namespace

engine::Singleton<TimeTrials> TimeTrials::instance;

void TimeTrials::DeclareFields(engine::FieldList<TimeTrials>& f) {
  f.Field("ghostTemplate", &TimeTrials::ghostTemplate)
      .Field("raceGhost", &TimeTrials::raceGhost)
      .Field("replayPlate", &TimeTrials::replayPlate)
      .Field("replayText", &TimeTrials::replayText);
}

void TimeTrials::SetReplayCaption(const std::string& caption) {
  if (engine::Text* t = replayText.Get()) t->text = caption;
  if (engine::GameObject* plate = replayPlate.Get())
    if (plate->activeSelf() == caption.empty()) plate->SetActive(!caption.empty());
}

void TimeTrials::Awake() {
  instance.TakeNewest(this);
  if (engine::GameObject* plate = replayPlate.Get()) plate->SetActive(false);
  scenesLoadedSub_ =
      engine().scenes().sceneLoaded.Subscribe(this, [this](const engine::SceneInfo& s) { OnSceneLoaded(s); });
}

void TimeTrials::Start() {
  if (GameManager* gm = GameManager::instance.Get()) {
    gm->OnSegmentEndHandler.Add(this, &TimeTrials::OnSegmentEnd);
    gm->OnLevelEndHandler.Add(this, &TimeTrials::OnLevelEnd);
    subscribed_ = true;
  }
  if (Stats* s = stats()) levelStartsSeen_ = s->levelStarts;
}

void TimeTrials::OnDestroy() {
  if (scenesLoadedSub_ >= 0) engine().scenes().sceneLoaded.Unsubscribe(scenesLoadedSub_);
  scenesLoadedSub_ = -1;
  if (subscribed_)
    if (GameManager* gm = GameManager::instance.Get()) {
      gm->OnSegmentEndHandler.Remove(this, &TimeTrials::OnSegmentEnd);
      gm->OnLevelEndHandler.Remove(this, &TimeTrials::OnLevelEnd);
    }
  subscribed_ = false;
}

Stats* TimeTrials::stats() const {
  GameManager* gm = GameManager::instance.Get();
  return gm ? gm->stats.Get() : nullptr;
}

uint64_t TimeTrials::ContentHashOf(const std::vector<std::string>& scenes) const {
  engine::SceneFiles* files = engine::SceneFilesOf(engine());
  return files ? files->ContentHash(scenes) : 0;
}

std::optional<BestRun> TimeTrials::Best(const std::string& level) const {
  auto kept = storedBests_.find(level);
  if (kept == storedBests_.end()) kept = storedBests_.emplace(level, RunRecords::Read(level)).first;
  if (!kept->second) return std::nullopt;
  return RunRecords::Judge(*kept->second,
                           [this](const std::vector<std::string>& scenes) { return ContentHashOf(scenes); });
}

void TimeTrials::OnSceneLoaded(const engine::SceneInfo& scene) {
  Stats* s = stats();
  const bool levelStarted = s && s->levelStarts != levelStartsSeen_;
  if (s) levelStartsSeen_ = s->levelStarts;
  const std::string before = std::exchange(lastScene_, scene.name);
  if (levelStarted) {
    BeginRun(scene.name);
    if (run_) run_->record.startScene = before;
    return;
  }
  if (!run_) return;
  if (!run_->segmentEnded) {
    // Left the level some other way (the pause menu): the run is not finished.
    run_.reset();
    if (replay_) {
      replay_.reset();
      replayFinished_ = true;
    }
    return;
  }
  run_->segmentEnded = false;
  run_->record.scenes.push_back(scene.name);
  ++run_->segment;
  MakeGhost();
}

void TimeTrials::BeginRun(const std::string& scene) {
  Stats* s = stats();
  run_ = std::make_unique<Run>();
  RunRecord& r = run_->record;
  r.gameVersion = engine().config().appVersion;
  r.level = s && s->currentLevelStats ? s->currentLevelStats->id : std::string();
  r.scenes.push_back(scene);
  r.seed = replay_ ? replay_->seed : engine().config().seed;
  r.sensitivity = Settings::CurrentSensitivity();
  r.gemsInLevel = s ? s->currentLevelMaxCollectables : 0;
  // Start on a fresh game loads the first level before the ball is made.
  r.newGame = FirstBall() == nullptr;
  if (s && s->currentLevelStats)
    for (const auto& entry : s->currentLevelStats->levelCollectables) r.foundBefore.push_back(entry.key);

  engine::Input* input = engine().input();
  if (replay_) {
    bool heldOk = true, inputOk = true;
    std::vector<engine::InputEvent> held = EventsOf(replay_->held, "replay's held input", heldOk);
    engine::InputScriptResult script = engine::InputScript::Parse(replay_->input, "replay's input");
    inputOk = script.errors.empty();
    if (input) {
      input->ResetTo(held);
      if (installReplayInput)
        installReplayInput(std::move(script.script));
      else
        input->SetSource(std::make_unique<engine::ScriptInputSource>(std::move(script.script)));
    }
    if (!heldOk || !inputOk)
      engine::Log::Warning("replay of " + replay_->level + ": its input does not read");
    r.held = replay_->held;
    r.input = replay_->input;
  } else if (input) {
    // What the player holds as the level begins, then every change from the next frame on.
    std::ostringstream held;
    engine::InputRecorder heldNow(held);
    heldNow.Capture(*input);
    r.held = held.str();
    run_->recorder = std::make_unique<engine::InputRecorder>(run_->input);
    run_->recorder->StartFrom(*input);
  }
  engine().random().Seed(r.seed);

  raced_.reset();
  ghostIndex_ = 0;
  const std::optional<bool> ghostNow = std::exchange(ghostForNextRun, std::nullopt);
  ghostThisRun_ = ghostNow ? *ghostNow : Settings::CurrentRaceGhost();
  bestTimeBefore_ = 0;
  const LevelSettings* settings = engine().FindComponent<LevelSettings>(true);
  targets_ = settings ? settings->targets() : TargetTimes{};
  lastSplit_.reset();
  if (!replay_ && !r.level.empty()) {
    std::optional<BestRun> best = Best(r.level);
    if (best && !best->stale) {
      bestTimeBefore_ = best->record.time;
      raced_ = std::move(best);
    }
  }
  MakeGhost();
}

void TimeTrials::MakeGhost() {
  if (engine::GameObject* old = ghost_.Get()) engine().Destroy(old);
  ghost_.Reset();
  if (!raced_ || !raceGhost || !ghostThisRun_ || !ghostTemplate) return;
  engine::GameObject* g = engine::Instantiate(engine(), ghostTemplate);
  if (!g) return;
  MarkOnlyDrawn(g->transform());
  g->SetActive(false);
  ghost_ = engine::Ref<engine::GameObject>(g);
}

void TimeTrials::MoveGhost() {
  engine::GameObject* g = ghost_.Get();
  if (!g || !raced_) return;
  const std::vector<GhostSample>& samples = raced_->record.ghost;
  const GhostSample* s = ghostIndex_ < samples.size() ? &samples[ghostIndex_] : nullptr;
  const bool show = s && s->shown && run_ && s->segment == run_->segment;
  if (show) {
    float z = 0;
    if (BallController* ball = FirstBall()) z = ball->transform().position().z + kGhostDepth;
    g->transform().SetPosition(engine::Vec3{s->x, s->y, z});
  }
  if (g->activeSelf() != show) g->SetActive(show);
}

void TimeTrials::WatchRestartHold() {
  BallController* ball = FirstBall();
  InputController* input = ball ? ball->inputController.Get() : nullptr;
  const engine::PlayerAction* restart = input && input->ballActions ? input->ballActions->Restart : nullptr;
  if (!restart || !restart->IsPressed()) {
    restartHeld_ = -1;
    return;
  }
  if (restart->WasPressed()) restartHeld_ = 0;
  if (restartHeld_ < 0) return;  // held since before: one restart per press
  restartHeld_ += engine().time().unscaledDeltaTime();
  if (restartHeld_ < kLevelRestartHold || engine().time().timeScale() == 0) return;
  restartHeld_ = -1;
  RestartLevel();
}

bool TimeTrials::RestartLevel() {
  GameManager* gm = GameManager::instance.Get();
  Stats* s = stats();
  if (!run_ || replay_ || !gm || !s || run_->record.level.empty()) return false;
  const std::string level = run_->record.level;
  const std::string first = run_->record.scenes.front();
  run_.reset();
  // As an entrance starts it: a new working copy and the timer at zero, standing still
  // until the level's first scene starts it.
  s->OnLevelStart(level);
  s->showGlobalScore = true;
  engine::Log::Info("Restarting level: " + level);
  gm->LoadLevel(first);
  return true;
}

void TimeTrials::Update() {
  if (!replay_) WatchRestartHold();
  if (!run_) return;
  Run& run = *run_;
  if (run.recorder)
    if (engine::Input* input = engine().input()) run.recorder->Capture(*input);
  ++run.record.frames;
  if (engine().time().deltaTime() <= 0) return;  // paused: neither the ghost nor the run moves
  GhostSample sample;
  if (BallController* ball = FirstBall()) {
    // A hidden ball has no place worth keeping: its sample is all zero, as stored.
    if (ball->gameObject().activeInHierarchy()) {
      const engine::Vec3 p = ball->transform().position();
      sample = GhostSample{p.x, p.y, run.segment, true};
    }
  }
  run.record.ghost.push_back(sample);
  MoveGhost();
  ++ghostIndex_;
}

void TimeTrials::OnSegmentEnd() {
  if (!run_) return;
  Stats* s = stats();
  run_->record.splits.push_back(s ? s->time : 0);
  run_->segmentEnded = true;
  Split split;
  split.number = static_cast<int>(run_->record.splits.size());
  split.time = run_->record.splits.back();
  if (raced_ && raced_->record.splits.size() >= run_->record.splits.size())
    split.best = raced_->record.splits[run_->record.splits.size() - 1];
  lastSplit_ = split;
}

void TimeTrials::OnLevelEnd() {
  if (!run_) return;
  std::unique_ptr<Run> run = std::move(run_);
  RunRecord& r = run->record;
  Stats* s = stats();
  r.time = s ? s->time : 0;
  if (s && s->currentLevelStats) {
    int found = 0;
    for (const auto& entry : s->currentLevelStats->levelCollectables) {
      bool before = false;
      for (const std::string& id : r.foundBefore) before = before || id == entry.key;
      if (!before) ++found;
    }
    r.gems = found;
  }
  if (run->recorder) r.input = run->input.str();
  r.contentHash = ContentHashOf(r.scenes);
  r.medal = Settings::IsAssisted() ? "" : MedalName(targets_.MedalFor(r.time));
  if (engine::GameObject* g = ghost_.Get()) g->SetActive(false);

  lastRunWasBest_ = false;
  previousBestTime_ = 0;
  if (replay_) {
    replay_.reset();
    replayFinished_ = true;
    lastRun_ = std::move(r);
    return;
  }
  std::optional<BestRun> best = r.level.empty() ? std::nullopt : Best(r.level);
  if (best && !best->stale) previousBestTime_ = best->record.time;
  const bool faster = !best || best->stale || r.time < best->record.time;
  // A time set with the game slowed down (an assist) is no one's best: not kept, not raced.
  const bool assisted = Settings::IsAssisted();
  if (assisted) engine::Log::Info("an assisted run of " + r.level + " is not kept as a best run");
  if (faster && !assisted && !r.level.empty()) {
    const engine::FileResult stored = RunRecords::Store(r, best && best->stale);
    // Kept as written (a record reads back as it was written); after a failed write the
    // file is read again when next asked.
    if (stored)
      storedBests_[r.level] = r;
    else
      storedBests_.erase(r.level);
    if (stored)
      lastRunWasBest_ = true;
    else
      engine::Log::Warning("the best run of " + r.level + " could not be kept: " + stored.error);
  }
  lastRun_ = std::move(r);
}

bool TimeTrials::PlayReplay(RunRecord record) {
  GameManager* gm = GameManager::instance.Get();
  Stats* s = stats();
  GameSaveManager* saves = gm ? gm->gameSaveManager.Get() : nullptr;
  MenuController* menus = gm ? gm->menuController.Get() : nullptr;
  if (!gm || !s || record.scenes.empty() || (record.newGame && (!menus || !saves))) return false;
  if (saves) saves->readOnly = true;
  if (Settings* settings = Settings::instance.Get()) settings->UseSensitivityForThisRun(record.sensitivity);
  // Kept runs are played at full speed (a slowed one is never kept): the speed assist
  // would give the frames other times and the run another course.
  engine().time().SetGameSpeed(1);
  run_.reset();
  replayFinished_ = false;
  replay_ = std::make_unique<RunRecord>(std::move(record));
  if (replay_->newGame) {
    // Start on a fresh game, from its main menu: the menus load the level and make the
    // ball as they did when the run was played.
    saves->gameSave = std::make_shared<GameSave>();
    menus->StartGame();
    return true;
  }
  // As an entrance starts a level: the statistics first, with what earlier runs found;
  // the timer stands still (as in a hub) until the level's own settings start it.
  s->OnLevelStart(replay_->level);
  s->showGlobalScore = true;
  s->currentLevelMaxCollectables = replay_->gemsInLevel;
  if (s->currentLevelStats) {
    s->currentLevelStats->levelCollectables.Clear();
    for (const std::string& id : replay_->foundBefore) s->currentLevelStats->levelCollectables.Add(id, id);
  }
  // The balls are out of sight on the way in, as during an entrance's portal trip; the
  // arrival in the level shows them again. From the menus there is none yet: one is made,
  // out of sight, and the menus give way to the game.
  if (MultiplayerController* players = gm->multiplayerController.Get()) {
    if (!FirstBall()) {
      players->AddDebugBall();
      if (menus) menus->ShowGamePlay();
    }
    for (const auto& b : players->balls)
      if (BallController* ball = b.Get()) ball->gameObject().SetActive(false);
  }
  gm->LoadLevel(replay_->scenes.front());
  return true;
}

void TimeTrials::RequestWatch(RunRecord record) {
  sensitivityBeforeWatch_ = Settings::CurrentSensitivity();
  watchRequest_ = std::move(record);
}

void TimeTrials::EndWatch() {
  if (replay_) {
    replay_.reset();
    run_.reset();
    replayFinished_ = true;
  }
  SetReplayCaption("");
  installReplayInput = {};
  GameManager* gm = GameManager::instance.Get();
  // The way on that the watched run's end (or a portal it had just entered) set going:
  // the menus load next, not the next scene of the run.
  if (gm) gm->StopAllSequences();
  for (EndController* portal : engine().FindComponents<EndController>()) portal->StopAllSequences();
  if (GameSaveManager* saves = gm ? gm->gameSaveManager.Get() : nullptr) {
    saves->readOnly = false;
    // The record in memory took the watched run's pickups and time; the stored one did not.
    engine::DataFolder::WaitForWrites();
    saves->Load();
  }
  if (Stats* s = stats()) s->currentLevelStats = nullptr;
  if (Settings* settings = Settings::instance.Get()) {
    settings->UseSensitivityForThisRun(sensitivityBeforeWatch_);
    engine().time().SetGameSpeed(settings->gameSpeed());
  }
  if (MenuController* menus = gm ? gm->menuController.Get() : nullptr) menus->BackToLevels();
}

}  // namespace game
