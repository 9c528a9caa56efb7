// Registration of the menu and HUD components for scene files.
#pragma once

namespace game {

void RegisterUiComponents();

}  // namespace game
