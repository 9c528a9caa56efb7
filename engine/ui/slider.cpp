#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Awake() {
  Selectable::Awake();
  value = Clamped(value);
  UpdateVisuals();
}

float Slider::Clamped(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // std::clamp would pass a NaN through, since its comparisons with one are false.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  float range = maxValue - minValue;
  if (!(std::fabs(range) > 0)) return 0;
  return Clamp01((value - minValue) / range);
}

float Slider::stepSize() const {
  if (step > 0) return step;
  if (wholeNumbers) return 1;
  return std::fabs(maxValue - minValue) * 0.1f;
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clamped(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float next = Clamped(v);
  if (next == value) return;
  // Stored before the event fires, so a listener that reads the slider sees the new value.
  SetValueWithoutNotify(next);
  onValueChanged.Invoke(value);
}

bool Slider::OnMove(Vec2 direction) {
  if (std::fabs(direction.x) <= std::fabs(direction.y)) return false;
  if (!IsInteractable()) return true;
  float sign = (direction.x > 0) == (maxValue >= minValue) ? 1.0f : -1.0f;
  // Stepping from a value between two marks of the grid lands on the next mark in that
  // direction (0.86 goes to 0.9 or 0.8); from a mark, on its neighbour. The small margin
  // takes a value a rounding error off a mark as that mark.
  const float s = stepSize();
  const float steps = (value - minValue) / s;
  constexpr float kOnMark = 1e-3f;
  const float next = sign > 0 ? std::floor(steps + kOnMark) + 1 : std::ceil(steps - kOnMark) - 1;
  SetValue(minValue + next * s);
  return true;
}

void Slider::SetFromPoint(Vec2 p) {
  if (!IsInteractable()) return;
  UiRect r = rect();
  // Along the area the handle moves in, where it has one of its own inside the slider.
  if (RectTransform* handle = handleRect.Get())
    if (Transform* area = handle->transform().parent(); area && &area->gameObject() != &gameObject())
      if (const auto* art = area->gameObject().GetComponent<RectTransform>(); art && art->rect().size.x > 0)
        r = art->rect();
  // Guards the division below; a slider without width ignores the pointer.
  if (!(r.size.x > 0)) return;
  float t = Clamp01((p.x - r.min.x) / r.size.x);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  // Only anchors change here; the rectangles follow when the layout pass next reads them.
  if (fillRect) fillRect->anchorMax.x = t;
  if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = t;
}

}  // namespace engine
