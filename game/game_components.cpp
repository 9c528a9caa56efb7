#include "game/game_components.h"

namespace game {
void RegisterGameComponents() {}
}  // namespace game
