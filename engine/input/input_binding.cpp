/*
 * Translates between pad controls and the pad buttons they read, and rescales a stick vector
 * through a dead zone. PadControlButton holds the one mapping and PadControlForButton searches it
 * backwards, so the two cannot disagree. No state is kept.
 */
#include "engine/input/input_binding.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {
// Indexed by PadControl's value; a missing entry would still compile, as an empty name.
constexpr std::array<std::string_view, kPadControlCount> kPadControlNames = {
    "Action1",       "Action2",        "Action3",      "Action4",       "Start",       "DPadUp",
    "DPadDown",      "DPadLeft",       "DPadRight",    "Button0",       "LeftStickUp", "LeftStickDown",
    "LeftStickLeft", "LeftStickRight", "LeftShoulder", "RightShoulder", "Back",
};
}  // namespace

std::optional<PadControl> PadControlForButton(PadButton button) {
  for (int i = 0; i < kPadControlCount; ++i) {
    const auto c = static_cast<PadControl>(i);
    // Without the Count test, asking for Count would return LeftStickUp, the first control that
    // maps to it.
    if (c != PadControl::Button0 && PadControlButton(c) == button && button != PadButton::Count) return c;
  }
  return std::nullopt;
}

std::string_view PadControlName(PadControl control) {
  auto i = static_cast<size_t>(control);
  return i < kPadControlNames.size() ? kPadControlNames[i] : std::string_view("?");
}

PadButton PadControlButton(PadControl control) {
  switch (control) {
    case PadControl::Action1:
    case PadControl::Button0:
      return PadButton::A;
    case PadControl::Action2:
      return PadButton::B;
    case PadControl::Action3:
      return PadButton::X;
    case PadControl::Action4:
      return PadButton::Y;
    case PadControl::Start:
      return PadButton::Start;
    case PadControl::DPadUp:
      return PadButton::DPadUp;
    case PadControl::DPadDown:
      return PadButton::DPadDown;
    case PadControl::DPadLeft:
      return PadButton::DPadLeft;
    case PadControl::DPadRight:
      return PadButton::DPadRight;
    case PadControl::LeftShoulder:
      return PadButton::LeftShoulder;
    case PadControl::RightShoulder:
      return PadButton::RightShoulder;
    case PadControl::Back:
      return PadButton::Back;
    default:
      return PadButton::Count;
  }
}

Vec2 StickDeadZone::Apply(Vec2 stick) const {
  float length = stick.Length();
  // Negated so that a NaN length also reads zero; the second test prevents a division by zero when
  // lower is negative.
  if (!(length > lower) || length <= 0) return {};
  // With the defaults, length 0.55 scales to 0.35 / 0.7 = 0.5; when upper is not above lower, any
  // length past lower reads 1.
  float scaled = upper > lower ? (length - lower) / (upper - lower) : 1.0f;
  scaled = std::min(scaled, 1.0f);
  return stick * (scaled / length);
}

}  // namespace engine
