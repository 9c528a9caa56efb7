/*
 * Switches groups of prompt objects by hiding all of them and then activating the one that fits.
 * FollowController reads the controller in use and passes on to ChangeController, which reads the
 * icon setting and does the switching. Update compares both values with the ones last applied, so
 * objects are touched only after a change.
 */
#include "game/ui/controller_ui_enabler.h"

#include "engine/scene/game_object.h"
#include "game/core/game_manager.h"
#include "game/progress/settings.h"

namespace game {

void ControllerUIEnabler::DeclareFields(engine::FieldList<ControllerUIEnabler>& f) {
  f.Field("xbox360UI", &ControllerUIEnabler::xbox360UI)
      .Field("xboxOneUI", &ControllerUIEnabler::xboxOneUI)
      .Field("ps3UI", &ControllerUIEnabler::ps3UI)
      .Field("ps4UI", &ControllerUIEnabler::ps4UI)
      .Field("keyboardUI", &ControllerUIEnabler::keyboardUI)
      .Field("touchUI", &ControllerUIEnabler::touchUI);
}

ControllerType ControllerUIEnabler::ControllerInUse() {
  const GameManager* gm = GameManager::instance.Get();
  return gm ? gm->controllerTypeUsed : ControllerType::None;
}

bool ControllerUIEnabler::ButtonIconsSetting() {
  const Settings* s = Settings::instance.Get();
  return s ? s->buttonIcons() : true;
}

void ControllerUIEnabler::Awake() {
  FollowController();
}

void ControllerUIEnabler::OnEnable() {
  FollowController();
}

void ControllerUIEnabler::OnDisable() {
  // The remembered controller and setting stay as they were, which does no harm because OnEnable
  // switches again without comparing.
  HideAll();
}

void ControllerUIEnabler::Update() {
  if (currentController != ControllerInUse() || buttonIcons != ButtonIconsSetting()) FollowController();
}

void ControllerUIEnabler::FollowController() {
  currentController = ControllerInUse();
  ChangeController();
}

void ControllerUIEnabler::HideAll() {
  // Empty groups and references to objects that no longer exist are passed over.
  for (const auto* group : {&xbox360UI, &xboxOneUI, &ps3UI, &ps4UI, &keyboardUI, &touchUI})
    for (const auto& o : *group)
      if (engine::GameObject* g = o.Get()) g->SetActive(false);
}

// Works from the stored currentController and does not ask the game manager again;
// FollowController does that first.
void ControllerUIEnabler::ChangeController() {
  buttonIcons = ButtonIconsSetting();
  // Hiding must come before showing, or an object shared by the shown group and another would end
  // up inactive.
  HideAll();
  // With icons off only this local kind becomes None. currentController keeps the real one, as
  // otherwise Update would see a difference and switch again every frame.
  const ControllerType k = buttonIcons ? currentController : ControllerType::None;
  const std::vector<engine::Ref<engine::GameObject>>* shown = nullptr;
  switch (k) {
    case ControllerType::XBOX360:
      shown = &xbox360UI;
      break;
    case ControllerType::XBOXOne:
      shown = &xboxOneUI;
      break;
    case ControllerType::PS4:
      shown = &ps4UI;
      break;
    case ControllerType::PS3:
      shown = &ps3UI;
      break;
    case ControllerType::Keyboard:
      shown = &keyboardUI;
      break;
    case ControllerType::OnScreen:
      shown = &touchUI;
      break;
    case ControllerType::None:
      break;
  }
  // None leaves all the groups hidden.
  if (!shown) return;
  for (const auto& o : *shown)
    if (engine::GameObject* g = o.Get()) g->SetActive(true);
}

}  // namespace game
