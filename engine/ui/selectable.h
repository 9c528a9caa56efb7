// Base of the widgets the event system can select, press and steer: Button, Toggle,
// Slider.
//
// Colour set. The widget tints its `targetGraphic` (default: the first graphic on its
// own object) by its state, fading from the tint shown to the new one over `fadeDuration`
// seconds of real time (so it fades while the game is paused):
//   disabled     `interactable` is false
//   pressed      the pointer is held down on it, or it was just pressed by a key or pad
//   highlighted  the pointer is over it
//   selected     it is the event system's selected widget
//   normal       otherwise
// (the first that applies). A widget that comes back on screen shows its tint at once.
//
// `navigation` None keeps the widget out of the directional navigation (it can still be
// clicked and selected by code). The event system sets the pointer and selection flags;
// nothing else should. Main thread only.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class SelectableNavigation { Automatic = 0, None = 1 };
enum class SelectionState { Normal = 0, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component {
 public:
  template <class T>
  static void DeclareSelectableFields(FieldList<T>& f) {
    f.template Field<bool>("interactable", &T::interactable)
        .template Field<Ref<Graphic>>("targetGraphic", &T::targetGraphic)
        .template Field<Color>("normalColor", &T::normalColor)
        .template Field<Color>("highlightedColor", &T::highlightedColor)
        .template Field<Color>("pressedColor", &T::pressedColor)
        .template Field<Color>("selectedColor", &T::selectedColor)
        .template Field<Color>("disabledColor", &T::disabledColor)
        .template Field<float>("fadeDuration", &T::fadeDuration)
        .template Enum<SelectableNavigation>(
            "navigation", &T::navigation,
            {{"Automatic", SelectableNavigation::Automatic}, {"None", SelectableNavigation::None}});
  }

  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration = 0.1f;  // real seconds
  SelectableNavigation navigation = SelectableNavigation::Automatic;

  // Interactable, enabled and on an object active in the tree.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  SelectionState state() const;
  // Its rectangle (its RectTransform's, else its nearest parent's), canvas units.
  UiRect rect() const;

  // --- what the event system tells it -------------------------------------------------
  void SetHovered(bool on) { hovered_ = on; }
  void SetPointerDown(bool on) { pointerDown_ = on; }
  void SetSelected(bool on) { selected_ = on; }
  // Shows the pressed tint briefly (a key or pad press), for about `fadeDuration`.
  void FlashPressed();
  bool hovered() const { return hovered_; }
  bool isSelected() const { return selected_; }

  // Enter, Space or pad A while selected.
  virtual void OnSubmit() {}
  // A pointer press and release on it.
  virtual void OnPointerClick() {}
  // The pointer went down on it / moved while held (canvas units).
  virtual void OnPointerDown(Vec2 canvasPoint) {}
  virtual void OnDrag(Vec2 canvasPoint) {}
  // A direction pressed while it is selected (unit vector, y up). True when the widget
  // used it (a slider takes left and right); false lets the selection move.
  virtual bool OnMove(Vec2 direction) { return false; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // The tint shown for `s`.
  Color ColorFor(SelectionState s) const;
  void ApplyTint(Color c);

 private:
  bool hovered_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
  double flashUntil_ = -1;  // unscaled time
  Color shown_ = Color::White();
  Color from_ = Color::White();
  Color to_ = Color::White();
  float fadeT_ = 1;
};

}  // namespace engine
