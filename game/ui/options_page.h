// A page of the options screen shown over it (the controls, the assist options): Open
// sets the navigation's selection history aside, makes `firstButton` its starting widget,
// clears the selection and shows `page`, so that the navigation selects the first button;
// Close gives the history back, clears the selection and hides `page`, so that the widget
// that opened it is selected again. The page is hidden whenever the options screen is
// shown. Open and Close are bound to buttons and to the page's back action. Main thread
// only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "game/ui/menu_navigation_addition.h"

namespace game {

class OptionsPage : public engine::Component {
 public:
  // Authored: navigation, page, firstButton.
  static void DeclareFields(engine::FieldList<OptionsPage>& f);

  engine::Ref<MenuNavigationAddition> navigation;
  engine::Ref<engine::GameObject> page;
  engine::Ref<engine::GameObject> firstButton;
  // The navigation's history and starting widget while the page is shown.
  std::vector<engine::Ref<engine::GameObject>> prevMenuOptions;
  engine::Ref<engine::GameObject> prevStartingObject;

  void Open();
  void Close();
  bool IsOpen() const;

 protected:
  void OnEnable() override;

 private:
  void ClearSelection();
};

}  // namespace game
