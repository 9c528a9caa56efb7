// The modifier kinds a level hands out. The numbers matter: they index the picture tables
// of the pickups and of the HUD cards directly (entries 3 to 10 are never used).
#pragma once

namespace game {

enum class ballModifier : int {
  jump = 0,
  sizeUp = 1,
  sizeDown = 2,
  gravityWest = 11,
  gravityNorth = 12,
  gravityEast = 13,
  gravitySouth = 14,
  none = 15,
};

// Name table for scene files ("gravityNorth", ...), in value order.
#define GRAVBALL_BALL_MODIFIER_NAMES                                                                    \
  {"jump", ::game::ballModifier::jump}, {"sizeUp", ::game::ballModifier::sizeUp},                       \
      {"sizeDown", ::game::ballModifier::sizeDown}, {"gravityWest", ::game::ballModifier::gravityWest}, \
      {"gravityNorth", ::game::ballModifier::gravityNorth},                                             \
      {"gravityEast", ::game::ballModifier::gravityEast},                                               \
      {"gravitySouth", ::game::ballModifier::gravitySouth}, {                                           \
    "none", ::game::ballModifier::none                                                                  \
  }

}  // namespace game
