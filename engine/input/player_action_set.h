// A player's set of named actions and two-axis actions, with the device it reads.
//
// Devices. A new set is tied to no device: its key bindings read the keyboard and its pad
// bindings read every attached pad (the largest value over the pads wins, and a control
// counts as pressed when it is pressed on any pad). TieToPad(id) ties it to the one pad
// with that instance id: from then on it reads pad controls of that pad only and no keys
// (the keyboard belongs to the sets tied to no device); while that pad is unplugged every
// action reads released. Untie() goes back to no device.
//
// Updates. A set made with an Input registers itself there, and Input::BeginFrame updates
// every registered set, in the order they registered, at the end of the frame's input
// step, so the actions are current before any component callback of the frame. A set
// made with no Input (nullptr) is updated by calling Update(input) once per frame by
// hand. The default constructor uses the current engine's Input when there is one.
// A set unregisters itself when destroyed; when its Input goes first it is simply left
// unregistered. Sets are not copyable or movable (actions point back at their set).
// Do not create or destroy sets from inside Input::BeginFrame (nothing calls out then).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_binding.h"
#include "engine/input/player_action.h"
#include "engine/input/two_axis_action.h"

namespace engine {

class Input;

class PlayerActionSet {
 public:
  PlayerActionSet();
  explicit PlayerActionSet(Input* input);
  virtual ~PlayerActionSet();
  PlayerActionSet(const PlayerActionSet&) = delete;
  PlayerActionSet& operator=(const PlayerActionSet&) = delete;

  // A new action, released, with no bindings. Names are for logs and look-ups; a name
  // already in the set is allowed (FindAction returns the first).
  PlayerAction& CreatePlayerAction(std::string name);
  // A two-axis action of four actions of this set.
  TwoAxisAction& CreateTwoAxisAction(PlayerAction& negativeX, PlayerAction& positiveX,
                                     PlayerAction& negativeY, PlayerAction& positiveY);

  // In creation order.
  const std::vector<std::unique_ptr<PlayerAction>>& actions() const { return actions_; }
  PlayerAction* FindAction(std::string_view name) const;

  void TieToPad(int32_t padInstanceId) { device_ = padInstanceId; }
  void Untie() { device_.reset(); }
  // The instance id of the pad the set is tied to; empty when tied to no device.
  std::optional<int32_t> device() const { return device_; }

  // Applied to stick bindings of every action of the set.
  StickDeadZone stickDeadZone;

  // Works out every action, then every two-axis action, from `input`'s current frame.
  // Call once per frame (registered sets: Input::BeginFrame does).
  void Update(const Input& input);

  // The Input this set is registered with, or nullptr.
  Input* input() const { return input_; }

 private:
  friend class Input;
  std::vector<std::unique_ptr<PlayerAction>> actions_;
  std::vector<std::unique_ptr<TwoAxisAction>> twoAxisActions_;
  std::optional<int32_t> device_;
  Input* input_ = nullptr;
  std::vector<const Pad*> padScratch_;
};

}  // namespace engine
