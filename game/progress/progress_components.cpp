#include "game/progress/progress_components.h"

#include "engine/scene/component_registry.h"

namespace game {

void RegisterProgressComponents() {
  [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
}

}  // namespace game
