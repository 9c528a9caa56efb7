#include "game/game_components.h"

#include "engine/scene/component_registry.h"
#include "game/demo/demo_pusher.h"
#include "game/demo/random_scatter.h"

namespace game {

void RegisterGameComponents() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<DemoPusher>("DemoPusher");
  r.Register<RandomScatter>("RandomScatter");
}

}  // namespace game
