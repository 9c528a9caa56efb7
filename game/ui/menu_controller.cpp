/*
 * Drives the menus: starting a game or level, pausing, leaving for a hub or the main menu, and the
 * music that goes with each. Starts run as sequences that load a scene, wait, then fire the
 * animator's "GamePlay" trigger; they share the name "_StartGame", so a second start is ignored
 * while one runs. The time scale is the pause state, and ableToPause, set by the On... methods,
 * decides whether PauseToggle may change it. The save's lastOverWorld ties starts to exits:
 * StartGameSequence and PlayLevelSequence write it, and ExitLevel loads it.
 */
#include "game/ui/menu_controller.h"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_clips.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/platform/preference_store.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/level/death_controller.h"
#include "game/level/level_settings.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/settings.h"
#include "game/progress/stats.h"
#include "game/progress/time_trials.h"
#include "game/ui/music_tracks.h"

namespace game {

namespace {
constexpr float kStepDelay = 0.5f;  // game seconds between the steps of the sequences

// Null when the manager, the players or the ball itself is absent, so each caller tests the
// result. A ball returned here also proves that the manager and its multiplayer controller exist.
BallController* FirstBall() {
  GameManager* gm = GameManager::instance.Get();
  MultiplayerController* players = gm ? gm->multiplayerController.Get() : nullptr;
  if (!players || players->balls.empty()) return nullptr;
  return players->balls.front().Get();
}

// The save manager owns the record. The sequences use the pointer only before their first wait and
// do not hold it across a co_await.
GameSave* SaveRecord() {
  GameManager* gm = GameManager::instance.Get();
  return gm && gm->gameSaveManager ? gm->gameSaveManager->gameSave.get() : nullptr;
}
}  // namespace

void MenuController::DeclareFields(engine::FieldList<MenuController>& f) {
  f.Scene("firstLevel", &MenuController::firstLevel)
      .Scene("mainMenu", &MenuController::mainMenu)
      .Field("navigation", &MenuController::navigation)
      .Field("firstPauseMenuButton", &MenuController::firstPauseMenuButton)
      .Field("firstMainMenuButton", &MenuController::firstMainMenuButton)
      .Field("firstOptionsMenuButton", &MenuController::firstOptionsMenuButton)
      .Field("firstCreditsMenuButton", &MenuController::firstCreditsMenuButton)
      .Field("pauseMenuBacking", &MenuController::pauseMenuBacking)
      .Field("musicSource", &MenuController::musicSource)
      .Field("menuClip", &MenuController::menuClip)
      .Field("gameClip", &MenuController::gameClip)
      .Field("storePageAddress", &MenuController::storePageAddress)
      .Scene("practiceScene", &MenuController::practiceScene)
      .Operation("StartGame", &MenuController::StartGame)
      .Operation("StartPractice", &MenuController::StartPractice)
      .Operation("MainMenu", &MenuController::MainMenu)
      .Operation("ExitLevel", &MenuController::ExitLevel)
      .Operation("Reset", &MenuController::Reset)
      .Operation("ExitGame", &MenuController::ExitGame)
      .Operation("OnSteamGreenLight", &MenuController::OnSteamGreenLight)
      .Operation("Pause", &MenuController::Pause)
      .Operation("Resume", &MenuController::Resume)
      .Operation("PauseToggle", &MenuController::PauseToggle)
      .Operation("SkipToMenu", &MenuController::SkipToMenu)
      .Operation("OnPauseMenu", &MenuController::OnPauseMenu)
      .Operation("OnMainMenu", &MenuController::OnMainMenu)
      .Operation("OnOptionsMenu", &MenuController::OnOptionsMenu)
      .Operation("OnCreditsMenu", &MenuController::OnCreditsMenu)
      .Operation("OnLevelsMenu", &MenuController::OnLevelsMenu)
      .Operation("OnGamePlay", &MenuController::OnGamePlay);
}

void MenuController::Awake() {
  _animator = GetComponent<engine::Animator>();
  // The menu clip plays from the start; FollowWorldMusic leaves it alone until one of the start
  // methods puts the game clip in.
  if (engine::AudioSource* music = musicSource.Get()) {
    music->SetClip(menuClip);
    music->Play();
  }
}

void MenuController::Update() {
  // When focus and a pad are lost in the same frame, the first pause sets the time scale to 0, and
  // the pad check then sees that and does not toggle the pause off again.
  PauseOnFocusLoss();
  PauseOnPadLoss();
  FollowWorldMusic();
}

void MenuController::FollowWorldMusic() {
  const std::string& scene = engine().scenes().activeScene().name;
  // The rest runs once per change of scene. The name is stored before the early returns, so a
  // scene that changes nothing is not looked at again until the next change.
  if (scene == _musicScene) return;
  _musicScene = scene;
  engine::AudioSource* music = musicSource.Get();
  const int world = MusicTracks::WorldOfScene(scene);
  if (!music || !gameClip || world == 0 || !music->clip()) return;
  // Only the game music follows the world; the menu music stays what it is.
  const std::string& current = music->clip()->name();
  const std::string& base = gameClip->name();
  // A prefix test, which relies on world clips being named after the base clip: with a base called
  // "loop", "loop_2" passes and "menu" does not.
  if (current.compare(0, base.size(), base) != 0) return;
  const std::string wanted = MusicTracks::GameClipForWorld(base, world);
  // Leaving here keeps a loop playing without a restart when two scenes in a row share it.
  if (current == wanted) return;
  std::shared_ptr<const engine::AudioClip> clip = wanted == base ? gameClip : engine::AudioClips::Get(wanted);
  // A clip that cannot be had leaves the current music playing.
  if (!clip) return;
  music->SetClip(clip);
  music->Play();
}

void MenuController::PauseOnFocusLoss() {
  const engine::Input* input = engine().input();
  if (!input || !input->focusLost()) return;
  // The scale must be exactly 1 because PauseToggle resumes at any other value: losing focus while
  // paused would otherwise unpause the game.
  if (!ableToPause || engine().time().timeScale() != 1.0f || !Settings::CurrentPauseOnFocusLoss()) return;
  const LevelSettings* level = engine().FindComponent<LevelSettings>();
  // Hubs, and scenes without LevelSettings, play on when the window loses focus.
  if (!level || level->isOverworld) return;
  engine::Log::Info("The window lost its focus: pause");
  PauseToggle();
}

void MenuController::PauseOnPadLoss() {
  const engine::Input* input = engine().input();
  if (!input) return;
  std::vector<int32_t> now;
  for (const engine::Pad& pad : input->pads()) now.push_back(pad.instanceId());
  bool lost = false;
  // Looks for ids seen last time that are now gone. Going from {1, 2} to {2, 3} counts as a loss
  // because of 1; going from {1} to {1, 2} does not.
  for (int32_t id : _padsAttached) lost = lost || std::find(now.begin(), now.end(), id) == now.end();
  // Updated before the tests below, so a pad lost while pausing is not allowed is forgotten
  // instead of causing a pause later.
  _padsAttached = std::move(now);
  if (!lost || !ableToPause || engine().time().timeScale() != 1.0f) return;
  // A replay puts the pads it was recorded with in place of the player's: not a pad lost.
  if (const TimeTrials* trials = TimeTrials::instance.Get(); trials && trials->replaying()) return;
  engine::Log::Info("A pad was unplugged: pause");
  PauseToggle();
}

void MenuController::SetTrigger(const char* trigger) {
  if (engine::Animator* a = _animator.Get()) a->SetTrigger(trigger);
}

void MenuController::SetStartingObject(const engine::Ref<engine::GameObject>& object) {
  if (MenuNavigationAddition* nav = navigation.Get()) nav->startingObject = object;
}

void MenuController::StartGame() {
  if (IsSequenceRunning("_StartGame")) return;
  // Tells ExitLevel that a hub, not the main menu, is the way out.
  _inPractice = false;
  StartSequence(StartGameSequence(), "_StartGame");
  if (engine::AudioSource* music = musicSource.Get()) {
    music->SetClip(gameClip);
    music->Play();
  }
}

void MenuController::StartPractice() {
  if (IsSequenceRunning("_StartGame") || practiceScene.empty()) return;
  _inPractice = true;
  StartSequence(PlaySceneSequence(practiceScene), "_StartGame");
  if (engine::AudioSource* music = musicSource.Get()) {
    music->SetClip(gameClip);
    music->Play();
  }
}

// The scene is taken by value so that the coroutine owns its copy for as long as it runs.
engine::Sequence MenuController::PlaySceneSequence(std::string scene) {
  GameManager* gm = GameManager::instance.Get();
  if (!gm) co_return;
  gm->LoadLevel(scene);
  co_await engine::WaitSeconds{kStepDelay};
  SetTrigger("GamePlay");
  co_await engine::WaitSeconds{kStepDelay};
  // The manager is fetched again because it may have gone during the waits.
  if (GameManager* now = GameManager::instance.Get())
    if (MultiplayerController* players = now->multiplayerController.Get()) players->AddDebugBall();
}

// Picks one of three scenes. A stale hub with level progress leads to the first hub; no usable hub
// leads to the first level, set up as if entered from its portal; otherwise the saved hub is
// loaded.
engine::Sequence MenuController::StartGameSequence() {
  GameManager* gm = GameManager::instance.Get();
  if (!gm) co_return;
  GameSave* save = SaveRecord();
  std::string scene;
  const bool staleHub = HasStaleHub(save);
  // HasStaleHub is false for a null save, so save can be dereferenced once staleHub is true.
  if (staleHub && !save->levelStats.Empty()) {
    // Progress without a hub that still exists: back to the first hub, where the
    // entrances show that progress.
    save->lastOverWorld = kFirstOverWorld;
    scene = kFirstOverWorld;
  } else if (staleHub || !save || !save->lastOverWorld || save->lastOverWorld->empty()) {
    gm->portalBreadCrumbs.push_back(kFirstLevelPortal);
    if (Stats* stats = gm->stats.Get()) {
      stats->currentLevelMaxCollectables = kFirstLevelCollectables;
      stats->OnLevelStart(kFirstLevelId);
    }
    // Recorded now, so that leaving the first level already has a hub to go to.
    if (save) save->lastOverWorld = kFirstOverWorld;
    scene = firstLevel;
  } else {
    scene = *save->lastOverWorld;
  }
  gm->LoadLevel(scene);
  co_await engine::WaitSeconds{kStepDelay};
  SetTrigger("GamePlay");
  co_await engine::WaitSeconds{kStepDelay};
  if (GameManager* now = GameManager::instance.Get())
    if (MultiplayerController* players = now->multiplayerController.Get()) players->AddDebugBall();
}

void MenuController::PlayLevel(const LevelStart& level) {
  if (IsSequenceRunning("_StartGame") || level.firstScene.empty()) return;
  _inPractice = false;
  StartSequence(PlayLevelSequence(level), "_StartGame");
}

// LevelStart is also taken by value: LevelSelect passes a temporary, which is gone once PlayLevel
// returns, while the sequence goes on.
engine::Sequence MenuController::PlayLevelSequence(LevelStart level) {
  GameManager* gm = GameManager::instance.Get();
  if (!gm) co_return;
  // This is where ExitLevel will lead, so a level started from the menu exits to its own hub. A
  // level without a hub leaves the saved one as it was.
  if (GameSave* save = SaveRecord(); save && !level.hub.empty()) save->lastOverWorld = level.hub;
  if (!level.entrancePortal.empty()) gm->portalBreadCrumbs.push_back(level.entrancePortal);
  // The ball is added before the load, and only if there is none, unlike in StartGameSequence,
  // which adds it after a second wait. FirstBall then finds it, new or old, and switches it off
  // for the load.
  if (MultiplayerController* players = gm->multiplayerController.Get(); players && !FirstBall())
    players->AddDebugBall();
  if (BallController* ball = FirstBall()) ball->gameObject().SetActive(false);
  if (Stats* stats = gm->stats.Get()) {
    stats->currentLevelMaxCollectables = level.maxCollectables;
    stats->OnLevelStart(level.id);
    stats->showGlobalScore = true;
  }
  engine::Log::Info("Level select: playing " + level.id);
  gm->LoadLevel(level.firstScene);
  co_await engine::WaitSeconds{kStepDelay};
  ShowGamePlay();
}

void MenuController::ShowGamePlay() {
  SetTrigger("GamePlay");
  engine::AudioSource* music = musicSource.Get();
  if (!music || !gameClip) return;
  // A world's own loop of the game music is the game music too: it plays on.
  const std::string& base = gameClip->name();
  // Returning here avoids restarting music that already fits. A source with no clip, or with the
  // menu clip, goes on to get the game clip.
  if (music->clip() && music->clip()->name().compare(0, base.size(), base) == 0) return;
  music->SetClip(gameClip);
  music->Play();
}

void MenuController::BackToLevels() {
  // Must be set before MainMenu, whose sequence reads it after the load to choose the menu to
  // show.
  _backToLevels = true;
  MainMenu();
}

void MenuController::MainMenu() {
  if (pauseMenuBacking) pauseMenuBacking->SetActive(false);
  ableToPause = false;
  _inPractice = false;
  // A level left for the menus is over: its clock and its gems are not carried into the
  // practice room or anywhere else the menus lead.
  if (GameManager* gm = GameManager::instance.Get())
    if (Stats* stats = gm->stats.Get()) {
      stats->currentLevelStats = nullptr;
      stats->showGlobalScore = true;
    }
  // The unchecked access through the manager holds because FirstBall returned a ball found by the
  // same path.
  if (BallController* ball = FirstBall()) GameManager::instance->multiplayerController->RemoveBall(ball);
  // Needed before the sequence starts: leaving from a pause has the scale at 0, and the sequence's
  // wait counts game seconds, which would not pass.
  engine().time().SetTimeScale(1);
  StartSequence(MainMenuSequence(), "_MainMenu");
}

engine::Sequence MenuController::MainMenuSequence() {
  if (GameManager* gm = GameManager::instance.Get()) gm->LoadLevel(mainMenu);
  co_await engine::WaitSeconds{kStepDelay};
  // Read and cleared in one step, so the next return to the menus shows the main menu again unless
  // BackToLevels asks otherwise.
  if (std::exchange(_backToLevels, false))
    SkipToMenu("LevelsAnimation");
  else
    SetTrigger("MainMenu");
}

void MenuController::ExitLevel() {
  if (_inPractice) {
    // The practice room was opened from the main menu: back there, not to a hub.
    MainMenu();
    return;
  }
  GameSave* save = SaveRecord();
  // A stale hub is tested separately because its name is not empty; loading it would ask for a
  // scene the game does not have.
  if (HasStaleHub(save) || !save || !save->lastOverWorld || save->lastOverWorld->empty()) {
    engine::Log::Info("Exit level: the save has no hub; back to the main menu");
    MainMenu();
    return;
  }
  if (BallController* ball = FirstBall()) ball->gameObject().SetActive(false);
  // The manager is known to exist here, since the save was reached through it.
  GameManager::instance->LoadLevel(*save->lastOverWorld);
}

// True only for a name that is present but has no build index. A missing save or an empty hub
// gives false, so callers that need a usable hub must test for those too.
bool MenuController::HasStaleHub(const GameSave* save) {
  if (!save || !save->lastOverWorld || save->lastOverWorld->empty()) return false;
  if (engine().scenes().BuildIndexOf(*save->lastOverWorld) >= 0) return false;
  // The name comes from the save file: shown without its control characters, so that it
  // cannot start a log line of its own.
  std::string shown = save->lastOverWorld->substr(0, 80);
  // The cast matters where char is signed: byte 0xC3 of a UTF-8 letter would be -61, fall below
  // 0x20 and be replaced.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  engine::Log::Warning("The save's hub '" + shown +
                       "' is not a scene of this game: taken as a save with no hub");
  return true;
}

