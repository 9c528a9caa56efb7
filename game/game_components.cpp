/*
 * Fills the component registry before any scene is loaded: two demo types directly, the rest
 * through one function per area of the game. A new component belongs in its area's function; a new
 * area needs its include and a call here.
 */
#include "game/game_components.h"

#include "engine/scene/component_registry.h"
#include "game/ball/ball_components.h"
#include "game/ball/input_components.h"
#include "game/core/core_components.h"
#include "game/demo/demo_pusher.h"
#include "game/demo/random_scatter.h"
#include "game/effects/effects_components.h"
#include "game/level/level_components.h"
#include "game/progress/progress_components.h"
#include "game/ui/ui_components.h"

namespace game {

void RegisterGameComponents() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<DemoPusher>("DemoPusher");
  r.Register<RandomScatter>("RandomScatter");
  RegisterCoreComponents();
  RegisterBallComponents();
  RegisterInputComponents();
  RegisterProgressComponents();
  RegisterLevelComponents();
  RegisterEffectsComponents();
  RegisterUiComponents();
}

}  // namespace game
