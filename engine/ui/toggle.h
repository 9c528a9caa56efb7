// An on/off switch. A click, Enter / Space / pad A while selected, or a touch flips it.
// `graphic` (for example a check mark) is shown while it is on. Every change of `isOn`
// through SetIsOn, by the user or by code, calls `onValueChanged` with the new value;
// setting the value it already has changes nothing and notifies nothing.
#pragma once

#include "engine/scene/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable {
 public:
  static void DeclareFields(FieldList<Toggle>& f) {
    DeclareSelectableFields(f);
    f.Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Operation("SetIsOn", &Toggle::SetIsOn);
  }

  bool isOn = false;
  Ref<GameObject> graphic;
  UiEvent<bool> onValueChanged;

  void SetIsOn(bool on);
  // Changes the value and the graphic without notifying.
  void SetIsOnWithoutNotify(bool on);

  void OnSubmit() override;
  void OnPointerClick() override;

 protected:
  void Awake() override;

 private:
  void ShowGraphic();
};

}  // namespace engine
