// What a trip through a scene portal means.
#pragma once

namespace game {

enum class PortalType : int { segment = 0, levelBegin = 1, levelEnd = 2 };

#define GRAVBALL_PORTAL_TYPE_NAMES                                                            \
  {"segment", ::game::PortalType::segment}, {"levelBegin", ::game::PortalType::levelBegin}, { \
    "levelEnd", ::game::PortalType::levelEnd                                                  \
  }

}  // namespace game
