/*
 * Keeps run-wide state alive across scene loads, fades the screen around each load and passes
 * level events on to listeners. Awake settles which copy survives and looks up its companions;
 * Update advances whichever fade LoadLevelAfterDelay has switched on through the two flags. Both
 * fades share fadeTime, which each one sets back to 0 when it ends.
 */
#include "game/core/game_manager.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "game/core/multiplayer_controller.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/sfx_manager.h"
#include "game/progress/stats.h"
#include "game/ui/menu_controller.h"

namespace game {

engine::Singleton<GameManager> GameManager::instance;

void GameManager::DeclareFields(engine::FieldList<GameManager>& f) {
  f.Field("FadeImg", &GameManager::FadeImg)
      .Field("score", &GameManager::score)
      .Field("totalTime", &GameManager::totalTime)
      .Field("menuController", &GameManager::menuController)
      .Field("sfxManager", &GameManager::sfxManager)
      .Field("debugObject", &GameManager::debugObject);
}

void GameManager::Awake() {
  // A scene that brings its own copy while the run's game manager lives: the copy goes,
  // with everything on its object.
  if (!instance.KeepFirstOrDestroy(this)) return;
  // Keeping the application running while it is in the background goes here once the
  // engine's application layer offers it; the frame loop does not stop on focus loss.
  engine().DontDestroyOnLoad(&gameObject());
  portalBreadCrumbs.clear();
  multiplayerController = engine::Ref<MultiplayerController>(GetComponent<MultiplayerController>());
  gameSaveManager = engine::Ref<GameSaveManager>(GetComponent<GameSaveManager>());
  stats = engine::Ref<Stats>(GetComponent<Stats>());
  // Reached only by the surviving copy, so a discarded one never subscribes to scene loads.
  engine().scenes().sceneLoaded.Subscribe(this, [this](const engine::SceneInfo& s) { OnSceneLoaded(s); });
}

void GameManager::Start() {
  audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
}

void GameManager::Update() {
  Fade(engine().time().deltaTime());
}

void GameManager::Fade(float dt) {
  if (fadeToBlack) {
    fadeTime += 2 * dt;
    SetFadeAlpha(std::clamp(fadeTime, 0.0f, 1.0f));
    if (fadeTime >= 1) {
      fadeToBlack = false;
      fadeTime = 0;
    }
  }
  if (fadeToClear) {
    fadeTime += 2 * dt;
    SetFadeAlpha(1 - std::clamp(fadeTime, 0.0f, 1.0f));
    if (fadeTime >= 1) {
      fadeToClear = false;
      fadeTime = 0;
    }
  }
}

void GameManager::SetFadeAlpha(float alpha) {
  // Without the image the fade still runs its course, unseen.
  if (engine::ScreenRectRenderer* img = FadeImg.Get()) img->color = engine::Color{0, 0, 0, alpha};
}

void GameManager::LoadLevel(std::string level) {
  StartSequence(LoadLevelAfterDelay(std::move(level)));
}

engine::Sequence GameManager::LoadLevelAfterDelay(std::string level) {
  fadeToBlack = true;
  // Has to match the fade's length, 1 / 2 = 0.5 s in Fade; a shorter wait would ask for the scene
  // before the screen is black.
  co_await engine::WaitSeconds{0.5f};
  engine::Log::Info("Loading level: " + level);
  engine().scenes().LoadScene(level);
  fadeToClear = true;
}

void GameManager::OnBeginLevel(std::string portalId) {
  // The save comes before the breadcrumb is added, and the event last, so listeners already find
  // this portal at the end of portalBreadCrumbs.
  if (GameSaveManager* save = gameSaveManager.Get()) save->Save();
  portalBreadCrumbs.push_back(std::move(portalId));
  OnLevelBeginHandler.Raise();
}

void GameManager::OnEndSegment(const std::string&) {
  OnSegmentEndHandler.Raise();
}

void GameManager::OnEndLevel(const std::string&) {
  OnLevelEndHandler.Raise();
}

void GameManager::OnResetSegment() {
  engine::Log::Info("You died");
  OnBallDeathHandler.Raise();
}

void GameManager::ChangeGravity() {
  if (engine::AudioSource* source = audioSource.Get()) source->SetPitch(engine().random().Range(0.9f, 1.1f));
}

void GameManager::OnSceneLoaded(const engine::SceneInfo&) {
  if (MultiplayerController* players = multiplayerController.Get()) players->Reset();
}

// Null as well when the game manager has no Stats on its object, so callers need to check the
// result.
Stats* RunStats() {
  GameManager* gm = GameManager::instance.Get();
  return gm ? gm->stats.Get() : nullptr;
}

}  // namespace game
