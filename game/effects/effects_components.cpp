#include "game/effects/effects_components.h"

#include "engine/scene/component_registry.h"

namespace game {

void RegisterEffectsComponents() {
  [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
}

}  // namespace game
