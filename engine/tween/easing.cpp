/*
 * Turns progress along a tween into eased progress, and converts curves to and from their names.
 * The enum's order carries the logic: after linear the curves come in threes (in, out, in-out) per
 * family, so Ease gets family and variant from the number by division. The name table and the
 * scene-file codec go by the same numbers, so a curve added or moved in the enum needs matching
 * changes in kNames and In.
 */
#include "engine/tween/easing.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/math.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, kEaseTypeCount> kNames = {
    "linear",          "easeInSine",    "easeOutSine",    "easeInOutSine",    "easeInQuad",   "easeOutQuad",
    "easeInOutQuad",   "easeInCubic",   "easeOutCubic",   "easeInOutCubic",   "easeInQuart",  "easeOutQuart",
    "easeInOutQuart",  "easeInQuint",   "easeOutQuint",   "easeInOutQuint",   "easeInExpo",   "easeOutExpo",
    "easeInOutExpo",   "easeInCirc",    "easeOutCirc",    "easeInOutCirc",    "easeInBack",   "easeOutBack",
    "easeInOutBack",   "easeInElastic", "easeOutElastic", "easeInOutElastic", "easeInBounce", "easeOutBounce",
    "easeInOutBounce",
};

// The "in" form of each family; out and in-out are built from it.
float InPower(float t, int n) {
  float v = 1;
  for (int i = 0; i < n; ++i) v *= t;
  return v;
}
float InSine(float t) {
  return 1 - std::cos(t * kPi / 2);
}
float InExpo(float t) {
  // The formula alone would give 2^-10, about 0.001, at t = 0.
  return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float InCirc(float t) {
  return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
constexpr float kBack = 1.70158f;
float InBack(float t) {
  // Negative while t is below kBack / (kBack + 1), about 0.63; at t = 1 the two terms leave 1.
  return (kBack + 1) * t * t * t - kBack * t * t;
}
float InElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float InBounce(float t) {
  return 1 - OutBounce(1 - t);
}

float In(int family, float t) {
  switch (family) {
    case 0:
      return InSine(t);
    case 1:
      return InPower(t, 2);
    case 2:
      return InPower(t, 3);
    case 3:
      return InPower(t, 4);
    case 4:
      return InPower(t, 5);
    case 5:
      return InExpo(t);
    case 6:
      return InCirc(t);
    case 7:
      return InBack(t);
    case 8:
      return InElastic(t);
    default:
      return InBounce(t);
  }
}

}  // namespace

float Ease(EaseType type, float t) {
  t = Clamp01(t);
  const int index = static_cast<int>(type);
  if (index <= 0 || index >= kEaseTypeCount) return t;  // linear (and anything unknown)
  // Exact ends whatever the curve's float rounding does on the way.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // easeOutQuad is 5: family 4 / 3 = 1, variant 4 % 3 = 1, so t = 0.5 gives 1 - 0.25 = 0.75.
  const int family = (index - 1) / 3;
  switch ((index - 1) % 3) {
    case 0:
      return In(family, t);
    case 1:
      return 1 - In(family, 1 - t);
    default:
      // Each half runs the in form at double speed and half height: for quad, t = 0.75 gives 1 -
      // 0.25 / 2 = 0.875.
      return t < 0.5f ? In(family, 2 * t) / 2 : 1 - In(family, 2 - 2 * t) / 2;
  }
}

std::string_view EaseName(EaseType type) {
  const int index = static_cast<int>(type);
  return (index >= 0 && index < kEaseTypeCount) ? kNames[index] : std::string_view{};
}

// `out` keeps its value when no name matches.
bool ParseEase(std::string_view name, EaseType& out) {
  for (int i = 0; i < kEaseTypeCount; ++i)
    if (kNames[i] == name) {
      out = static_cast<EaseType>(i);
      return true;
    }
  return false;
}

template <>
const FieldCodec& CodecFor<EaseType>() {
  static const std::shared_ptr<const FieldCodec> codec = [] {
    std::vector<std::pair<std::string, int>> table;
    for (int i = 0; i < kEaseTypeCount; ++i) table.emplace_back(std::string(kNames[i]), i);
    return MakeEnumCodec(std::move(table));
  }();
  return *codec;
}

}  // namespace engine
