/*
 * Runs onClick for a click or a submit, both only while interactable.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnSubmit() {
  if (!IsInteractable()) return;
  FlashPressed();
  Press();
}

}  // namespace engine
