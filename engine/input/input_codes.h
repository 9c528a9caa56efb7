// The codes the input layer speaks: keyboard keys, pointer buttons, the standard pad
// buttons and axes of SDL's game-controller model, and touch phases. Each has a stable
// name used by input scripts and recordings (KeyName / KeyFromName and friends); names
// are matched case-insensitively when read and always written in the spelling below.
//
// Keys are physical key positions (SDL scancodes), so "W" is the key left of "E" on
// every keyboard layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : uint8_t {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  CapsLock,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  LeftMeta,
  RightMeta,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Insert,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  Minus,
  Equals,
  LeftBracket,
  RightBracket,
  Backslash,
  Semicolon,
  Quote,
  Backquote,
  Comma,
  Period,
  Slash,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadEnter,
  KeypadPlus,
  KeypadMinus,
  KeypadMultiply,
  KeypadDivide,
  KeypadPeriod,
  PrintScreen,
  ScrollLock,
  Pause,
  NumLock,
  Menu,
  Count  // number of codes, not a key
};
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The standard buttons of a game pad, numbered as SDL_GameControllerButton numbers them.
// A, B, X, Y are the face buttons by position (A bottom, B right, X left, Y top).
enum class PadButton : uint8_t {
  A = 0,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};
inline constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);

// The axes of a game pad, numbered as SDL_GameControllerAxis numbers them. Sticks read
// -1..1 with SDL's orientation (x positive right, y positive DOWN); triggers read 0..1.
enum class PadAxis : uint8_t { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
inline constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

enum class PointerButton : uint8_t { Left = 0, Middle, Right, Count };
inline constexpr int kPointerButtonCount = static_cast<int>(PointerButton::Count);

// Phase of a touch in the frame it is reported in.
//   Began       the finger touched down this frame (it may also have moved since)
//   Moved       it was down before and moved this frame
//   Stationary  it was down before and did not move
//   Ended       it was lifted this frame (reported once, gone the next frame)
//   Canceled    the system took it away this frame (reported once, gone the next frame)
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string_view PadAxisName(PadAxis axis);
std::optional<PadAxis> PadAxisFromName(std::string_view name);
std::string_view PointerButtonName(PointerButton button);
std::optional<PointerButton> PointerButtonFromName(std::string_view name);
std::string_view TouchPhaseName(TouchPhase phase);

}  // namespace engine
