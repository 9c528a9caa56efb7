// The menus: the pause toggle and its time-scale rule, the start-game sequence on a fresh
// and on a used save, the main-menu sequence, leaving a level, quitting and the store
// page, and the input reader's start button and the start point reaching the menus.
#include "game/ui/menu_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_file.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/level_stats.h"
#include "game/progress/save_store.h"
#include "game/progress/stats.h"
#include "game/ui/music_tracks.h"
#include "support/spawn_fixture.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

// A clip of a menu state: one real-time pass that calls `operation` as it begins.
std::string Clip(const std::string& name, const std::string& operation) {
  // The event sits at time 0, so the operation is called as the state is entered and not 0.1 s
  // later. Real time matters for the pause state, which is entered while the time scale is 0.
  return R"({"name": ")" + name + R"(", "length": 0.1, "realTime": true,
     "events": [{"time": 0, "component": "MenuController", "operation": ")" +
         operation + R"("}]})";
}

// The run's game manager object with the menus: main menu, pause menu, gameplay.
std::string MenuObject(const std::string& name = "GameManager") {
  // The name is also spliced into each path, so the object refers to its own children. With "Debug
  // GameManager" the fade image becomes "Debug GameManager/Fade"; a fixed prefix would break the
  // template copy.
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "GameManager", "FadeImg": ")" +
         name + R"(/Fade", "menuController": ")" + name + R"("},
      {"type": "MultiplayerController", "ballTemplates": ["testBall", "testBall2"]},
      {"type": "GameSaveManager"}, {"type": "Stats"}, {"type": "Settings"},
      {"type": "EventSystem"},
      {"type": "MenuNavigationAddition"},
      {"type": "AudioSource", "loop": true},
      {"type": "MenuController", "firstLevel": "G-1", "mainMenu": "Menu", "navigation": ")" +
         name + R"(",
       "firstMainMenuButton": ")" +
         name + R"(/Main/Start", "firstPauseMenuButton": ")" + name +
         R"(/Pause/Resume",
       "pauseMenuBacking": ")" +
         name + R"(/Pause", "musicSource": ")" + name + R"(",
       "menuClip": "menuMusic", "gameClip": "gameMusic", "storePageAddress": "https://example.org/gravball"},
      {"type": "Animator", "controller": {
        "clips": [)" +
         Clip("Main", "OnMainMenu") + "," + Clip("Play", "OnGamePlay") + "," + Clip("Paused", "OnPauseMenu") +
         R"(],
        "states": [
          {"name": "MainMenuAnimation", "clip": "Main"},
          {"name": "GamePlayAnimation", "clip": "Play", "transitions": [{"to": "PauseAnimation", "trigger": "Pause"}]},
          {"name": "PauseAnimation", "clip": "Paused", "transitions": [{"to": "GamePlayAnimation", "trigger": "Pause"}]}],
        "anyState": [{"to": "MainMenuAnimation", "trigger": "MainMenu"}, {"to": "GamePlayAnimation", "trigger": "GamePlay"}],
        "triggers": ["Pause", "GamePlay", "MainMenu"]}}],
    "children": [
      {"name": "Fade", "components": [{"type": "ScreenRectRenderer"}]},
      {"name": "Main", "children": [{"name": "Start"}]},
      {"name": "Pause", "active": false, "children": [{"name": "Resume"}]}]})";
}

