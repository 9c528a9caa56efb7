// The touch-screen controls: hides its two on-screen buttons before its first frame, and
// offers Action() for a button's click binding in the scene.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace game {

class MobileControls : public engine::Component {
 public:
  // Authored: leftButton, rightButton.
  static void DeclareFields(engine::FieldList<MobileControls>& f);

  engine::Ref<engine::GameObject> leftButton;
  engine::Ref<engine::GameObject> rightButton;

  // For an on-screen button's click: the board's action (which does nothing).
  void Action();

 protected:
  void Start() override;
};

}  // namespace game
