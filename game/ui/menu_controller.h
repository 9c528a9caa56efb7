// The menus: reacts to the menus' buttons and to the players' pause button. Starts a game
// from the save, returns to the main menu, leaves a level, restarts the segment, quits,
// opens the store page, pauses and resumes by the time scale, and switches the music from
// the menu track to the game track.
//
// The menus are one state machine (engine::Animator) on the same object, fetched at
// creation, with the triggers "Pause" (gameplay <-> pause menu), "GamePlay" and
// "MainMenu" and a gameplay state named "GamePlayAnimation"; the states' clips call
// OnMainMenu, OnOptionsMenu, OnCreditsMenu, OnPauseMenu and OnGamePlay as each menu comes
// on screen; "Levels" opens the level select from the main menu (state LevelsAnimation). It sits on the
// persistent game manager object (the game manager's `menuController`), so its start-game and main-menu
// sequences run on across the scene loads they ask for. At creation it plays the menu music.
//
// Pausing sets the time scale to 0 and shows `pauseMenuBacking`; PauseToggle resumes from
// any time scale other than exactly 1, and does nothing while `ableToPause` is false (on
// the main and options menus, and until gameplay or the pause menu has been entered).
//
// When the window loses its focus during a level (not a hub) while the game runs, it
// opens the pause menu as the pause button would, unless the pauseOnFocusLoss setting is
// off; the level time then stands still until the player resumes. The program itself
// keeps running in the background.
//
// Timed sequences wait on game time. Main thread only; the operations are bound to the
// menus' buttons and animation events, and PauseToggle is called by the input reader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/time/sequence.h"
#include "game/ui/menu_navigation_addition.h"

namespace game {

class GameSave;

class MenuController : public engine::Component {
 public:
  // Authored: firstLevel, mainMenu, navigation, the four first buttons, pauseMenuBacking,
  // musicSource, menuClip, gameClip, storePageAddress. Operations: every public one.
  static void DeclareFields(engine::FieldList<MenuController>& f);

  // The portal id of the first level's entrance, recorded when a fresh save starts.
  static constexpr const char* kFirstLevelPortal = "446957fb-5104-44c1-9d17-cb2648ee6fd0";
  static constexpr const char* kFirstLevelId = "G-1";
  static constexpr int kFirstLevelCollectables = 13;
  static constexpr const char* kFirstOverWorld = "GreenOverWorld";

  std::string firstLevel;  // scene loaded when a game starts on a save with no hub yet
  std::string mainMenu;    // scene of the main menu
  engine::Ref<MenuNavigationAddition> navigation;
  engine::Ref<engine::GameObject> firstPauseMenuButton;
  engine::Ref<engine::GameObject> firstMainMenuButton;
  engine::Ref<engine::GameObject> firstOptionsMenuButton;
  engine::Ref<engine::GameObject> firstCreditsMenuButton;
  engine::Ref<engine::GameObject> pauseMenuBacking;  // active exactly while paused
  engine::Ref<engine::AudioSource> musicSource;
  std::shared_ptr<const engine::AudioClip> menuClip;
  std::shared_ptr<const engine::AudioClip> gameClip;
  // The store page OnSteamGreenLight opens (an http or https address).
  std::string storePageAddress;
  // The practice room the main menu's Practice opens (a scene of the build list).
  std::string practiceScene;
  engine::Ref<engine::Animator> _animator;  // the menu state machine, fetched at creation
  bool ableToPause = false;

  // The start-game sequence, then the game music. While a start is already under way a
  // second press is ignored (it would find the hub the first one recorded and load that).
  // A save whose hub is not on the build list (a scene since renamed or removed, or a
  // hand-edited file) counts as a save with no hub, after a warning line: with no level
  // statistics it starts the first level as a fresh save does, with some it loads the
  // first hub. So Start never waits on a load that cannot happen.
  void StartGame();
  // Opens the practice room (practiceScene) as StartGame opens a level: load, the
  // gameplay state half a second later, the ball after another half; the save, the
  // statistics and the breadcrumbs are left alone. Ignored while a start is under way.
  void StartPractice();
  // A level started from the level select, as its hub entrance would start it: the save's
  // hub becomes the level's (its end leads there, to the entrance `entrancePortal`), the
  // statistics start the level, a ball is made out of sight, and the level's first scene
  // is loaded; its arrival shows the ball. Ignored while a start is under way.
  struct LevelStart {
    std::string id;              // the level's statistics key, "G-1"
    std::string hub;             // the hub scene its entrance stands in
    std::string firstScene;      // the scene its entrance's portal loads
    std::string entrancePortal;  // the UniqueId of that portal: where the ball comes back
    int maxCollectables = 0;
  };
  void PlayLevel(const LevelStart& level);
  engine::Sequence PlayLevelSequence(LevelStart level);
  // The menus give way to the game: the gameplay state and the game music.
  void ShowGamePlay();
  // The main-menu sequence, ending in the level select instead of the main menu.
  void BackToLevels();
  bool _backToLevels = false;
  // Hides the pause backing, removes the first ball, ends the level under way in the
  // statistics (its clock stops, the HUD shows the global count), time scale 1, then the
  // main-menu sequence.
  void MainMenu();
  // Deactivates the first ball and loads the save's last hub. With no hub in the save
  // (it was deleted meanwhile), or one not on the build list, or in the practice room
  // opened from the main menu, it goes to the main menu instead.
  void ExitLevel();
  bool _inPractice = false;  // the practice room was opened and not left since
  // A scene the player asked to open in the level editor (the level select's Edit); the
  // window's frame loop takes it, closes the game's window and opens the editor's.
  std::string editorRequest;
  // The first ball dies in an explosion; nothing without a ball.
  void Reset();
  // Flushes a save that waits for its delayed write, then quits.
  void ExitGame();
  // Opens storePageAddress in the browser (headless: logs it).
  void OnSteamGreenLight();
  void Pause();
  void Resume();
  void PauseToggle();
  // Jumps the state machine to the state `menu` at once.
  void SkipToMenu(const std::string& menu);
  void OnPauseMenu();
  void OnMainMenu();
  void OnOptionsMenu();
  void OnCreditsMenu();
  void OnLevelsMenu();
  void OnGamePlay();
  // The focus-loss pause (see above), run every frame.
  void PauseOnFocusLoss();
  // A pad unplugged while the game runs (a level or a hub) opens the pause menu, so that
  // the ball does not roll on while the player reaches for the cable. Run every frame.
  void PauseOnPadLoss();
  std::vector<int32_t> _padsAttached;  // the pads' ids at the last frame
  // While the game music plays, a scene of another world switches it to that world's
  // loop (MusicTracks: each world has its own key and tempo). Run every frame.
  void FollowWorldMusic();
  std::string _musicScene;  // the scene FollowWorldMusic last looked at
  // The sequences behind StartGame and MainMenu.
  engine::Sequence StartGameSequence();
  engine::Sequence PlaySceneSequence(std::string scene);
  engine::Sequence MainMenuSequence();

 protected:
  void Awake() override;
  void Update() override;

 private:
  // True, after a warning line, when the save names a hub that is not on the build list.
  bool HasStaleHub(const GameSave* save);
  void SetStartingObject(const engine::Ref<engine::GameObject>& object);
  void SetTrigger(const char* trigger);
};

}  // namespace game
