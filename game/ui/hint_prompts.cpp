#include "game/ui/hint_prompts.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/ball/ball_controller.h"
#include "game/ball/input_controller.h"
#include "game/core/board_manager.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/level/end_controller.h"
#include "game/level/level_settings.h"

namespace game {

namespace {

// A prompt stays this far inside the room's view (x ±12.4, y ±7 at 16:9).
constexpr float kViewHalfWidth = 10.5f;
constexpr float kViewHalfHeight = 5.2f;

bool IsSideways(engine::Vec2 gravity) {
  return std::fabs(gravity.x) > std::fabs(gravity.y);
}

BallController* FirstBallInPlay() {
  const GameManager* gm = GameManager::instance.Get();
  const MultiplayerController* players = gm ? gm->multiplayerController.Get() : nullptr;
  return players && !players->balls.empty() ? players->balls.front().Get() : nullptr;
}

}  // namespace

void HintPrompts::DeclareFields(engine::FieldList<HintPrompts>& f) {
  f.Field("sidewaysPrompt", &HintPrompts::sidewaysPrompt)
      .Field("restartPrompt", &HintPrompts::restartPrompt)
      .Field("sidewaysTime", &HintPrompts::sidewaysTime)
      .Limits(0, 60)
      .Field("restTime", &HintPrompts::restTime)
      .Limits(0, 60)
      .Field("restSpeed", &HintPrompts::restSpeed)
      .Limits(0, 100)
      .Field("endDistance", &HintPrompts::endDistance)
      .Limits(0, 100);
}

void HintPrompts::Awake() {
  engine().scenes().sceneLoaded.Subscribe(this, [this](const engine::SceneInfo&) { OnSceneLoaded(); });
}

void HintPrompts::OnSceneLoaded() {
  sidewaysSeen_ = false;
  sidewaysAge_ = 0;
  restFor_ = 0;
}

engine::Vec3 HintPrompts::SidewaysPlace(const BallController& ball) const {
  // Beside the ball on the side away from its gravity (the word reaches about 2.4 units
  // right of the prompt, the keys 1.7 left of it), and a little below.
  const engine::Vec2 away = ball.gravityVector.x > 0 ? engine::Vec2{-3.9f, -0.9f} : engine::Vec2{2.5f, -0.9f};
  const engine::Vec2 at = ball.transform().position().xy() + away;
  return {std::clamp(at.x, -kViewHalfWidth, kViewHalfWidth),
          std::clamp(at.y, -kViewHalfHeight, kViewHalfHeight), 0};
}

engine::GameObject* HintPrompts::Show(const engine::TemplateRef& prompt, engine::Vec2 at) {
  if (!prompt) return nullptr;
  at.x = std::clamp(at.x, -kViewHalfWidth, kViewHalfWidth);
  at.y = std::clamp(at.y, -kViewHalfHeight, kViewHalfHeight);
  return engine::Instantiate(engine(), prompt, {at.x, at.y, 0});
}

void HintPrompts::Update() {
  const float dt = engine().time().deltaTime();
  // The sideways prompt goes after its time, whatever the ball does meanwhile.
  if (engine::GameObject* shown = sideways_.Get()) {
    sidewaysAge_ += dt;
    if (sidewaysAge_ >= sidewaysTime) engine().Destroy(shown);
  }
  BallController* ball = FirstBallInPlay();
  if (!ball || !ball->gameObject().activeInHierarchy()) {
    restFor_ = 0;
    return;
  }
  // ... and as soon as gravity no longer points sideways (turned back, or a death that
  // starts the ball again under the level's own gravity): up and down roll it no more.
  if (engine::GameObject* shown = sideways_.Get(); shown && !IsSideways(ball->gravityVector))
    engine().Destroy(shown);
  UpdateSideways(*ball);
  // The sideways prompt keeps beside the ball while it shows.
  if (engine::GameObject* shown = sideways_.Get()) shown->transform().SetPosition(SidewaysPlace(*ball));
  UpdateRestart(*ball, dt);
}

void HintPrompts::UpdateSideways(BallController& ball) {
  if (sidewaysSeen_ || !IsSideways(ball.gravityVector)) return;
  sidewaysSeen_ = true;
  sidewaysAge_ = 0;
  sideways_ = Show(sidewaysPrompt, SidewaysPlace(ball).xy());
}

void HintPrompts::UpdateRestart(BallController& ball, float dt) {
  const engine::Vec2 at = ball.transform().position().xy();
  const engine::Rigidbody2D* body = ball._body.Get();
  const bool still = body && body->velocity().Length() < restSpeed;
  if (engine::GameObject* shown = restart_.Get()) {
    // Gone once the ball moves on (a push, a death and its new start).
    if (!still && body && body->velocity().Length() > restSpeed * 5) engine().Destroy(shown);
    return;
  }
  const BoardManager* board = BoardManager::instance.Get();
  const InputController* input = ball.inputController.Get();
  const LevelSettings* level = engine().FindComponent<LevelSettings>();
  bool stuck = still && board && input && !board->modifierList.empty() &&
               input->modifierIndex >= static_cast<int32_t>(board->modifierList.size()) && level &&
               !level->isOverworld;
  if (stuck)
    for (const EndController* end : engine().FindComponents<EndController>())
      if (engine::Vec2::Distance(end->transform().position().xy(), at) < endDistance) stuck = false;
  restFor_ = stuck ? restFor_ + dt : 0;
  if (restFor_ < restTime) return;
  restFor_ = 0;
  restart_ = Show(restartPrompt, at + (-ball.gravityVector.Normalized()) * 1.6f + engine::Vec2{0.3f, 0});
}

}  // namespace game
