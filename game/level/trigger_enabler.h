// Shows `objectToEnable` while a ball is inside this object's trigger area: hidden before
// the first frame, shown when a collider tagged "Ball" enters, hidden when one leaves
// (even if another ball is still inside).
//
// A scene file must name `objectToEnable`. Main thread only; runs in the trigger
// callbacks after a physics step.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace game {

class TriggerEnabler : public engine::Component {
 public:
  // Authored: objectToEnable.
  static void DeclareFields(engine::FieldList<TriggerEnabler>& f) {
    f.Field("objectToEnable", &TriggerEnabler::objectToEnable).Required();
  }

  engine::Ref<engine::GameObject> objectToEnable;

 protected:
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  void Show(bool shown);
};

}  // namespace game