// Runs the menus in a small world of one menu scene and four level scenes. The operations are
// called directly on the controller, and frames are then stepped to let the delayed loads and
// animator changes happen.
class MenuControllerTest : public ::testing::Test {
 protected:
  MenuControllerTest() {
    // Returning to the main menu loads this scene by name, which brings in a second copy of the
    // manager object. MainMenuRemovesTheFirstBallOnlyAndUnpauses checks that only one remains.
    EXPECT_TRUE(
        engine::RegisterSceneSource(f.engine, "Menu", gbtest::SceneFixture::Scene("[" + MenuObject() + "]")));
    f.AddTemplate("testGameManager", gbtest::SceneFixture::Template(MenuObject("Debug GameManager")));
    // The four scenes have the same contents, a board and a start point, so tests tell them apart
    // by the active scene's name alone.
    for (const char* level : {"G-1", "GreenOverWorld", "BlueOverWorld", "B-1"})
      EXPECT_TRUE(engine::RegisterSceneSource(
          f.engine, level,
          gbtest::SceneFixture::Scene("[" + gbtest::TestBoard() + "," + gbtest::TestStart(0, 0) + "]")));
    // Fixes the frame length the step counts rely on: 30 frames are 0.5 s and 60 frames are 1 s.
    f.dt = 1.0f / 60.0f;
  }
  // Loads the menu scene and runs its first frame.
  void StartOnMenu() {
    ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene("[" + MenuObject() + "]"), "Menu"));
    f.Step(1);
    ASSERT_TRUE(Menus());
  }
  // Looks the controller up afresh on each call and gives null while there is no manager, so a
  // test can assert on it before using it.
  MenuController* Menus() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->menuController.Get() : nullptr;
  }
  // Dereferences without a check, so a scene with a manager must have been loaded before.
  GameManager& Gm() { return *GameManager::instance; }
  std::string State() { return Menus()->_animator->currentState(); }
  std::string Scene() { return f.engine.scenes().activeScene().name; }
  float TimeScale() { return f.engine.time().timeScale(); }
  // Starts a game and runs the 1 s until the ball is in play.
  void StartGameAndPlay() {
    Menus()->StartGame();
    // Sixty frames make up the two waits of 0.5 s, and one more leaves a frame to spare.
    f.Step(61);
    ASSERT_EQ(State(), "GamePlayAnimation");
  }

  // Declared before the engine fixture, so the folder is there before the engine starts and goes
  // only after the engine has been destroyed.
  gbtest::TempDataFolder folder;
  gbtest::SpawnFixture f;
};

TEST_F(MenuControllerTest, MenuMusicAtCreationGameMusicFromTheStart) {
  StartOnMenu();
  engine::AudioSource* music = Menus()->musicSource.Get();
  ASSERT_TRUE(music);
  EXPECT_EQ(music->clip()->name(), MusicTracks::kMenuClip);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(State(), "MainMenuAnimation");
  Menus()->StartGame();
  EXPECT_EQ(music->clip()->name(), MusicTracks::kGameClip);
  EXPECT_TRUE(music->isPlaying());
  // Requests the start a second time while the first is still waiting. No frame has run in
  // between, so the 61 frames cover the first request as well.
  StartGameAndPlay();
  // No operation switches back: after the main menu the game music plays on.
  Menus()->MainMenu();
  // Covers the 30 frames before the menu is loaded, and some more for the animator to change
  // state.
  f.Step(40);
  EXPECT_EQ(State(), "MainMenuAnimation");
  EXPECT_EQ(music->clip()->name(), MusicTracks::kGameClip);
}

