// The options screen's delete-save question: ask, then delete the save record or cancel.
//
// AskDelete sets the navigation's selection history aside, gives it a fresh one, makes
// `defaultButton` its starting widget, clears the selection and shows `question` (the
// navigation then selects the default button). DeleteSave deletes the stored record
// ("gameSave1"; on tvOS also the preference copy), reloads the save manager's record
// (now empty) and drops the statistics' working copy, so that a level being played does
// not write its run into the dropped record; then RemoveQuestion. RemoveQuestion gives the
// navigation its history back, clears the selection and hides `question`, so that the
// widget used before the question is selected again. The settings stay stored.
//
// When the options screen is shown, the question is hidden. The operations are bound to
// the screen's buttons. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "game/ui/menu_navigation_addition.h"

namespace game {

class DeleteSaveController : public engine::Component {
 public:
  // Authored: navigation, question, defaultButton.
  static void DeclareFields(engine::FieldList<DeleteSaveController>& f);

  engine::Ref<MenuNavigationAddition> navigation;
  engine::Ref<engine::GameObject> question;
  engine::Ref<engine::GameObject> defaultButton;
  // The navigation's history while the question is shown.
  std::vector<engine::Ref<engine::GameObject>> prevMenuOptions;

  void AskDelete();
  void DeleteSave();
  void RemoveQuestion();

 protected:
  void OnEnable() override;

 private:
  void ClearSelection();
};

}  // namespace game
