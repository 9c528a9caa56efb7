#include "game/ball/ball_components.h"

#include "engine/scene/component_registry.h"
#include "game/ball/ball_controller.h"

namespace game {

void RegisterBallComponents() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<BallController>("BallController");
}

}  // namespace game
