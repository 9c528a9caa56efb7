// The ball's four screen directions, used by the jump code.
#pragma once

namespace game {

enum class Direction : int { East = 0, West = 1, North = 2, South = 3 };

}  // namespace game
