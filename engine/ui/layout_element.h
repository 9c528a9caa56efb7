// What a child tells the layout group that places it: the size it would like and how much
// of the space left over it takes. A negative preferred size means "use my RectTransform's
// sizeDelta"; `ignoreLayout` keeps the child out of the group (it is placed by its own
// anchors inside the group's rectangle).
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace engine {

class LayoutElement : public Component {
 public:
  static void DeclareFields(FieldList<LayoutElement>& f) {
    f.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
  }

  bool ignoreLayout = false;
  float preferredWidth = -1;   // canvas units; < 0: the RectTransform's sizeDelta.x
  float preferredHeight = -1;  // canvas units; < 0: the RectTransform's sizeDelta.y
  float flexibleWidth = -1;    // share of the leftover width; < 0: the group's default
  float flexibleHeight = -1;   // share of the leftover height; < 0: the group's default
};

}  // namespace engine
