// What an action can be bound to: a keyboard key (or either of two keys, e.g. left or
// right Alt) or a pad control. Pad controls are named by role, as a game talks about
// them ("action 1", "left stick left"), and map onto the standard pad of pad.h like this:
//
//   PadControl        reads                                 kind
//   Action1           PadButton::A (bottom face button)     button
//   Action2           PadButton::B (right face button)      button
//   Action3           PadButton::X (left face button)       button
//   Action4           PadButton::Y (top face button)        button
//   Start             PadButton::Start                      button
//   DPadUp..DPadRight PadButton::DPadUp..DPadRight          button
//   Button0           PadButton::A: button number 0 of the  button
//                     game-controller model, which is the bottom face button
//   LeftStickUp       the left stick pushed up              analog 0..1
//   LeftStickDown     ... down
//   LeftStickLeft     ... left
//   LeftStickRight    ... right
//   LeftShoulder      PadButton::LeftShoulder                button
//   RightShoulder     PadButton::RightShoulder               button
//   Back              PadButton::Back                        button
//
// A key binding can instead fire on release (`onRelease`, made by ForKeyTap): it reads 1
// for the one frame in which the key is let go, and only when no other key went down
// and no mouse button was pressed while it was held, and the window kept its focus. A
// modifier key bound that way (Alt) never fires as part of a shortcut such as Alt+Tab,
// Alt+F4 or an Alt+drag of the window.
//
// A stick direction reads the left stick through the set's StickDeadZone (radial, with
// rescaling; see below) and then takes that direction's component, so "left stick left"
// is max(0, -x) of the dead-zoned stick. Buttons and keys read 0 or 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/math.h"
#include "engine/input/input_codes.h"

namespace engine {

enum class PadControl : uint8_t {
  Action1,
  Action2,
  Action3,
  Action4,
  Start,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Button0,
  LeftStickUp,
  LeftStickDown,
  LeftStickLeft,
  LeftStickRight,
  LeftShoulder,
  RightShoulder,
  Back,
  Count
};
inline constexpr int kPadControlCount = static_cast<int>(PadControl::Count);

std::string_view PadControlName(PadControl control);
// The pad button a button control reads; PadButton::Count for the stick directions.
PadButton PadControlButton(PadControl control);
// The control that reads `button` (Action1 for A, never Button0); none for the buttons
// no control reads (Guide, the stick clicks).
std::optional<PadControl> PadControlForButton(PadButton button);

// Radial dead zone with rescaling for a stick: a stick vector of length below `lower`
// reads (0, 0); from `lower` to `upper` the length is rescaled to 0..1 keeping the
// direction; from `upper` out it reads length 1. The defaults (0.2, 0.9) absorb the drift
// of worn sticks and let a stick that stops short of its rim still reach full speed.
struct StickDeadZone {
  float lower = 0.2f;
  float upper = 0.9f;
  Vec2 Apply(Vec2 stick) const;
  bool operator==(const StickDeadZone&) const = default;
};

struct InputBinding {
  enum class Kind : uint8_t { Key, Pad };
  Kind kind = Kind::Key;
  Key key = Key::None;                   // Kind::Key
  Key alternateKey = Key::None;          // Kind::Key: a second key that counts the same (None: none)
  PadControl pad = PadControl::Action1;  // Kind::Pad
  bool onRelease = false;                // Kind::Key: fires when let go alone (see above)

  static InputBinding ForKey(Key k, Key alternate = Key::None) {
    InputBinding b;
    b.kind = Kind::Key;
    b.key = k;
    b.alternateKey = alternate;
    return b;
  }
  static InputBinding ForKeyTap(Key k, Key alternate = Key::None) {
    InputBinding b = ForKey(k, alternate);
    b.onRelease = true;
    return b;
  }
  static InputBinding ForPad(PadControl c) {
    InputBinding b;
    b.kind = Kind::Pad;
    b.pad = c;
    return b;
  }
  bool operator==(const InputBinding&) const = default;
};

}  // namespace engine