// Restarts by way of the ball's own death, and does nothing without a ball or its death
// controller.
void MenuController::Reset() {
  if (BallController* ball = FirstBall())
    if (DeathController* death = ball->deathController.Get()) death->ExplosionDeath();
}

void MenuController::ExitGame() {
  // A save waiting for its delayed write (tvOS) is written now.
  GameManager* gm = GameManager::instance.Get();
  if (gm && gm->gameSaveManager && gm->gameSaveManager->IsSequenceRunning("TVOSSaveDelay")) {
    // The delayed write is stopped first, since Flush does its work here. If Flush fails, the
    // error is logged and the game still quits.
    gm->gameSaveManager->StopSequence("TVOSSaveDelay");
    if (engine::FileResult r = engine::PreferenceStore::Instance().Flush(); !r)
      engine::Log::Info("Could not write the save before quitting: " + r.error);
  }
  engine().application().Quit();
}

void MenuController::OnSteamGreenLight() {
  engine().application().OpenURL(storePageAddress);
}

void MenuController::Pause() {
  if (pauseMenuBacking) pauseMenuBacking->SetActive(true);
  engine().time().SetTimeScale(0);
}

void MenuController::Resume() {
  if (pauseMenuBacking) pauseMenuBacking->SetActive(false);
  engine().time().SetTimeScale(1);
}

