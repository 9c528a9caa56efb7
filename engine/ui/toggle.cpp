/*
 * A click and a submit both end in SetIsOn, which stores the value and updates the graphic before
 * it notifies, so listeners already see the new state.
 */
#include "engine/ui/toggle.h"

#include "engine/scene/game_object.h"

namespace engine {

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  // Left alone when it is the toggle's own object: switching that off would hide the toggle
  // itself.
  if (graphic && graphic.Get() != &gameObject()) graphic->SetActive(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn);
}

void Toggle::OnSubmit() {
  if (!IsInteractable()) return;
  FlashPressed();
  SetIsOn(!isOn);
}

void Toggle::OnPointerClick() {
  if (IsInteractable()) SetIsOn(!isOn);
}

}  // namespace engine
