// The kind of input device used last.
#pragma once

namespace game {

// Numbers the input device kinds from 0 to 6 and pairs each value with its name in a table macro.
enum class ControllerType : int {
  XBOX360 = 0,
  XBOXOne = 1,
  PS4 = 2,
  PS3 = 3,
  Keyboard = 4,
  None = 5,
  OnScreen = 6
};

// Has no outer braces, so the user supplies them; full qualification lets it expand in any
// namespace.
#define GRAVBALL_CONTROLLER_TYPE_NAMES                                                          \
  {"XBOX360", ::game::ControllerType::XBOX360}, {"XBOXOne", ::game::ControllerType::XBOXOne},   \
      {"PS4", ::game::ControllerType::PS4}, {"PS3", ::game::ControllerType::PS3},               \
      {"Keyboard", ::game::ControllerType::Keyboard}, {"None", ::game::ControllerType::None}, { \
    "OnScreen", ::game::ControllerType::OnScreen                                                \
  }

}  // namespace game
