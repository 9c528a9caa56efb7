#include "game/ball/ball_components.h"

#include "engine/scene/component_registry.h"

namespace game {

void RegisterBallComponents() {
  [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
}

}  // namespace game