TEST_F(MenuControllerTest, TheGameMusicFollowsTheWorldOfEachScene) {
  MusicTracks::Register();
  StartOnMenu();
  engine::AudioSource* music = Menus()->musicSource.Get();
  ASSERT_TRUE(music);
  // The menu clip is still the current one here, so a scene of another world must leave it alone;
  // the world decides only once the game music plays.
  f.engine.scenes().LoadScene("BlueOverWorld");
  f.Step(2);
  EXPECT_EQ(music->clip()->name(), MusicTracks::kMenuClip) << "the menu music stays itself";
  Menus()->StartGame();
  f.Step(2);
  // The order matters, since all cases share one music source. "Menu" expects the clip that
  // "GreenOverWorld" left playing, and the last row shows that switching still works after a scene
  // without a world.
  const struct {
    const char* scene;
    std::string clip;
  } cases[] = {
      {"B-1", "gameMusic2"},
      {"BlueOverWorld", "gameMusic2"},
      {"GreenOverWorld", MusicTracks::kGameClip},
      {"Menu", MusicTracks::kGameClip},  // no world: what plays goes on
      {"BlueOverWorld", "gameMusic2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    f.engine.scenes().LoadScene(c.scene);
    f.Step(2);
    // Makes sure the load has gone through, as otherwise the clip check below would be about the
    // previous scene.
    ASSERT_EQ(Scene(), c.scene);
    EXPECT_EQ(music->clip()->name(), c.clip);
    EXPECT_TRUE(music->isPlaying());
  }
}

TEST_F(MenuControllerTest, StartOnAFreshSaveRecordsTheFirstLevelAndLoadsIt) {
  StartOnMenu();
  Menus()->StartGame();
  // The first steps ran at once, before the load.
  ASSERT_EQ(Gm().portalBreadCrumbs, (std::vector<std::string>{MenuController::kFirstLevelPortal}));
  EXPECT_EQ(Gm().stats->currentLevelMaxCollectables, 13);
  ASSERT_TRUE(Gm().stats->currentLevelStats);
  EXPECT_EQ(Gm().stats->currentLevelStats->id, "G-1");
  EXPECT_EQ(Gm().gameSaveManager->gameSave->lastOverWorld, std::optional<std::string>("GreenOverWorld"));
  // "GamePlay" fires 0.5 s after the request, the ball comes 0.5 s after that.
  f.Step(29);
  EXPECT_FALSE(Menus()->_animator->IsTriggerSet("GamePlay"));
  EXPECT_EQ(Scene(), "Menu");
  f.Step(1);
  // The trigger is set in frame 30 but not yet consumed, so the state changes one frame later, in
  // frame 31.
  EXPECT_TRUE(Menus()->_animator->IsTriggerSet("GamePlay"));
  EXPECT_EQ(Scene(), "G-1");
  f.Step(1);
  EXPECT_EQ(State(), "GamePlayAnimation");
  EXPECT_TRUE(Menus()->ableToPause);
  // Brings the total to 59 frames, one short of the full second. The ball must appear in the next
  // one.
  f.Step(28);
  EXPECT_TRUE(f.Players()->balls.empty());
  f.Step(1);
  ASSERT_EQ(f.Players()->balls.size(), 1u);
  // A second press while the start is under way would have found the hub: ignored.
  Menus()->StartGame();
  Menus()->StartGame();
  EXPECT_EQ(Gm().portalBreadCrumbs.size(), 1u);
}

TEST_F(MenuControllerTest, StartOnAUsedSaveLoadsItsHubAndChangesNothingElse) {
  {
    // Written before the menu scene is loaded, so that the save already names a hub when the game
    // starts.
    GameSave save;
    save.lastOverWorld = "GreenOverWorld";
    ASSERT_TRUE(SaveStore::Default().Save(save, "gameSave1"));
  }
  StartOnMenu();
  Menus()->StartGame();
  // These three stay at their empty values because the first-level steps belong to a fresh save
  // only.
  EXPECT_TRUE(Gm().portalBreadCrumbs.empty());
  EXPECT_EQ(Gm().stats->currentLevelStats, nullptr);
  EXPECT_EQ(Gm().stats->currentLevelMaxCollectables, 0);
  f.Step(30);
  EXPECT_EQ(Scene(), "GreenOverWorld");
}

// A save whose hub is no scene of the game (renamed, removed, edited by hand) starts as a
// save with no hub: the first level on a save without progress, the first hub on one
// with progress. Either way a level loads, the ball comes, and Escape pauses.
struct StaleHubCase {
  const char* hub;
  bool progress;
  const char* scene;
  size_t breadCrumbs;
};

class MenuStaleHubTest : public MenuControllerTest, public ::testing::WithParamInterface<StaleHubCase> {};

TEST_P(MenuStaleHubTest, StartsAsASaveWithNoHub) {
  const StaleHubCase& c = GetParam();
  {
    GameSave save;
    save.lastOverWorld = c.hub;
    if (c.progress) save.levelStats.Add("G-2", std::make_shared<LevelStats>("G-2"));
    ASSERT_TRUE(SaveStore::Default().Save(save, "gameSave1"));
  }
  StartOnMenu();
  std::vector<std::string> warnings;
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
  });
  Menus()->StartGame();
  engine::Log::RemoveSink(sink);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(c.hub), std::string::npos) << warnings[0];
  EXPECT_EQ(Gm().portalBreadCrumbs.size(), c.breadCrumbs);
  EXPECT_EQ(Gm().gameSaveManager->gameSave->lastOverWorld, std::optional<std::string>("GreenOverWorld"));
  f.Step(61 + gbtest::kRespawnFrames);
  EXPECT_EQ(Scene(), c.scene);
  BallController* ball = f.FirstBall();
  ASSERT_TRUE(ball);
  EXPECT_TRUE(ball->gameObject().activeSelf());
  f.engine.input()->Inject(engine::InputEvent::KeyDown(engine::Key::Escape));
  f.Step(1);
  f.engine.input()->Inject(engine::InputEvent::KeyUp(engine::Key::Escape));
  f.Step(1);
  EXPECT_EQ(TimeScale(), 0.0f) << "Escape pauses";
  EXPECT_EQ(State(), "PauseAnimation");
}

