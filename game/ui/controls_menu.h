// The options' Controls page: lists every action of the ball with its keys and its pad
// controls, and rebinds one when the player picks it and presses the new key or button.
//
// CaptureKey(action) / CapturePad(action), bound to the page's buttons, wait for the next
// key (or pad button or stick push): the menus stop reading input meanwhile (the event
// system is suspended), the slot reads "press a key" / "press a button". The press
// becomes the first key (pad control) of the action through ControlBindings::Rebind: a
// key that another action held swaps over to it, and the status line says so. Escape, a
// mouse click or eight seconds without a press cancel; F11 is refused (it is the
// full-screen key). Each change is stored at once and given to the ball's action set
// (ControlBindings::ChangeForRun). ResetToDefaults puts the default controls back.
//
// `keyTexts` and `padTexts` are the slots' texts, one per action in ControlBindings'
// order (kActions). The texts are filled whenever the page is shown and after every
// change. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/input/input_binding.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"
#include "game/ui/menu_navigation_addition.h"

namespace game {

class ControlsMenu : public engine::Component {
 public:
  // Authored: navigation, keyTexts, padTexts, status.
  static void DeclareFields(engine::FieldList<ControlsMenu>& f);

  static constexpr double kCaptureSeconds = 8;  // real time before a capture gives up

  engine::Ref<MenuNavigationAddition> navigation;
  std::vector<engine::Ref<engine::Text>> keyTexts;
  std::vector<engine::Ref<engine::Text>> padTexts;
  engine::Ref<engine::Text> status;

  void CaptureKey(std::string action);
  void CapturePad(std::string action);
  void ResetToDefaults();
  // Ends a capture without a change.
  void CancelCapture(const std::string& why);
  bool capturing() const { return !_captureAction.empty(); }
  // Fills every slot from the run's controls.
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void BeginCapture(std::string action, engine::InputBinding::Kind kind);
  void EndCapture();
  void Finish(const engine::InputBinding& binding);
  void SetStatus(const std::string& text);
  void SuspendMenus(bool suspended);

  std::string _captureAction;
  engine::InputBinding::Kind _captureKind = engine::InputBinding::Kind::Key;
  double _captureUntil = 0;
};

}  // namespace game
