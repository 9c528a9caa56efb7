// Shows, on the on-screen action button of the touch controls, the icon of the modifier
// that the next press will spend: of `modifierButtonIcons` (one object per modifier
// kind, indexed by the numeric value of ballModifier) only the one of the board's
// modifier at modifierPosition is active; all are hidden once every modifier is spent.
//
// The icons are touched only when the next modifier changes: two equal modifiers in a
// row leave the icon as it is. `prevModifier` starts at jump, so a first jump leaves the
// icons as the scene has them until the next modifier differs. An entry missing from the
// table (or null) shows nothing for that kind. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "game/core/ball_modifier.h"

namespace game {

class ModifierButtonManager : public engine::Component {
 public:
  // Authored: modifierButtonIcons.
  static void DeclareFields(engine::FieldList<ModifierButtonManager>& f);

  // The modifier whose icon is shown.
  ballModifier prevModifier = ballModifier::jump;
  std::vector<engine::Ref<engine::GameObject>> modifierButtonIcons;

 protected:
  void Update() override;

 private:
  void HideAll();
};

}  // namespace game
