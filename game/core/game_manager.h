// The game manager: the one component that lives for the whole run. It loads scenes
// behind a full-screen fade, owns the four game-wide events, keeps the portal
// breadcrumbs and the kind of input device used last, and gives the gravity-change
// sound a random pitch.
//
// The first one created becomes `instance`, is kept across scene loads and stays until
// the application ends. A game manager object that a later scene brings along destroys
// itself, with every component and child on it, while it is being created; its other
// components are created with it but are gone at the end of that frame.
//
// Its scene object also carries the save manager (GameSaveManager, looked up at
// creation) and an audio source (looked up before the first frame). FadeImg is a
// ScreenRectRenderer that covers the whole frame; give it a sortingOrder above everything
// else so that it is drawn last.
//
// Fades run on scaled game time: each one takes 0.5 s and stands still while the game is
// paused (time scale 0).
//
// Main thread only. The operations may be called from any component callback; the load
// asks for the scene at the end of the frame in which its wait ends.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/screen_rect_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/singleton.h"
#include "engine/time/sequence.h"
#include "game/core/controller_type.h"
#include "game/core/handler.h"

namespace game {

class GameSaveManager;
class MenuController;
class MultiplayerController;
class SFXManager;
class Stats;

class GameManager : public engine::Component {
 public:
  // Authored: FadeImg, score, totalTime, menuController, sfxManager, debugObject.
  static void DeclareFields(engine::FieldList<GameManager>& f);

  // The run's game manager; empty until the first one is created.
  static engine::Singleton<GameManager> instance;

  // The full-screen rectangle whose colour the fades set (authored; must be present).
  engine::Ref<engine::ScreenRectRenderer> FadeImg;
  int score = 0;              // carried; nothing reads it
  float totalTime = 0;        // carried; nothing reads it
  float fadeTime = 0;         // progress of the running fade: 0 up to 1 or a little over
  bool sceneStarting = true;  // carried; nothing reads it
  bool fadeToBlack = false;   // a fade from clear to black is running
  bool fadeToClear = false;   // a fade from black to clear is running
  // The audio source on the same object, looked up before the first frame; may be empty.
  engine::Ref<engine::AudioSource> audioSource;
  // The player list on the same object, looked up at creation; may be empty.
  engine::Ref<MultiplayerController> multiplayerController;
  // The level statistics on the same object, looked up at creation; may be empty.
  engine::Ref<Stats> stats;
  // The menus (authored); the pause button and a level opened on its own reach them here.
  engine::Ref<MenuController> menuController;

  Handler OnBallDeathHandler;
  Handler OnSegmentEndHandler;
  Handler OnLevelEndHandler;
  Handler OnLevelBeginHandler;

  // Kind of the input device used last; written by the player list.
  ControllerType controllerTypeUsed = ControllerType::XBOX360;
  // The gravity-change sound player (authored).
  engine::Ref<SFXManager> sfxManager;
  // The save manager on the same object, looked up at creation; may be empty.
  engine::Ref<GameSaveManager> gameSaveManager;
  // Unique ids of the level-begin portals passed through, oldest first. Never saved.
  std::vector<std::string> portalBreadCrumbs;
  engine::Ref<engine::GameObject> debugObject;  // authored; nothing reads it

  // Starts LoadLevelAfterDelay(level) on this game manager.
  void LoadLevel(std::string level);
  // The load sequence: fade to black, wait 0.5 s of game time, log "Loading level: "
  // and the name, ask for the scene `level` (replacing the loaded one), fade to clear.
  engine::Sequence LoadLevelAfterDelay(std::string level);
  // Saves (when there is a save manager), appends `portalId` to the breadcrumbs, then
  // raises OnLevelBeginHandler.
  void OnBeginLevel(std::string portalId);
  // Raise OnSegmentEndHandler / OnLevelEndHandler; the id is not used.
  void OnEndSegment(const std::string& portalId);
  void OnEndLevel(const std::string& portalId);
  // Logs "You died", then raises OnBallDeathHandler.
  void OnResetSegment();
  // Gives the audio source, if any, a random pitch in [0.9, 1.1].
  void ChangeGravity();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // After every scene load: the player list resets every ball for the new scene; neither
  // the scene nor the load mode is used.
  void OnSceneLoaded(const engine::SceneInfo& scene);
  // One frame of the fades, `dt` game seconds.
  void Fade(float dt);
  void SetFadeAlpha(float alpha);
};

// The run's statistics (its game manager's), or null when there is no game manager.
Stats* RunStats();

}  // namespace game
