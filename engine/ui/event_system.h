// The UI's selection system: holds the selected widget and turns keyboard, pad, pointer
// and touch input into widget presses, value changes and selection moves.
//
// Put one on a persistent object; it reads the input every frame in its Update, after
// laying out every canvas (Canvas::ForceUpdateCanvases), all on real time so that menus
// work while the game is paused:
//   - arrow keys, the d-pad and the left stick (past `stickThreshold`) move the selection
//     to the nearest widget in that direction: of the interactable widgets on screen with
//     automatic navigation whose centres lie beyond the selected widget's edge on that
//     side (or, when there is none, at least ahead of its centre), the one with the
//     smallest gap along the direction plus twice the gap across it (0 where the two
//     overlap across it), so a widget straight ahead wins over one off to the side. A
//     held direction repeats after `repeatDelay`, then every `repeatInterval` seconds. A
//     selected slider takes left and right for itself. With nothing selected a direction
//     moves nothing.
//   - Enter, keypad Enter, Space and pad A press the selected widget (OnSubmit); Enter
//     with Alt held does not (Alt+Enter is the full-screen shortcut);
//   - Escape and pad B call the back action (BackAction) of the menu;
//   - the mouse highlights the widget under it; pressing selects that widget, releasing
//     over the same widget clicks it; dragging drags a slider. A touch acts like the
//     left button at the touch's position (the first touch only).
// Clicks, presses and back actions run at the end of the frame, after every component's
// Update, so that a press that resumes the game or changes the scene is not also read as
// game input by components later in the same frame.
//
// Who is steering. `usingPointer()` is true from the start and whenever the pointer moved
// or pressed or a touch began; a direction, a submit or a back key or any pad button
// makes it false. Each switch calls `onControllerInput` or `onPointerInput` once (the
// menus bind these to know whether to keep a widget selected).
//
// Main thread only. SetSelectedGameObject may be called from any callback.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Selectable;

class EventSystem : public Component {
 public:
  static void DeclareFields(FieldList<EventSystem>& f) {
    f.Field("firstSelected", &EventSystem::firstSelected)
        .Field("repeatDelay", &EventSystem::repeatDelay)
        .Field("repeatInterval", &EventSystem::repeatInterval)
        .Field("stickThreshold", &EventSystem::stickThreshold)
        .Field("onControllerInput", &EventSystem::onControllerInput)
        .Field("onPointerInput", &EventSystem::onPointerInput);
  }

  // Selected when the event system starts; may be empty.
  Ref<GameObject> firstSelected;
  float repeatDelay = 0.4f;      // real seconds before a held direction repeats
  float repeatInterval = 0.12f;  // real seconds between repeats
  float stickThreshold = 0.5f;   // how far the stick must be pushed to count as a direction

  UiEvent<> onControllerInput;
  UiEvent<> onPointerInput;

  // The selected object (any object, usually a widget); empty when none.
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Selects `object` (nullptr clears the selection); the widgets on the old and the new
  // object learn of it.
  void SetSelectedGameObject(GameObject* object);
  bool usingPointer() const { return usingPointer_; }
  // While suspended it reads no keys, pads, pointer or touches at all (a screen that
  // waits for the next key or button for itself, such as a rebinding, sets it).
  void SetInputSuspended(bool suspended) { inputSuspended_ = suspended; }
  bool inputSuspended() const { return inputSuspended_; }

  // The widget found from `from` in `direction` (unit vector, y up) by the rule above;
  // nullptr when there is none. Reads the last layout pass.
  Selectable* FindSelectable(const Selectable& from, Vec2 direction) const;
  // The topmost interactable widget under a canvas-independent window point, or nullptr.
  Selectable* WidgetAt(Vec2 windowPixels) const;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  enum class Pending { Submit, Click, Back };
  Sequence Dispatcher();
  void Dispatch();
  void SetPointerMode(bool pointer);
  Vec2 ReadDirection();
  void PointerDown(Vec2 windowPixels);
  void PointerHeld(Vec2 windowPixels);
  void PointerUp(Vec2 windowPixels);
  void Hover(Vec2 windowPixels);
  Vec2 CanvasPoint(const Selectable& s, Vec2 windowPixels) const;

  Ref<GameObject> selected_;
  Ref<Selectable> hovered_;
  Ref<Selectable> pressed_;
  bool usingPointer_ = true;
  bool inputSuspended_ = false;
  bool havePointer_ = false;
  Vec2 lastPointer_;
  int64_t touchId_ = -1;
  Vec2 heldDirection_;
  double nextRepeat_ = 0;
  struct Queued {
    Pending kind;
    Ref<Component> target;
  };
  std::vector<Queued> pending_;
};

}  // namespace engine
