// The rectangle of a UI object inside its parent's rectangle, as on a canvas.
//
// Canvas units are reference pixels (see Canvas), with x to the right and y UP, origin at
// the canvas's bottom-left corner. The rectangle is placed by anchors, fractions of the
// parent's rectangle (0,0 its bottom-left corner, 1,1 its top-right):
//   - the anchors give two points in the parent (anchorMin, anchorMax);
//   - `sizeDelta` is what the rectangle adds to the anchors' span (with equal anchors it
//     is simply the size);
//   - the rectangle's `pivot` (a fraction of its own size) sits at the point `pivot` of
//     the anchor span, moved by `anchoredPosition`.
// So anchors (0.5, 0.5)/(0.5, 0.5) with sizeDelta (200, 50) are a 200 x 50 box centred in
// the parent, and anchors (0, 0)/(1, 1) with sizeDelta (0, 0) fill the parent. A parent
// with an enabled layout group places its children itself and ignores their anchors.
//
// The rectangle is worked out by the canvas's layout pass (Canvas::Layout), before the
// event system reads input and before drawing; `rect()` is the result of the last pass.
// Main thread only.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace engine {

// An axis-aligned rectangle in canvas units: its bottom-left corner and its size.
struct UiRect {
  Vec2 min;
  Vec2 size;
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
 public:
  static void DeclareFields(FieldList<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
  }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // The rectangle the last layout pass gave this object, canvas units.
  const UiRect& rect() const { return rect_; }
  // The rectangle the anchors give inside `parent` (what the layout pass does for an
  // object whose parent has no layout group).
  UiRect RectIn(const UiRect& parent) const;
  // Set by the layout pass (and by layout groups for their children).
  void SetRect(const UiRect& r) { rect_ = r; }

 private:
  UiRect rect_;
};

}  // namespace engine
