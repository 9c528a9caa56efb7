// Registers the component types of level objects (portals, jars, hazards, deaths, pieces) with the engine's
// component registry. Called by RegisterGameComponents.
#pragma once

namespace game {
void RegisterLevelComponents();
}
