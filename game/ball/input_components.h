// Registers the component types of the ball's input reader and touch controls with the engine's
// component registry. Called by RegisterGameComponents.
#pragma once

namespace game {
void RegisterInputComponents();
}
