// The "back" of a menu: Escape or pad B calls `onBack` of the nearest BackAction at or
// above the selected widget, or, with nothing selected, of the last one created that is
// active. Put one on each menu panel that has somewhere to go back to.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/ui_event.h"

namespace engine {

class BackAction : public Component {
 public:
  static void DeclareFields(FieldList<BackAction>& f) { f.Field("onBack", &BackAction::onBack); }

  UiEvent<> onBack;

  void Back() { onBack.Invoke(); }
};

}  // namespace engine
