#include "game/effects/one_shot_effect_helper.h"

#include "engine/engine.h"

namespace game {

void OneShotEffectHelper::OnDisable() {
  // Also reached while the object is being destroyed anyway; destroying twice is
  // harmless.
  engine().Destroy(&gameObject());
}

}  // namespace game