INSTANTIATE_TEST_SUITE_P(Saves, MenuStaleHubTest,
                         ::testing::Values(StaleHubCase{"NoSuchOverWorld", false, "G-1", 1},
                                           StaleHubCase{"NoSuchOverWorld", true, "GreenOverWorld", 0},
                                           // a file name is no scene name either
                                           StaleHubCase{"G-1.json", false, "G-1", 1}));

TEST_F(MenuControllerTest, ExitLevelWithAHubNotOnTheBuildListGoesToTheMainMenu) {
  StartOnMenu();
  StartGameAndPlay();
  Gm().gameSaveManager->gameSave->lastOverWorld = "NoSuchOverWorld";
  Menus()->ExitLevel();
  EXPECT_TRUE(f.Players()->balls.empty());
  f.Step(31);
  EXPECT_EQ(Scene(), "Menu");
  f.Step(1);
  EXPECT_EQ(State(), "MainMenuAnimation");
}

TEST_F(MenuControllerTest, PauseToggleTwiceAndFromAnyOtherTimeScale) {
  StartOnMenu();
  // On the main menu the pause button does nothing.
  Menus()->PauseToggle();
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(Menus()->_animator->IsTriggerSet("Pause"));
  StartGameAndPlay();
  engine::GameObject* backing = f.Find("GameManager/Pause");
  // Puts an entry in the list, so that finding it empty after the toggle proves the pause cleared
  // it.
  Menus()->navigation->lastSelectedObject.emplace_back(f.Find("GameManager/Main/Start"));

  Menus()->PauseToggle();
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_TRUE(backing->activeSelf());
  EXPECT_TRUE(Menus()->navigation->lastSelectedObject.empty());
  // The time scale and the backing changed within the call; the animator state and the starting
  // object need this frame, which runs at time scale 0.
  f.Step(1);
  EXPECT_EQ(State(), "PauseAnimation");
  EXPECT_EQ(Menus()->navigation->startingObject.Get(), f.Find("GameManager/Pause/Resume"));

  Menus()->PauseToggle();
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(backing->activeSelf());
  f.Step(1);
  EXPECT_EQ(State(), "GamePlayAnimation");
  EXPECT_EQ(Menus()->navigation->startingObject.Get(), nullptr);

  // Something else slowed the game down: the button counts that as paused and resumes.
  f.engine.time().SetTimeScale(0.5f);
  // Any scale other than 1 would do: from 0.5 the toggle goes to 1 and not to 0.
  Menus()->PauseToggle();
  EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(MenuControllerTest, StartButtonOfTheBallTogglesThePauseEvenWhilePaused) {
  StartOnMenu();
  StartGameAndPlay();
  f.Step(gbtest::kRespawnFrames);  // the ball is shown
  // Gives the press and the release a frame each, so that the second Escape counts as a new press.
  auto press = [&](engine::Key k) {
    f.engine.input()->Inject(engine::InputEvent::KeyDown(k));
    f.Step(1);
    f.engine.input()->Inject(engine::InputEvent::KeyUp(k));
    f.Step(1);
  };
  press(engine::Key::Escape);
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_EQ(State(), "PauseAnimation");
  press(engine::Key::Escape);
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(State(), "GamePlayAnimation");
}

TEST_F(MenuControllerTest, MainMenuRemovesTheFirstBallOnlyAndUnpauses) {
  StartOnMenu();
  StartGameAndPlay();
  ASSERT_TRUE(f.Players()->AddDebugBall());
  // Keeps the pointer because the list moves up: once the first ball is removed, this one is found
  // at index 0.
  BallController* second = f.Players()->balls[1].Get();
  Menus()->PauseToggle();
  f.Step(1);
  // Called while paused, so it has to restore the time scale and hide the backing as well as leave
  // the level.
  Menus()->MainMenu();
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(f.Find("GameManager/Pause")->activeSelf());
  EXPECT_FALSE(Menus()->ableToPause);
  ASSERT_EQ(f.Players()->balls.size(), 1u);
  EXPECT_EQ(f.Players()->balls[0].Get(), second);
  f.Step(29);
  EXPECT_NE(State(), "MainMenuAnimation");
  // Frame 30 fires the trigger and frame 31 enters the state, the same timing as when a game
  // starts.
  f.Step(2);
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_EQ(State(), "MainMenuAnimation");
  // The menu scene's own copy of the game manager object went: one run, one manager.
  EXPECT_EQ(&Gm().gameObject(), f.Find("GameManager"));
  EXPECT_EQ(f.Count("GameManager"), 1);
}

TEST_F(MenuControllerTest, ExitLevelGoesToTheHubOrWithoutOneToTheMainMenu) {
  StartOnMenu();
  StartGameAndPlay();
  BallController* ball = f.FirstBall();
  ASSERT_TRUE(ball);
  // With a hub to go to, the ball is only switched off and comes back there. Without one, as
  // further down, it is taken out of the list at once.
  Menus()->ExitLevel();
  EXPECT_FALSE(ball->gameObject().activeSelf());
  f.Step(31);
  EXPECT_EQ(Scene(), "GreenOverWorld");
  f.Step(15);
  EXPECT_TRUE(ball->gameObject().activeSelf()) << "respawned in the hub";

  // The save was deleted meanwhile: no hub to go to.
  Gm().gameSaveManager->gameSave->lastOverWorld.reset();
  Menus()->ExitLevel();
  EXPECT_TRUE(f.Players()->balls.empty());
  f.Step(31);
  EXPECT_EQ(Scene(), "Menu");
}

TEST_F(MenuControllerTest, ResetKillsTheFirstBallAndNothingWithoutOne) {
  StartOnMenu();
  Menus()->Reset();  // no ball: nothing
  StartGameAndPlay();
  // Gives the new ball time to become active, which the assertion below requires before the reset.
  f.Step(15);
  BallController* ball = f.FirstBall();
  ASSERT_TRUE(ball->gameObject().activeSelf());
  Menus()->Reset();
  EXPECT_FALSE(ball->gameObject().activeSelf());
  // The explosion tells a kill from a ball that was merely switched off.
  EXPECT_EQ(f.Count("testExplosion"), 1);
}

TEST_F(MenuControllerTest, QuitAndStorePage) {
  StartOnMenu();
  // Checked first, so that the flag at the end can only have come from the calls in between.
  EXPECT_FALSE(f.engine.application().quitRequested());
  Menus()->OnSteamGreenLight();
  EXPECT_EQ(f.engine.application().lastOpenedURL(), "https://example.org/gravball");
  Menus()->ExitGame();
  EXPECT_TRUE(f.engine.application().quitRequested());
}

// Opens a level with no menu scene before it. The menus must be in the gameplay state after a
// single frame, without the 0.5 s wait of a normal start.
TEST_F(MenuControllerTest, ALevelOpenedOnItsOwnJumpsTheMenusToGameplay) {
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("G-1"));
  f.Step(1);
  ASSERT_TRUE(Menus());
  EXPECT_EQ(State(), "GamePlayAnimation");
  EXPECT_TRUE(Menus()->ableToPause);
  f.Step(15);
  EXPECT_EQ(f.Players()->balls.size(), 1u);
}

}  // namespace
}  // namespace game
