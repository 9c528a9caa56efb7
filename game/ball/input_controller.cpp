/*
 * Turns the player's actions into ball operations once per frame: steering first, then spending a
 * modifier, then restart. Update and SpendNext share modifierIndex, and bufferedPressAge carries a
 * press made in the air from one frame to the next. Start finds the ball and makes sure there is
 * an action set before Update needs them.
 */
#include "game/ball/input_controller.h"

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "game/ball/ball_controller.h"
#include "game/ball/ball_feedback.h"
#include "game/core/board_manager.h"
#include "game/core/game_manager.h"
#include "game/level/death_controller.h"
#include "game/progress/settings.h"
#include "game/ui/gui_controller.h"
#include "game/ui/menu_controller.h"

namespace game {

void InputController::DeclareFields(engine::FieldList<InputController>& f) {
  f.Field("minSwipeDistY", &InputController::minSwipeDistY)
      .Field("minSwipeDistX", &InputController::minSwipeDistX)
      .Field("minTouchDist", &InputController::minTouchDist);
}

void InputController::Reset() {
  modifierIndex = 0;
  bufferedPressAge = -1;
}

bool InputController::HorizontalRemoteOrientation() const {
  return Settings::CurrentHorizontalRemoteOrientation();
}

void InputController::Start() {
  modifierIndex = 0;
  ballController = GetComponent<BallController>();
  if (!ballActions) ballActions = BallActions::CreateWithDebugBindings();
}

void InputController::Update() {
  if (!ballActions) return;
  // Read before the time scale check, because the same button has to work while the game is
  // paused.
  if (ballActions->Start->WasPressed()) {
    engine::Log::Info("ballActions.Start.WasPressed");
    if (GameManager* gm = GameManager::instance.Get())
      if (MenuController* menus = gm->menuController.Get()) menus->PauseToggle();
  }
  if (engine().time().timeScale() == 0) return;
  BallController* ball = ballController.Get();
  if (!ball) return;

  engine::Vec2 v = ballActions->Move->value();
  if (HorizontalRemoteOrientation()) v = TurnForSidewaysRemote(v);
  // Compares squared lengths, so an input shorter than 1e-5 counts as no input and brakes.
  if ((v - engine::Vec2{}).SqrLength() >= 1e-10f)
    ball->Move(v);
  else
    ball->Stop();

  // A press on the ground spends the next modifier; one in the air is kept for the ball's
  // jumpBufferTime and spent on the first frame within it that finds the ball grounded.
  // The small margin lets a press exactly that long before the landing count, whatever
  // the rounding of the frame times.
  constexpr float kBufferMargin = 1e-4f;
  BallFeedback* feedback = GetComponent<BallFeedback>();
  if (ballActions->Action->WasPressed()) {
    // A new press replaces a kept one, so two presses in the air spend at most one modifier on
    // landing.
    bufferedPressAge = -1;
    if (ball->GetIsOnGround())
      SpendNext(*ball);
    else if (ball->jumpBufferTime > 0)
      bufferedPressAge = 0;
    else if (feedback && BoardManager::instance.Get())
      feedback->OnNotNow();
  } else if (bufferedPressAge >= 0) {
    // The press frame leaves the age at 0 and counting starts a frame later: with jumpBufferTime
    // 0.1 and frames of 0.04 s, ages 0.04 and 0.08 can still spend, while 0.12 expires even if the
    // ball has just landed.
    bufferedPressAge += engine().time().deltaTime();
    if (bufferedPressAge > ball->jumpBufferTime + kBufferMargin) {
      bufferedPressAge = -1;
      if (feedback && BoardManager::instance.Get()) feedback->OnNotNow();
    } else if (ball->GetIsOnGround()) {
      bufferedPressAge = -1;
      SpendNext(*ball);
    }
  }

  if (ballActions->Restart->WasPressed()) {
    if (DeathController* death = ball->deathController.Get()) death->ExplosionDeath();
  }
}

void InputController::SpendNext(BallController& ball) {
  BoardManager* board = BoardManager::instance.Get();
  if (!board) return;
  // The list's size is read on every press, so after the list ran out a pickup appended later can
  // still be spent.
  if (modifierIndex >= 0 && modifierIndex < static_cast<int32_t>(board->modifierList.size())) {
    ball.RunModifier(board->GetModifierAtIndex(modifierIndex), true);
    ++modifierIndex;
    if (GUIController* hud = GUIController::instance.Get()) hud->SetModifierPosition(modifierIndex);
  } else if (BallFeedback* feedback = GetComponent<BallFeedback>()) {
    feedback->OnNothingLeft();
  }
}

}  // namespace game
