// Registers the component types of progress and settings (save manager, statistics, sound players) with the
// engine's component registry. Called by RegisterGameComponents.
#pragma once

namespace game {
void RegisterProgressComponents();
}
