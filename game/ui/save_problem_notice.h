// Tells the player, once a run, that progress cannot be saved (SaveProblem's text: the
// data folder and what failed). Sits on an object of the menus' canvas that stays
// active; shows `panel` with the text in `label` for `seconds` of real time (so it counts
// down while the game is paused too) as soon as a problem is noted, then hides it for
// the rest of the run.
//
// Authored fields: panel, label, seconds. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace game {

class SaveProblemNotice : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<SaveProblemNotice>& f);

  engine::Ref<engine::GameObject> panel;  // shown while the notice is up
  engine::Ref<engine::Text> label;        // takes the problem's text
  float seconds = 10;                     // real seconds the notice stays up

  bool shown() const { return _shown; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool _shown = false;
  float _left = 0;
};

}  // namespace game
