// Registers the component types of the ball (motion, ground, modifiers) with the engine's
// component registry. Called by RegisterGameComponents.
#pragma once

namespace game {
void RegisterBallComponents();
}
