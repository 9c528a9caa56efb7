// Shows the prompts that match the controller in use: of its six groups of objects (one
// per controller kind) exactly one is active while the component is enabled, the group
// of the game manager's controllerTypeUsed, or none when the user has switched button
// icons off (the buttonIcons setting) or the kind is None. The groups follow a change of
// the controller or of the setting within a frame.
//
// At creation and whenever enabled it switches to the current controller; every frame it
// switches again when the controller or the setting differs from what it last applied;
// when disabled it hides all six groups. Without a game manager the controller counts as
// None; without a Settings object button icons count as on (the setting's default).
//
// The groups may hold any number of objects, none included; an object in several groups
// ends as the last switch leaves it (deactivated, then activated if its group is shown).
// Main thread only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "game/core/controller_type.h"

namespace game {

class ControllerUIEnabler : public engine::Component {
 public:
  // Authored: xbox360UI, xboxOneUI, ps3UI, ps4UI, keyboardUI, touchUI.
  static void DeclareFields(engine::FieldList<ControllerUIEnabler>& f);

  std::vector<engine::Ref<engine::GameObject>> xbox360UI;
  std::vector<engine::Ref<engine::GameObject>> xboxOneUI;
  std::vector<engine::Ref<engine::GameObject>> ps3UI;
  std::vector<engine::Ref<engine::GameObject>> ps4UI;
  std::vector<engine::Ref<engine::GameObject>> keyboardUI;
  std::vector<engine::Ref<engine::GameObject>> touchUI;
  // The controller kind the shown group belongs to.
  ControllerType currentController = ControllerType::None;
  // The buttonIcons setting when the groups were last switched.
  bool buttonIcons = true;

  // Re-applies the groups for currentController and the current setting.
  void ChangeController();

  // The game manager's controllerTypeUsed (None without one) and the buttonIcons
  // setting (on without a Settings object).
  static ControllerType ControllerInUse();
  static bool ButtonIconsSetting();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void HideAll();
  void FollowController();
};

}  // namespace game
