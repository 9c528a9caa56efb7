// Base of the horizontal and vertical layout groups: places the active children that have
// a RectTransform (and no LayoutElement with ignoreLayout) one after the other inside the
// group's rectangle, less `padding`, with `spacing` between them.
//
// Along the group's axis each child gets its preferred size (LayoutElement, else its
// sizeDelta). With `childControlWidth` / `childControlHeight` the group sets that axis's
// size itself: any space left over is shared among the children by their flexible share
// (LayoutElement, else 1 with `childForceExpand...` and 0 without); across the axis a
// controlled child fills the padded rectangle when forced to expand, else keeps its
// preferred size. Without control a child keeps its sizeDelta. Children that do not fill
// the space are placed by `childAlignment`. The children's anchors are not used.
//
// Runs inside the canvas's layout pass; see Canvas::Layout.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class ChildAlignment {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class LayoutGroup : public Component {
 public:
  template <class T>
  static void DeclareLayoutFields(FieldList<T>& f) {
    f.template Field<float>("paddingLeft", &T::paddingLeft)
        .template Field<float>("paddingRight", &T::paddingRight)
        .template Field<float>("paddingTop", &T::paddingTop)
        .template Field<float>("paddingBottom", &T::paddingBottom)
        .template Field<float>("spacing", &T::spacing)
        .template Enum<ChildAlignment>("childAlignment", &T::childAlignment,
                                       {{"UpperLeft", ChildAlignment::UpperLeft},
                                        {"UpperCenter", ChildAlignment::UpperCenter},
                                        {"UpperRight", ChildAlignment::UpperRight},
                                        {"MiddleLeft", ChildAlignment::MiddleLeft},
                                        {"MiddleCenter", ChildAlignment::MiddleCenter},
                                        {"MiddleRight", ChildAlignment::MiddleRight},
                                        {"LowerLeft", ChildAlignment::LowerLeft},
                                        {"LowerCenter", ChildAlignment::LowerCenter},
                                        {"LowerRight", ChildAlignment::LowerRight}})
        .template Field<bool>("childControlWidth", &T::childControlWidth)
        .template Field<bool>("childControlHeight", &T::childControlHeight)
        .template Field<bool>("childForceExpandWidth", &T::childForceExpandWidth)
        .template Field<bool>("childForceExpandHeight", &T::childForceExpandHeight);
  }

  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  float spacing = 0;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  virtual ~LayoutGroup() = default;
  // Sets the rectangle of every child it places, given the group's own rectangle. A
  // group of another kind may instead set the anchors of children it does not place,
  // which the layout pass then reads.
  virtual void Arrange(const UiRect& rect);
  // Whether `child` is one of the children it places.
  virtual bool Places(const GameObject& child) const;

 protected:
  virtual bool horizontal() const = 0;

 private:
  struct Item {
    RectTransform* rt;
    Vec2 preferred;
    float flexMain;
    float mainSize;
  };
  std::vector<Item> items_;
};

}  // namespace engine
