#include "engine/input/input_codes.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Digit0",
    "Digit1",
    "Digit2",
    "Digit3",
    "Digit4",
    "Digit5",
    "Digit6",
    "Digit7",
    "Digit8",
    "Digit9",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Space",
    "Return",
    "Escape",
    "Backspace",
    "Tab",
    "CapsLock",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "LeftMeta",
    "RightMeta",
    "LeftArrow",
    "RightArrow",
    "UpArrow",
    "DownArrow",
    "Insert",
    "Delete",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "Minus",
    "Equals",
    "LeftBracket",
    "RightBracket",
    "Backslash",
    "Semicolon",
    "Quote",
    "Backquote",
    "Comma",
    "Period",
    "Slash",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadEnter",
    "KeypadPlus",
    "KeypadMinus",
    "KeypadMultiply",
    "KeypadDivide",
    "KeypadPeriod",
    "PrintScreen",
    "ScrollLock",
    "Pause",
    "NumLock",
    "Menu",
};
// An empty name would mean the table and the enum drifted apart.
constexpr bool AllNamed() {
  for (auto n : kKeyNames)
    if (n.empty()) return false;
  return true;
}
static_assert(AllNamed(), "every Key needs a name");

constexpr std::array<std::string_view, kPadButtonCount> kPadButtonNames = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DPadUp",
    "DPadDown",
    "DPadLeft",
    "DPadRight",
};
constexpr std::array<std::string_view, kPadAxisCount> kPadAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight",
};
constexpr std::array<std::string_view, kPointerButtonCount> kPointerButtonNames = {"Left", "Middle", "Right"};
constexpr std::array<std::string_view, 5> kTouchPhaseNames = {"Began", "Moved", "Stationary", "Ended",
                                                              "Canceled"};

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Index of `name` in `names` (case-insensitive), starting at `first`; -1 if absent.
template <size_t N>
int Find(const std::array<std::string_view, N>& names, std::string_view name, size_t first = 0) {
  for (size_t i = first; i < N; ++i)
    if (SameIgnoringCase(names[i], name)) return static_cast<int>(i);
  return -1;
}

template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int index) {
  return (index >= 0 && static_cast<size_t>(index) < N) ? names[index] : std::string_view("?");
}

}  // namespace

std::string_view KeyName(Key key) {
  return NameAt(kKeyNames, static_cast<int>(key));
}

std::optional<Key> KeyFromName(std::string_view name) {
  int i = Find(kKeyNames, name, 1);  // "None" is not a key one can press
  if (i < 0) return std::nullopt;
  return static_cast<Key>(i);
}

std::string_view PadButtonName(PadButton button) {
  return NameAt(kPadButtonNames, static_cast<int>(button));
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
  int i = Find(kPadButtonNames, name);
  if (i < 0) return std::nullopt;
  return static_cast<PadButton>(i);
}

std::string_view PadAxisName(PadAxis axis) {
  return NameAt(kPadAxisNames, static_cast<int>(axis));
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
  int i = Find(kPadAxisNames, name);
  if (i < 0) return std::nullopt;
  return static_cast<PadAxis>(i);
}

std::string_view PointerButtonName(PointerButton button) {
  return NameAt(kPointerButtonNames, static_cast<int>(button));
}

std::optional<PointerButton> PointerButtonFromName(std::string_view name) {
  int i = Find(kPointerButtonNames, name);
  if (i < 0) return std::nullopt;
  return static_cast<PointerButton>(i);
}

std::string_view TouchPhaseName(TouchPhase phase) {
  return NameAt(kTouchPhaseNames, static_cast<int>(phase));
}

}  // namespace engine
