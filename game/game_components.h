// Registers every game component type with the engine's component registry, so that
// scene files can name them. Called once by the app and by the tests before loading.
#pragma once

namespace game {
void RegisterGameComponents();
}
