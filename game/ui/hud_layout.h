// Keeps the HUD inside a safe area of the window, whole and readable in any shape from
// 4:3 to 21:9 and in portrait. It sits on the HUD's canvas object beside the GUIController
// and places that controller's widgets in the canvas's layout pass (canvas units):
//   - the level time at the top left, the level text right of it (at the corner when the
//     time is hidden, in a hub), the collectables at the top right, each on its own plate
//     sized to its text, so that nothing of the world (the ball passing under the timer)
//     can make them unreadable; `countIcon` (the gem) just left of the collectables'
//     plate, centred on it, so that the count reads as gems like the entrances' needs;
//   - the modifier cards centred on that row when they fit between the texts, else on a
//     row of their own below them (narrow and portrait windows).
// With a larger text size (RenderSystem::Accessibility::textScale) the plates grow with
// their texts: the authored heights, and the clock's authored width, times the scale.
// The safe area is `margin` plus 2% of the window's shorter side in from every edge (TV
// overscan, rounded corners). Widgets it does not know keep their own anchors.
//
// Runs inside Canvas::Layout; reads only rectangles and text sizes of earlier passes.
// Main thread only.
#pragma once

#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/ui/layout_group.h"

namespace game {

class HudLayout : public engine::LayoutGroup {
 public:
  // Authored: margin, gap, platePadding, countIcon.
  static void DeclareFields(engine::FieldList<HudLayout>& f);

  float margin = 12;                             // canvas units, before the 2% of the shorter side
  float gap = 12;                                // between widgets, canvas units
  float platePadding = 14;                       // a plate's room either side of its text, canvas units
  engine::Ref<engine::RectTransform> countIcon;  // none: the count alone

  // The safe area's inset for a canvas of `size` (canvas units).
  float InsetFor(engine::Vec2 size) const;
  // Whether the last pass put the cards on a row of their own.
  bool cardsOnOwnRow() const { return cardsOnOwnRow_; }
  // How far down from the canvas's top the rows of the last pass reach (canvas units):
  // what is placed below this is clear of the texts and the cards. The pointer's dot
  // under a card is not counted.
  float bottom() const { return bottom_; }

  void Arrange(const engine::UiRect& rect) override;
  bool Places(const engine::GameObject&) const override { return false; }

 protected:
  bool horizontal() const override { return true; }

 private:
  bool cardsOnOwnRow_ = false;
  // The plates' authored sizes, before the player's text size (taken at the first pass).
  engine::Vec2 timeBase_, levelBase_, countBase_;
  float bottom_ = 0;
};

}  // namespace game
