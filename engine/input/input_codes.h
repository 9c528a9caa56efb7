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

// Every key once, in code order; the enum and the names are both made from this list.
// clang-format off
#define GRAVBALL_INPUT_KEYS(KEY_)                                                                          \
  KEY_(A) KEY_(B) KEY_(C) KEY_(D) KEY_(E) KEY_(F) KEY_(G) KEY_(H) KEY_(I) KEY_(J) KEY_(K) KEY_(L)          \
  KEY_(M) KEY_(N) KEY_(O) KEY_(P) KEY_(Q) KEY_(R) KEY_(S) KEY_(T) KEY_(U) KEY_(V) KEY_(W) KEY_(X)          \
  KEY_(Y) KEY_(Z) KEY_(Digit0) KEY_(Digit1) KEY_(Digit2) KEY_(Digit3) KEY_(Digit4) KEY_(Digit5)            \
  KEY_(Digit6) KEY_(Digit7) KEY_(Digit8) KEY_(Digit9) KEY_(F1) KEY_(F2) KEY_(F3) KEY_(F4) KEY_(F5)         \
  KEY_(F6) KEY_(F7) KEY_(F8) KEY_(F9) KEY_(F10) KEY_(F11) KEY_(F12) KEY_(Space) KEY_(Return)               \
  KEY_(Escape) KEY_(Backspace) KEY_(Tab) KEY_(CapsLock) KEY_(LeftShift) KEY_(RightShift)                   \
  KEY_(LeftControl) KEY_(RightControl) KEY_(LeftAlt) KEY_(RightAlt) KEY_(LeftMeta) KEY_(RightMeta)         \
  KEY_(LeftArrow) KEY_(RightArrow) KEY_(UpArrow) KEY_(DownArrow) KEY_(Insert) KEY_(Delete) KEY_(Home)      \
  KEY_(End) KEY_(PageUp) KEY_(PageDown) KEY_(Minus) KEY_(Equals) KEY_(LeftBracket) KEY_(RightBracket)      \
  KEY_(Backslash) KEY_(Semicolon) KEY_(Quote) KEY_(Backquote) KEY_(Comma) KEY_(Period) KEY_(Slash)         \
  KEY_(Keypad0) KEY_(Keypad1) KEY_(Keypad2) KEY_(Keypad3) KEY_(Keypad4) KEY_(Keypad5) KEY_(Keypad6)        \
  KEY_(Keypad7) KEY_(Keypad8) KEY_(Keypad9) KEY_(KeypadEnter) KEY_(KeypadPlus) KEY_(KeypadMinus)           \
  KEY_(KeypadMultiply) KEY_(KeypadDivide) KEY_(KeypadPeriod) KEY_(PrintScreen) KEY_(ScrollLock)            \
  KEY_(Pause) KEY_(NumLock) KEY_(Menu)
// clang-format on

#define GRAVBALL_INPUT_KEY_ENUM(name) name,
enum class Key : uint8_t {
  None = 0,
  GRAVBALL_INPUT_KEYS(GRAVBALL_INPUT_KEY_ENUM)  //
  Count                                         // number of codes, not a key
};
#undef GRAVBALL_INPUT_KEY_ENUM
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

// The family of a pad as SDL's controller type tells it (SDL_GameControllerGetType):
// what its buttons are called and look like. Unknown when SDL cannot tell (an older SDL,
// a pad it has no type for, a script that names none); a game then guesses from the name.
enum class PadFamily : uint8_t { Unknown = 0, Xbox360, XboxOne, PS3, PS4, PS5, SwitchPro, Other, Count };
inline constexpr int kPadFamilyCount = static_cast<int>(PadFamily::Count);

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
std::string_view PadFamilyName(PadFamily family);
std::optional<PadFamily> PadFamilyFromName(std::string_view name);
std::string_view PointerButtonName(PointerButton button);
std::optional<PointerButton> PointerButtonFromName(std::string_view name);
std::string_view TouchPhaseName(TouchPhase phase);

}  // namespace engine