void MenuController::PauseToggle() {
  // Blocks resuming as well as pausing, which is why OnPauseMenu sets ableToPause to true.
  if (!ableToPause) return;
  if (engine().time().timeScale() == 1.0f) {
    Pause();
    if (MenuNavigationAddition* nav = navigation.Get()) nav->ClearLastSelected();
  } else {
    Resume();
  }
  // The same trigger is fired in both directions, so the animator has to tell opening from closing
  // by its current state.
  SetTrigger("Pause");
}

void MenuController::SkipToMenu(const std::string& menu) {
  // A fade of zero length goes straight to the named state, without waiting on a trigger.
  if (engine::Animator* a = _animator.Get()) a->CrossFade(menu, 0);
}

void MenuController::OnPauseMenu() {
  ableToPause = true;
  SetStartingObject(firstPauseMenuButton);
}

void MenuController::OnMainMenu() {
  ableToPause = false;
  SetStartingObject(firstMainMenuButton);
}

void MenuController::OnOptionsMenu() {
  ableToPause = false;
  SetStartingObject(firstOptionsMenuButton);
}

// Leaves ableToPause as the previous menu set it.
void MenuController::OnCreditsMenu() {
  SetStartingObject(firstCreditsMenuButton);
}

void MenuController::OnLevelsMenu() {
  // The level select chooses its own first widget (its first open level) as it is shown.
  ableToPause = false;
}

void MenuController::OnGamePlay() {
  ableToPause = true;
  // Drops the button the last menu had set, so the navigation has no starting widget during play.
  SetStartingObject(nullptr);
}

}  // namespace game
