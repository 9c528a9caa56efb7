#include "engine/input/player_action.h"

#include <algorithm>
#include <utility>

#include "engine/input/input.h"

namespace engine {
namespace {

bool KeyOn(const Input& input, Key k) {
  return k != Key::None && (input.GetKey(k) || input.GetKeyDown(k));
}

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

}  // namespace

PlayerAction::PlayerAction(PlayerActionSet& owner, std::string name)
    : owner_(&owner), name_(std::move(name)) {}

void PlayerAction::AddDefaultBinding(Key key) {
  AddDefaultBinding(InputBinding::ForKey(key));
}

void PlayerAction::AddDefaultBinding(PadControl control) {
  AddDefaultBinding(InputBinding::ForPad(control));
}

void PlayerAction::AddDefaultBinding(const InputBinding& binding) {
  if (std::find(bindings_.begin(), bindings_.end(), binding) == bindings_.end()) bindings_.push_back(binding);
}

void PlayerAction::Update(const Input& input, bool keys, const Pad* const* pads, size_t padCount,
                          StickDeadZone deadZone) {
  float v = 0;
  for (const InputBinding& b : bindings_) {
    if (b.kind == InputBinding::Kind::Key) {
      if (keys && (KeyOn(input, b.key) || KeyOn(input, b.alternateKey))) v = 1;
      continue;
    }
    PadButton button = PadControlButton(b.pad);
    for (size_t i = 0; i < padCount; ++i) {
      const Pad* pad = pads[i];
      if (!pad) continue;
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
