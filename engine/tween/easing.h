// Easing curves for tweens: how a tween's progress (0 at its start, 1 at its end) maps to
// the share of the way its value has gone.
//
// Every curve starts at 0 and ends at 1 exactly; "back" and "elastic" overshoot on the
// way (values below 0 or above 1 between the ends). In scene files a curve is written by
// its name ("linear", "easeInSine", "easeOutExpo", "easeInOutBounce", ...) or by its
// number in the order below; CodecFor<EaseType>() reads both.
#pragma once

#include <string_view>

#include "engine/scene/field_codec.h"

namespace engine {

enum class EaseType : int {
  linear = 0,
  easeInSine,
  easeOutSine,
  easeInOutSine,
  easeInQuad,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInQuart,
  easeOutQuart,
  easeInOutQuart,
  easeInQuint,
  easeOutQuint,
  easeInOutQuint,
  easeInExpo,
  easeOutExpo,
  easeInOutExpo,
  easeInCirc,
  easeOutCirc,
  easeInOutCirc,
  easeInBack,
  easeOutBack,
  easeInOutBack,
  easeInElastic,
  easeOutElastic,
  easeInOutElastic,
  easeInBounce,
  easeOutBounce,
  easeInOutBounce,
};
inline constexpr int kEaseTypeCount = static_cast<int>(EaseType::easeInOutBounce) + 1;

// The curve's value at progress t; t is clamped to 0..1.
float Ease(EaseType type, float t);

// "easeOutExpo" for EaseType::easeOutExpo; "" for a value outside the enum.
std::string_view EaseName(EaseType type);
// Looks a curve up by its exact (case-sensitive) name; false if there is none.
bool ParseEase(std::string_view name, EaseType& out);

// Easing fields of components: a curve name or number (defined in easing.cpp).
template <>
const FieldCodec& CodecFor<EaseType>();

}  // namespace engine
