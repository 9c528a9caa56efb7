/*
 * Puts balls into play at a level's start point. AddBall and the player list both use
 * AddBallSequence, which waits, plays the spawn effect, moves the ball, informs the game manager
 * and HUD, and then shows the ball. `nextSpawnPosition` is shared by these steps and returns to
 * `spawnPosition` at the end. If the run has no game manager, Awake also creates one and schedules
 * a debug ball.
 */
#include "game/core/start_controller.h"

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/effects/perlin_shake.h"
#include "game/ui/gui_controller.h"
#include "game/ui/menu_controller.h"

namespace game {

namespace {

// Game seconds between handing a ball over and showing it at the spawn.
constexpr float kRespawnDelay = 0.2f;

}  // namespace

engine::Singleton<StartController> StartController::instance;

void StartController::DeclareFields(engine::FieldList<StartController>& f) {
  f.Field("spawnIn", &StartController::spawnIn)
      .Field("debugGameManagerTemplate", &StartController::debugGameManagerTemplate);
}

void StartController::Awake() {
  spawnPosition = transform().position();
  nextSpawnPosition = spawnPosition;
  // Registered before the debug ball is scheduled, since the player list finds the start point
  // through `instance`.
  instance.TakeNewest(this);
  if (!GameManager::instance) {
    // Opened on its own: the copy's game manager becomes the run's while it is created.
    engine::GameObject* copy = engine::Instantiate(engine(), debugGameManagerTemplate);
    MultiplayerController* players = copy ? copy->GetComponent<MultiplayerController>() : nullptr;
    if (players)
      StartSequence(AddDebugBall(engine::Ref<MultiplayerController>(players)));
    else
      engine::Log::Info(
          "StartController: the debug game manager has no MultiplayerController; no ball is added");
    if (GameManager* gm = GameManager::instance.Get())
      if (MenuController* menus = gm->menuController.Get()) menus->SkipToMenu("GamePlayAnimation");
  }
  if (engine::SpriteRenderer* marker = GetComponent<engine::SpriteRenderer>()) marker->SetEnabled(false);
}

void StartController::AddBall(engine::Transform& ball) {
  StartSequence(AddBallSequence(engine::Ref<engine::GameObject>(&ball.gameObject())));
}

engine::Sequence StartController::AddBallSequence(engine::Ref<engine::GameObject> ball) {
  co_await engine::WaitSeconds{kRespawnDelay};
  SpawnIn();
  if (engine::GameObject* b = ball.Get()) {
    const engine::Vec3 at = b->transform().position();
    // Only x and y change: a ball at (3, 4, -1) with the next spawn at (10, 2, 0) lands at (10, 2,
    // -1).
    b->transform().SetPosition(engine::Vec3{nextSpawnPosition.x, nextSpawnPosition.y, at.z});
  }
  if (GameManager* gm = GameManager::instance.Get()) gm->OnResetSegment();
  if (GUIController* hud = GUIController::instance.Get()) hud->SetModifierPosition(0);
  // The ball is activated after the move so that it never appears at its old place. The reference
  // is resolved again because the calls in between may have destroyed it.
  if (engine::GameObject* b = ball.Get()) b->SetActive(true);
  // This must come last, as both SpawnIn and the move read the position.
  nextSpawnPosition = spawnPosition;
}

void StartController::SpawnIn() {
  if (PerlinShake* shake = PerlinShake::instance.Get()) shake->PlayShake(0.2f, 15, 0.15f);
  if (spawnIn) engine::Instantiate(engine(), spawnIn, nextSpawnPosition, 0);
}

engine::Sequence StartController::AddDebugBall(engine::Ref<MultiplayerController> controller) {
  co_await engine::NextFrame{};
  if (MultiplayerController* players = controller.Get()) players->AddDebugBall();
}

}  // namespace game
