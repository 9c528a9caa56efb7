#include "game/level/level_components.h"

#include "engine/scene/component_registry.h"

namespace game {

void RegisterLevelComponents() {
  [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
}

}  // namespace game
