/*
 * Turns one frame's keyboard and pad state into an action's 0..1 value and its pressed state.
 * Update walks the bindings: a release-fired key goes through ReleasedAlone, which carries a Tap
 * from frame to frame, while the rest are read straight from the current frame. Bindings and taps
 * are parallel lists, so they must grow and shrink together. A second Update in one frame would
 * lose the press and release edges.
 */
#include "engine/input/player_action.h"

#include <algorithm>
#include <utility>

#include "engine/input/input.h"

namespace engine {
namespace {

bool KeyOn(const Input& input, Key k) {
  return k != Key::None && (input.GetKey(k) || input.GetKeyDown(k));
}

// Gives the part of the stick that points the control's way, never negative: for a stick at (-0.6,
// 0.2), left reads 0.6, up 0.2, right and down 0.
float StickComponent(PadControl control, Vec2 stick) {
  switch (control) {
    case PadControl::LeftStickUp:
      return std::max(0.0f, stick.y);
    case PadControl::LeftStickDown:
      return std::max(0.0f, -stick.y);
    case PadControl::LeftStickLeft:
      return std::max(0.0f, -stick.x);
    case PadControl::LeftStickRight:
      return std::max(0.0f, stick.x);
    default:
      return 0;
  }
}

bool KeyDown(const Input& input, Key k) {
  return k != Key::None && input.GetKeyDown(k);
}

bool KeyHeld(const Input& input, Key k) {
  return k != Key::None && input.GetKey(k);
}

}  // namespace

// A tap runs from the press to the first frame with neither key held: pressed in frame 5 and let
// go in frame 9, it fires in 9 only.
bool PlayerAction::ReleasedAlone(const Input& input, bool keys, const InputBinding& b, Tap& tap) {
  if (!keys) {
    // Dropping the tap means a key held across this gap does not fire when let go later; only a
    // new press starts a tap.
    tap = {};
    return false;
  }
  const bool down = KeyDown(input, b.key) || KeyDown(input, b.alternateKey);
  const bool other = input.AnyKeyDownExcept(b.key, b.alternateKey);
  if (down && !tap.held) {
    tap.held = true;
    tap.spoilt = false;
  }
  if (!tap.held) return false;
  // A mouse button pressed while the key is held is a shortcut too (Alt+drag moves a
  // window on X11 desktops).
  bool pointer = false;
  for (int p = 0; p < kPointerButtonCount; ++p)
    pointer = pointer || input.GetPointerButtonDown(static_cast<PointerButton>(p));
  if (other || pointer || input.focusLost() || !input.hasFocus()) tap.spoilt = true;
  // Held means down now; a press and release within one frame leaves only the down flag.
  if (KeyHeld(input, b.key) || KeyHeld(input, b.alternateKey)) return false;
  tap.held = false;
  return !tap.spoilt;
}

PlayerAction::PlayerAction(PlayerActionSet& owner, std::string name)
    : owner_(&owner), name_(std::move(name)) {}

void PlayerAction::AddDefaultBinding(Key key) {
  AddDefaultBinding(InputBinding::ForKey(key));
}

void PlayerAction::AddDefaultBinding(PadControl control) {
  AddDefaultBinding(InputBinding::ForPad(control));
}

void PlayerAction::AddDefaultBinding(const InputBinding& binding) {
  if (std::find(bindings_.begin(), bindings_.end(), binding) != bindings_.end()) return;
  bindings_.push_back(binding);
  // Keeps taps_[n] valid for the binding just added.
  taps_.emplace_back();
}

void PlayerAction::Update(const Input& input, bool keys, const Pad* const* pads, size_t padCount,
                          StickDeadZone deadZone) {
  float v = 0;
  for (size_t n = 0; n < bindings_.size(); ++n) {
    const InputBinding& b = bindings_[n];
    if (b.kind == InputBinding::Kind::Key && b.onRelease) {
      if (ReleasedAlone(input, keys, b, taps_[n])) v = 1;
      continue;
    }
    if (b.kind == InputBinding::Kind::Key) {
      if (keys && (KeyOn(input, b.key) || KeyOn(input, b.alternateKey))) v = 1;
      continue;
    }
    PadButton button = PadControlButton(b.pad);
    for (size_t i = 0; i < padCount; ++i) {
      const Pad* pad = pads[i];
      if (!pad) continue;
      // Count stands for a control that is no button, so it is read as a stick direction.
      if (button != PadButton::Count) {
        if (pad->GetButton(button) || pad->GetButtonDown(button)) v = 1;
      } else {
        v = std::max(v, StickComponent(b.pad, deadZone.Apply(pad->leftStick())));
      }
    }
  }
  wasPressedBefore_ = pressed_;
  value_ = std::clamp(v, 0.0f, 1.0f);
  pressed_ = value_ >= kPressThreshold;
}

}  // namespace engine
