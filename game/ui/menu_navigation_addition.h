// Keeps one widget selected on the shown menu while the user steers with a controller or
// a TV remote, and remembers the widgets that were selected.
//
// Sits on the object that carries the UI's event system (engine::EventSystem), fetched
// before the first frame. Every frame:
//   1. with no `startingObject` (no menu is shown: gameplay) the selection is cleared;
//   2. otherwise, with a controller in use and nothing usable selected (nothing, or a
//      widget that is not on screen), the newest widget of the history that is on screen
//      is selected and it and every newer entry leave the history; failing that,
//      `startingObject` when it is on screen;
//   3. a selected widget that is not the history's newest entry is appended to it (so a
//      widget is never in it twice in a row, and widgets chosen by pointer enter it too).
// A widget is on screen when it and all its parents are active.
//
// OnControllerInput and OnMouseInput are bound to the event system's notifications of a
// switch to a controller or to the pointer. On an Android TV box the navigation starts in
// controller mode (and restores a selection at the end of its first frame). Main thread
// only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/time/sequence.h"
#include "engine/ui/event_system.h"

namespace game {

class MenuNavigationAddition : public engine::Component {
 public:
  // Authored: startingObject.
  static void DeclareFields(engine::FieldList<MenuNavigationAddition>& f);

  // The widget to select when nothing usable is; none while no menu is shown.
  engine::Ref<engine::GameObject> startingObject;
  // The selection history, oldest first.
  std::vector<engine::Ref<engine::GameObject>> lastSelectedObject;
  // The user steers with a controller or remote rather than a pointer or touch.
  bool usingController = false;
  // The event system on the same object, fetched before the first frame.
  engine::Ref<engine::EventSystem> eventSystem;

  // usingController = true, then the SetSelected sequence.
  void OnControllerInput();
  // usingController = false; clears the selection.
  void OnMouseInput();
  void ClearLastSelected() { lastSelectedObject.clear(); }
  // Waits for the end of the frame; then, when nothing is selected, selects the newest
  // history entry on screen (dropping it and newer ones), else startingObject if it is on
  // screen.
  engine::Sequence SetSelected();

  static bool OnScreen(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  // Step 2.1: selects the newest entry on screen; true when one was found.
  bool RestoreFromHistory();
  engine::GameObject* Selected() const;
  void Select(engine::GameObject* object);
};

}  // namespace game
