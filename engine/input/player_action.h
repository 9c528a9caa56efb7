// One named action of a PlayerActionSet ("Move Left", "Action"): its default bindings and
// its state in the current frame. Actions are made only by their set
// (PlayerActionSet::CreatePlayerAction), owned by it and live as long as it does.
//
// State is worked out once per frame by the set's Update (Input::BeginFrame does it for
// every registered set, before any component callback):
//   value()      0..1: the largest value of its bindings (keys and buttons 0 or 1; a stick
//                direction 0..1 after the dead zone). A key or button that went down and
//                up again within the frame counts as 1 for that frame, so a quick tap is
//                never lost.
//   IsPressed()  value() is at least kPressThreshold.
//   WasPressed() not pressed at the previous update and pressed at this one.
//   WasReleased() the reverse.
// Nothing here may be called during Input::BeginFrame.
#pragma once

#include <string>
#include <vector>

#include "engine/input/input_binding.h"

namespace engine {

class Input;
class Pad;
class PlayerActionSet;

class PlayerAction {
 public:
  // An analog binding counts as pressed from this value on.
  static constexpr float kPressThreshold = 0.5f;

  PlayerAction(const PlayerAction&) = delete;
  PlayerAction& operator=(const PlayerAction&) = delete;

  const std::string& name() const { return name_; }
  PlayerActionSet& owner() const { return *owner_; }

  // Appends a default binding; a binding the action already has is not added twice.
  void AddDefaultBinding(Key key);
  void AddDefaultBinding(PadControl control);
  void AddDefaultBinding(const InputBinding& binding);
  // In the order they were added.
  const std::vector<InputBinding>& bindings() const { return bindings_; }
  void ClearBindings() {
    bindings_.clear();
    taps_.clear();
  }

  float value() const { return value_; }
  bool IsPressed() const { return pressed_; }
  bool WasPressed() const { return pressed_ && !wasPressedBefore_; }
  bool WasReleased() const { return !pressed_ && wasPressedBefore_; }

 private:
  friend class PlayerActionSet;
  PlayerAction(PlayerActionSet& owner, std::string name);
  // Reads the bindings: keys from the keyboard when `keys`, pad controls from `pads`
  // (count entries, null entries skipped).
  void Update(const Input& input, bool keys, const Pad* const* pads, size_t padCount, StickDeadZone deadZone);
  // Per binding, for the ones that fire on release: the key is held, and something
  // (another key, a focus loss) spoilt the tap while it was.
  struct Tap {
    bool held = false;
    bool spoilt = false;
  };
  // A release-fired key binding: true in the frame its key is let go, alone.
  static bool ReleasedAlone(const Input& input, bool keys, const InputBinding& b, Tap& tap);

  PlayerActionSet* owner_;
  std::string name_;
  std::vector<InputBinding> bindings_;
  std::vector<Tap> taps_;  // one per binding
  float value_ = 0;
  bool pressed_ = false;
  bool wasPressedBefore_ = false;
};

}  // namespace engine
