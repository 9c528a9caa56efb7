#include "game/level/death_controller.h"

namespace game {

// The deaths themselves come with the hazards; the entry points are in place so that
// every caller already reaches them.
void DeathController::ExplosionDeath() {}

void DeathController::BorderDeath() {}

void DeathController::LaserDeath() {}

}  // namespace game
