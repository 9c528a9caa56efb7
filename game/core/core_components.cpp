/*
 * Registers the core component types with the engine's registry, each under a string equal to its
 * class name. The strings are separate literals, so renaming a class does not change the name it
 * is registered under.
 */
#include "game/core/core_components.h"

#include "engine/scene/component_registry.h"
#include "game/core/board_manager.h"
#include "game/core/game_manager.h"
#include "game/core/modifier_controller.h"
#include "game/core/modifier_icon.h"
#include "game/core/multiplayer_controller.h"
#include "game/core/start_controller.h"
#include "game/core/unique_id.h"

namespace game {

void RegisterCoreComponents() {
  // Held by reference so that registrations reach the shared registry.
  auto& r = engine::ComponentRegistry::Get();
  r.Register<GameManager>("GameManager");
  r.Register<BoardManager>("BoardManager");
  r.Register<ModifierController>("ModifierController");
  r.Register<ModifierIcon>("ModifierIcon");
  r.Register<StartController>("StartController");
  r.Register<MultiplayerController>("MultiplayerController");
  r.Register<UniqueId>("UniqueId");
}

}  // namespace game
