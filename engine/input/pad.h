// One attached game pad as seen in the current frame: its SDL joystick instance id, its
// name, its standard buttons (held, went down this frame, went up this frame) and its
// axes. Pads are owned by `Input`; a `const Pad*` or reference is valid until the next
// Input::BeginFrame (a pad may be unplugged then), so look pads up again every frame by
// id rather than keeping pointers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/base/math.h"
#include "engine/input/input_codes.h"

namespace engine {

class Pad {
 public:
  Pad(int32_t instanceId, std::string name, PadFamily family = PadFamily::Unknown)
      : instanceId_(instanceId), name_(std::move(name)), family_(family) {}

  // SDL's joystick instance id: unique for as long as the pad stays plugged in; a pad
  // plugged in again gets a new id.
  int32_t instanceId() const { return instanceId_; }
  // The name SDL's controller database gives it, e.g. "Xbox One Controller"; "Unknown"
  // when SDL has none.
  const std::string& name() const { return name_; }
  // What SDL's controller type says the pad is; Unknown when it cannot tell.
  PadFamily family() const { return family_; }

  bool GetButton(PadButton b) const { return (held_ >> static_cast<int>(b)) & 1u; }
  bool GetButtonDown(PadButton b) const { return (down_ >> static_cast<int>(b)) & 1u; }
  bool GetButtonUp(PadButton b) const { return (up_ >> static_cast<int>(b)) & 1u; }
  // Some standard button went down this frame (sticks and triggers do not count).
  bool anyButtonDown() const { return down_ != 0; }

  // -1..1 for sticks (y positive down, as SDL reports it), 0..1 for triggers.
  float GetAxis(PadAxis a) const { return axes_[static_cast<int>(a)]; }
  // The sticks as vectors with y pointing UP (pushing the stick away from you gives +y).
  Vec2 leftStick() const { return {GetAxis(PadAxis::LeftX), -GetAxis(PadAxis::LeftY)}; }
  Vec2 rightStick() const { return {GetAxis(PadAxis::RightX), -GetAxis(PadAxis::RightY)}; }

  // The pad was plugged in this frame (its state starts fresh).
  bool connectedThisFrame() const { return connectedThisFrame_; }

 private:
  friend class Input;
  int32_t instanceId_;
  std::string name_;
  PadFamily family_;
  uint32_t held_ = 0, down_ = 0, up_ = 0;  // one bit per PadButton
  std::array<float, kPadAxisCount> axes_{};
  bool connectedThisFrame_ = false;
};

static_assert(kPadButtonCount <= 32, "pad buttons are kept as bits of a uint32_t");

}  // namespace engine
