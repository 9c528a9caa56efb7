#include "game/ball/input_components.h"

#include "engine/scene/component_registry.h"

namespace game {

void RegisterInputComponents() {
  [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
}

}  // namespace game
