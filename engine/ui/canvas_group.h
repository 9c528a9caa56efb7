// Fades a UI object and everything under it at once: every graphic drawn under an object
// with a CanvasGroup has its alpha multiplied by the group's `alpha` (groups inside groups
// multiply). Only the drawing changes: the graphics keep their own colours, so code that
// sets them (a spent card's grey) and the fade do not fight.
//
// May be set from any callback except a graphic's DrawGraphic.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  static void DeclareFields(FieldList<CanvasGroup>& f) { f.Field("alpha", &CanvasGroup::alpha).Limits(0, 1); }

  float alpha = 1;  // 0 (invisible) to 1 (as drawn)
};

}  // namespace engine
