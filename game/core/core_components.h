// Registers the component types of the game core (game manager, board, pickups, start point, player list)
// with the engine's component registry. Called by RegisterGameComponents.
#pragma once

namespace game {
void RegisterCoreComponents();
}
