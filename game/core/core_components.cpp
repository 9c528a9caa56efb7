#include "game/core/core_components.h"

#include "engine/scene/component_registry.h"

namespace game {

void RegisterCoreComponents() {
  [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
}

}  // namespace game
