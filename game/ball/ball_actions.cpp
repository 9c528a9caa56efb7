/*
 * Builds a ball's action set in two steps: a constructor runs CreateActions to make the unbound
 * actions, then one of three factories attaches default bindings through the stored pointers. The
 * factories bind the four directions and leave Move alone, because it is composed from them. Each
 * factory returns a separately allocated set owned by the caller.
 */
#include "game/ball/ball_actions.h"

namespace game {

using engine::Key;
using engine::PadControl;

BallActions::BallActions() {
  CreateActions();
}

// Differs from the default constructor only in which input the base class receives.
BallActions::BallActions(engine::Input* input) : engine::PlayerActionSet(input) {
  CreateActions();
}

// Runs from the constructor bodies, after the base and the null member initialisers, so the
// pointers set here are not overwritten.
void BallActions::CreateActions() {
  Action = &CreatePlayerAction("Action");
  Restart = &CreatePlayerAction("Restart");
  Start = &CreatePlayerAction("Start");
  Left = &CreatePlayerAction("Move Left");
  Right = &CreatePlayerAction("Move Right");
  Up = &CreatePlayerAction("Move Up");
  Down = &CreatePlayerAction("Move Down");
  // Has to come last, since it dereferences the four direction pointers. The arguments go negative
  // before positive on each axis, x first, so swapping a pair would mirror the movement.
  Move = &CreateTwoAxisAction(*Left, *Right, *Down, *Up);
}

std::unique_ptr<BallActions> BallActions::CreateWithDebugBindings() {
  auto a = std::make_unique<BallActions>();
  a->Restart->AddDefaultBinding(PadControl::Action4);
  // No Alt: on X11 desktops Alt with a mouse drag moves the window, and a restart on
  // Alt would kill the ball each time. Alt stays bindable (as a tap, see the bindings).
  a->Restart->AddDefaultBinding(Key::R);

  a->Start->AddDefaultBinding(PadControl::Start);
  a->Start->AddDefaultBinding(PadControl::Action2);
  // Escape opens the pause menu in this set, while the keyboard-only set uses the same key for
  // Restart.
  a->Start->AddDefaultBinding(Key::Escape);

  a->Action->AddDefaultBinding(Key::Space);
  a->Action->AddDefaultBinding(PadControl::Action1);
  a->Action->AddDefaultBinding(PadControl::Button0);

  a->Up->AddDefaultBinding(Key::UpArrow);
  a->Up->AddDefaultBinding(Key::W);
  a->Up->AddDefaultBinding(PadControl::LeftStickUp);
  a->Up->AddDefaultBinding(PadControl::DPadUp);

  a->Down->AddDefaultBinding(Key::DownArrow);
  a->Down->AddDefaultBinding(Key::S);
  a->Down->AddDefaultBinding(PadControl::LeftStickDown);
  a->Down->AddDefaultBinding(PadControl::DPadDown);

  a->Left->AddDefaultBinding(Key::LeftArrow);
  a->Left->AddDefaultBinding(Key::A);
  a->Left->AddDefaultBinding(PadControl::LeftStickLeft);
  a->Left->AddDefaultBinding(PadControl::DPadLeft);

  a->Right->AddDefaultBinding(Key::RightArrow);
  a->Right->AddDefaultBinding(Key::D);
  a->Right->AddDefaultBinding(PadControl::LeftStickRight);
  a->Right->AddDefaultBinding(PadControl::DPadRight);
  return a;
}

// Start gets no binding here, so a set from this factory cannot trigger it until one is added.
std::unique_ptr<BallActions> BallActions::CreateWithControllerBindings() {
  auto a = std::make_unique<BallActions>();
  a->Restart->AddDefaultBinding(PadControl::Action4);
  a->Action->AddDefaultBinding(PadControl::Action1);

  a->Left->AddDefaultBinding(PadControl::LeftStickLeft);
  a->Left->AddDefaultBinding(PadControl::DPadLeft);
  a->Right->AddDefaultBinding(PadControl::LeftStickRight);
  a->Right->AddDefaultBinding(PadControl::DPadRight);
  a->Up->AddDefaultBinding(PadControl::LeftStickUp);
  a->Up->AddDefaultBinding(PadControl::DPadUp);
  a->Down->AddDefaultBinding(PadControl::LeftStickDown);
  a->Down->AddDefaultBinding(PadControl::DPadDown);
  return a;
}

std::unique_ptr<BallActions> BallActions::CreateWithKeyboardBindings() {
  auto a = std::make_unique<BallActions>();
  // R is not bound in this set, and Start is left without a key.
  a->Restart->AddDefaultBinding(Key::Escape);
  a->Action->AddDefaultBinding(Key::Space);

  a->Up->AddDefaultBinding(Key::UpArrow);
  a->Up->AddDefaultBinding(Key::W);
  a->Down->AddDefaultBinding(Key::DownArrow);
  a->Down->AddDefaultBinding(Key::S);
  a->Left->AddDefaultBinding(Key::LeftArrow);
  a->Left->AddDefaultBinding(Key::A);
  a->Right->AddDefaultBinding(Key::RightArrow);
  a->Right->AddDefaultBinding(Key::D);
  return a;
}

}  // namespace game
