/*
 * Adds InputController and MobileControls to the shared component registry, each under a string
 * equal to its class name.
 */
#include "game/ball/input_components.h"

#include "engine/scene/component_registry.h"
#include "game/ball/input_controller.h"
#include "game/ball/mobile_controls.h"

namespace game {

void RegisterInputComponents() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<InputController>("InputController");
  r.Register<MobileControls>("MobileControls");
}

}  // namespace game
