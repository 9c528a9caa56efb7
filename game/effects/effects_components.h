// Registers the component types of presentation effects (camera, shake, particles) with the engine's
// component registry. Called by RegisterGameComponents.
#pragma once

namespace game {
void RegisterEffectsComponents();
}
