/*
 * Turns input codes into names and names back into codes, through one constant table per enum in
 * which a code's value is its index. The name functions go through NameAt, which answers "?" for a
 * value outside the table; the FromName functions go through Find, whose -1 becomes nullopt. Touch
 * phases are only turned into names here.
 */
#include "engine/input/input_codes.h"

#include <array>

namespace engine {
namespace {

// Expands the same list as the enum, so a key added there gets its name at the matching index;
// None is put first by hand because the list leaves it out.
#define GRAVBALL_INPUT_KEY_NAME(name) #name,
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {"None",
                                                               GRAVBALL_INPUT_KEYS(GRAVBALL_INPUT_KEY_NAME)};
#undef GRAVBALL_INPUT_KEY_NAME

// Must stay in PadButton's order: swapped entries still compile but give wrong codes and names
// both ways.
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
constexpr std::array<std::string_view, kPadFamilyCount> kPadFamilyNames = {
    "Unknown", "Xbox360", "XboxOne", "PS3", "PS4", "PS5", "SwitchPro", "Other",
};
constexpr std::array<std::string_view, kPointerButtonCount> kPointerButtonNames = {"Left", "Middle", "Right"};
// TouchPhase has no Count, so the size is written by hand and must grow with the enum.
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

// A Count value lands one past the end and gives "?", which is in none of the tables and so does
// not read back as a code.
template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int index) {
  return (index >= 0 && static_cast<size_t>(index) < N) ? names[index] : std::string_view("?");
}

}  // namespace

std::string_view KeyName(Key key) {
  return NameAt(kKeyNames, static_cast<int>(key));
}

// For example "a" matches index 1 and gives Key::A, while "none" gives nullopt.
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

std::string_view PadFamilyName(PadFamily family) {
  return NameAt(kPadFamilyNames, static_cast<int>(family));
}

// Unlike None for keys, "Unknown" is accepted and returns PadFamily::Unknown, so a caller can tell
// it from an unrecognised name, which gives nullopt.
std::optional<PadFamily> PadFamilyFromName(std::string_view name) {
  int i = Find(kPadFamilyNames, name);
  if (i < 0) return std::nullopt;
  return static_cast<PadFamily>(i);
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
