// A push button: a click (pointer press and release on it), Enter / Space / pad A while it
// is selected, or a touch that begins and ends on it calls `onClick`. A button that is not
// interactable ignores all of them.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
 public:
  static void DeclareFields(FieldList<Button>& f) {
    DeclareSelectableFields(f);
    f.Field("onClick", &Button::onClick).Operation("Press", &Button::Press);
  }

  UiEvent<> onClick;

  // Calls onClick when the button is interactable; what a click and a submit do.
  void Press();

  void OnSubmit() override;
  void OnPointerClick() override { Press(); }
};

}  // namespace engine
