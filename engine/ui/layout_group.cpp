/*
 * Lays a group's children one after another in a row or a column, as horizontal() says. Arrange
 * collects the children that Places accepts, gives each its preferred size plus a share of any
 * leftover space, and hands each rectangle to SetRect. Canvas y runs up while children are placed
 * from the top, so vertical offsets are subtracted from the top edge.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/layout_element.h"

namespace engine {
namespace {

// 0 at the start of an axis, 0.5 centre, 1 end; x runs left to right, y top to bottom.
float AlignX(ChildAlignment a) {
  // Relies on alignments numbered row by row from the top left: value 5 is column 2, giving 1, and
  // row 1, giving 0.5 in AlignYFromTop.
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
float AlignYFromTop(ChildAlignment a) {
  // The row of the 3x3 alignment: whole-number division on purpose.
  return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;  // NOLINT(bugprone-integer-division)
}

}  // namespace

bool LayoutGroup::Places(const GameObject& child) const {
  if (!child.activeInHierarchy() || !child.GetComponent<RectTransform>()) return false;
  const LayoutElement* e = child.GetComponent<LayoutElement>();
  return !(e && e->ignoreLayout);
}

void LayoutGroup::Arrange(const UiRect& rect) {
  const bool h = horizontal();
  // Kept between passes: a layout pass every frame allocates nothing.
  std::vector<Item>& items = items_;
  items.clear();
  for (Transform* t : transform().children()) {
    GameObject& child = t->gameObject();
    if (!Places(child)) continue;
    auto* rt = child.GetComponent<RectTransform>();
    const LayoutElement* e = child.GetComponent<LayoutElement>();
    Vec2 pref = rt->sizeDelta;
    if (e && e->preferredWidth >= 0) pref.x = e->preferredWidth;
    if (e && e->preferredHeight >= 0) pref.y = e->preferredHeight;
    float flex = h ? (childForceExpandWidth ? 1.0f : 0.0f) : (childForceExpandHeight ? 1.0f : 0.0f);
    if (e && h && e->flexibleWidth >= 0) flex = e->flexibleWidth;
    if (e && !h && e->flexibleHeight >= 0) flex = e->flexibleHeight;
    items.push_back({rt, pref, flex, 0});
  }
  if (items.empty()) return;

  // Padding larger than the rectangle leaves a size of 0, never a negative one.
  const Vec2 inner{std::max(0.0f, rect.size.x - paddingLeft - paddingRight),
                   std::max(0.0f, rect.size.y - paddingTop - paddingBottom)};
  const float mainAvail = h ? inner.x : inner.y;
  const float crossAvail = h ? inner.y : inner.x;
  const bool controlMain = h ? childControlWidth : childControlHeight;
  const bool controlCross = h ? childControlHeight : childControlWidth;
  const bool expandCross = h ? childForceExpandHeight : childForceExpandWidth;

  // One gap fewer than children; the return above for an empty list keeps the unsigned subtraction
  // from wrapping.
  float total = spacing * static_cast<float>(items.size() - 1);
  float flexSum = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].mainSize = h ? items[i].preferred.x : items[i].preferred.y;
    total += items[i].mainSize;
    if (controlMain) flexSum += std::max(0.0f, items[i].flexMain);
  }
  // Negative when the children do not fit: nothing shrinks, the start offset is 0 and they run
  // past the far edge.
  float leftover = mainAvail - total;
  if (controlMain && leftover > 0 && flexSum > 0) {
    // With 300 available, two children of 100, spacing 10 and shares 1 and 3, the leftover 90
    // splits into 22.5 and 67.5, giving sizes 122.5 and 167.5.
    for (size_t i = 0; i < items.size(); ++i)
      items[i].mainSize += leftover * std::max(0.0f, items[i].flexMain) / flexSum;
    total = mainAvail;
    leftover = 0;
  }
  // Where the row or column starts along the axis, measured from its start edge.
  float start = std::max(0.0f, leftover) * (h ? AlignX(childAlignment) : AlignYFromTop(childAlignment));
  float along = start;
  for (size_t i = 0; i < items.size(); ++i) {
    float cross = h ? items[i].preferred.y : items[i].preferred.x;
    if (controlCross && expandCross) cross = crossAvail;
    // Negative for a child larger than the space across; centred, it then sticks out equally on
    // both sides.
    float crossFree = crossAvail - cross;
    float crossOffset = crossFree * (h ? AlignYFromTop(childAlignment) : AlignX(childAlignment));
    UiRect r;
    if (h) {
      r.size = {items[i].mainSize, cross};
      r.min.x = rect.min.x + paddingLeft + along;
      r.min.y = rect.max().y - paddingTop - crossOffset - cross;
    } else {
      r.size = {cross, items[i].mainSize};
      r.min.x = rect.min.x + paddingLeft + crossOffset;
      r.min.y = rect.max().y - paddingTop - along - items[i].mainSize;
    }
    items[i].rt->SetRect(r);
    along += items[i].mainSize + spacing;
  }
}

}  // namespace engine
