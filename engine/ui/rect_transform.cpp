/*
 * Turns anchors, pivot and offsets into a rectangle by finding the pivot point first and measuring
 * back from it.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

UiRect RectTransform::RectIn(const UiRect& parent) const {
  Vec2 a0{parent.min.x + anchorMin.x * parent.size.x, parent.min.y + anchorMin.y * parent.size.y};
  Vec2 a1{parent.min.x + anchorMax.x * parent.size.x, parent.min.y + anchorMax.y * parent.size.y};
  Vec2 span = a1 - a0;
  Vec2 size = span + sizeDelta;
  Vec2 pivotAt{a0.x + span.x * pivot.x + anchoredPosition.x, a0.y + span.y * pivot.y + anchoredPosition.y};
  // With a parent from x 0 to 400, anchors 0 and 1, sizeDelta.x -20 and pivot 0.5, the pivot is at
  // 200, the width 380 and min.x 10.
  return UiRect{{pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y}, size};
}

}  // namespace engine
