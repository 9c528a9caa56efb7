// A horizontal slider from `minValue` (left) to `maxValue` (right).
//
// While selected, left and right move it by `step` (<= 0: a tenth of the range; 1 with
// `wholeNumbers`); up and down move the selection as for any widget. The pointer or a
// touch sets the value where it presses and drags across the slider's rectangle. The
// value is always kept in [minValue, maxValue] (a value that is not a number reads as
// minValue) and rounded with `wholeNumbers`. Every change through SetValue, by the user
// or by code, calls `onValueChanged` with the new value; setting the value it already
// has notifies nothing.
//
// `fillRect` (anchored from the left) and `handleRect` follow the value: the fill's right
// anchor and the handle's two horizontal anchors are set to the value's fraction of the
// range. A handle may sit in an area of its own inside the slider (inset by half a handle,
// so that it stays inside the track at both ends): a press then maps to a value along
// that area, the handle's parent, so that the handle stays under the pointer.
#pragma once

#include "engine/scene/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Slider : public Selectable {
 public:
  static void DeclareFields(FieldList<Slider>& f) {
    DeclareSelectableFields(f);
    f.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("step", &Slider::step)
        .Field("value", &Slider::value)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
  }

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float step = 0;
  float value = 0;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value kept in range and rounded, as SetValue would store it.
  float Clamped(float v) const;
  // The value's fraction of the range, 0..1.
  float normalizedValue() const;
  // The step left and right move by.
  float stepSize() const;

  bool OnMove(Vec2 direction) override;
  void OnPointerDown(Vec2 canvasPoint) override { SetFromPoint(canvasPoint); }
  void OnDrag(Vec2 canvasPoint) override { SetFromPoint(canvasPoint); }

 protected:
  void Awake() override;

 private:
  void SetFromPoint(Vec2 canvasPoint);
  void UpdateVisuals();
};

}  // namespace engine
