// A player's action set: the seven actions of a ball and the two-axis move built from the
// four directions, with three ready-made sets of default bindings.
//
// The actions are created in this order: "Action", "Restart", "Start", "Move Left",
// "Move Right", "Move Up", "Move Down"; then `Move` (x: Left negative, Right positive;
// y: Down negative, Up positive). A set made by the constructor has no bindings.
//
// The pointers point into the set's own actions: they live exactly as long as the set.
// A set registers with the current engine's input when it is made (see
// engine/input/player_action_set.h) and is updated at the start of every frame.
#pragma once

#include <memory>

#include "engine/input/player_action_set.h"

namespace game {

class BallActions : public engine::PlayerActionSet {
 public:
  BallActions();
  // With `input` nullptr the set is not registered and must be updated by hand.
  explicit BallActions(engine::Input* input);

  // --- Fields, in declaration order -------------------------------------------------
  engine::PlayerAction* Left = nullptr;     // "Move Left"
  engine::PlayerAction* Right = nullptr;    // "Move Right"
  engine::PlayerAction* Up = nullptr;       // "Move Up"
  engine::PlayerAction* Down = nullptr;     // "Move Down"
  engine::PlayerAction* Action = nullptr;   // "Action": spend the next modifier
  engine::PlayerAction* Restart = nullptr;  // "Restart": the ball dies and starts again
  engine::PlayerAction* Start = nullptr;    // "Start": the pause menu
  engine::TwoAxisAction* Move = nullptr;    // Left/Right on x, Down/Up on y

  // Given the run's controls (ControlBindings) at once whenever the player changes them.
  bool followsControlBindings = false;

  // The set a ball of the game gets: tied to no device, so keys come from the keyboard
  // and pad controls from every pad.
  static std::unique_ptr<BallActions> CreateWithDebugBindings();
  // Pad controls only, for a player with a pad of their own (tie the set to the pad).
  static std::unique_ptr<BallActions> CreateWithControllerBindings();
  // Keys only, for the keyboard player.
  static std::unique_ptr<BallActions> CreateWithKeyboardBindings();

 private:
  void CreateActions();
};

}  // namespace game
