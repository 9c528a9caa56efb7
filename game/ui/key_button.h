// Lets a keyboard key press the UI button on the same object: the key going down tints
// the button's graphic to its pressed tint and runs the button's click handlers (those a
// click or a tap runs; the button need not be interactable); the key coming up tints it
// back to its normal tint. Losing or gaining the input focus tints it back as well, so
// that no button stays pressed-looking; a key held across a focus change does not click
// again (only a new press does).
//
// At creation the button's disabled tint is set to its normal tint, so that a button
// that is not interactable (pressed by its key only) looks like an idle one.
//
// The tints cross-fade over the button's fadeDuration in real time, so they also play
// while the game is paused. While a tint of this component runs or holds the pressed
// look it wins over the button's own state tint (it is applied after every Update); once
// back at the normal tint the button's own colour set rules again.
//
// Main thread only.
#pragma once

#include <string>

#include "engine/input/input_codes.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/time/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace game {

class KeyButton : public engine::Component {
 public:
  // Authored: key. Operation for the button's click: LogOnClick.
  static void DeclareFields(engine::FieldList<KeyButton>& f);

  engine::Key key = engine::Key::None;
  // The button and the graphic on the same object, fetched at creation.
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Graphic> targetGraphic;

  // Press and release from code.
  void Down();
  void Up();
  // Cross-fades the graphic's tint to `targetColor` (alpha included) over the button's
  // fadeDuration, at once when `instant`; does nothing without a graphic.
  void StartColorTween(engine::Color targetColor, bool instant);
  // Logs "LogOnClick() - " and the text of the first UI text in this object or below.
  void LogOnClick();

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Sequence ColorTween(engine::Color from, engine::Color to, float duration);
  bool holding_ = false;  // the tween's target is to be kept after it ends
};

}  // namespace game
