// Input scripts: a run's input as plain text, one event per line, for headless runs,
// replays and tests. The window mode writes the same format with --record FILE.
//
//   # comment: '#' starts a comment anywhere outside a quoted name; blank lines are fine
//   <frame> down <Key>                        key pressed
//   <frame> up <Key>                          key released
//   <frame> pointer move <x> <y>              mouse position in window pixels (top left 0 0)
//   <frame> pointer down <Button>             mouse button pressed: Left, Middle or Right
//   <frame> pointer up <Button>               mouse button released
//   <frame> touch <id> begin <x> <y>          a finger touches the screen at x y (pixels)
//   <frame> touch <id> move <x> <y>           it moves
//   <frame> touch <id> end <x> <y>            it is lifted
//   <frame> touch <id> cancel <x> <y>         the system took it away
//   <frame> focus lost                        the window lost the input focus
//   <frame> focus gained                      ... and got it back
//   <frame> quit                              the user asked to close the window
//   <frame> pad <id> connect "<name>" [family] a pad with instance id <id> is plugged in
//   <frame> pad <id> disconnect               ... and unplugged
//   <frame> pad <id> down <PadButton>         pad button pressed
//   <frame> pad <id> up <PadButton>           pad button released
//   <frame> pad <id> axis <PadAxis> <value>   stick or trigger position
//
// <frame> is the frame the event happens in, counted from 0 = the first frame the script
// is played in (or recorded from). Frames never decrease from one line to the next; the
// events of one frame apply in the order of their lines. Something pressed stays held
// until its up line; a down and an up of the same key in one frame make a tap that reads
// as down and up in that frame.
//
// The words of the format (down, pad, axis, ...) are lower case as shown. Names of keys,
// buttons and axes are case-insensitive when read and written as listed here:
//   Key        A..Z, Digit0..Digit9, F1..F12, Space, Return, Escape, Backspace, Tab,
//              CapsLock, LeftShift, RightShift, LeftControl, RightControl, LeftAlt,
//              RightAlt, LeftMeta, RightMeta, LeftArrow, RightArrow, UpArrow, DownArrow,
//              Insert, Delete, Home, End, PageUp, PageDown, Minus, Equals, LeftBracket,
//              RightBracket, Backslash, Semicolon, Quote, Backquote, Comma, Period, Slash,
//              Keypad0..Keypad9, KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply,
//              KeypadDivide, KeypadPeriod, PrintScreen, ScrollLock, Pause, NumLock, Menu
//   PadButton  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder,
//              RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight
//   PadAxis    LeftX, LeftY, RightX, RightY (-1..1, y positive down), TriggerLeft,
//              TriggerRight (0..1)
// Pad ids are instance ids, whole numbers 0..2147483647; touch ids are whole numbers.
// A connect line may end with the pad's family (PadFamily: Unknown, Xbox360, XboxOne,
// PS3, PS4, PS5, SwitchPro, Other), as SDL's controller type reported it; without one it
// is Unknown. Pad names are in double quotes; inside them \" is a quote, \\ a backslash and \xHH any
// byte. Numbers are decimal (1, -0.75, 3.5e-2).
//
// Checks when reading: every line must be well formed, pad events need the pad to be
// connected at that point of the script, a touch moves or ends only while it is down and
// begins only while it is not. Errors name the source, the line and the offending token;
// a script with errors is refused as a whole.
//
// Example:
//   0 pad 0 connect "Xbox One Controller"
//   10 down Space
//   12 up Space
//   30 pad 0 axis LeftX -0.75
//   31 pad 0 down A
//   32 pad 0 up A
//   60 pad 0 axis LeftX 0
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

struct InputScriptEntry {
  int frame = 0;
  InputEvent event;
  bool operator==(const InputScriptEntry&) const = default;
};

struct InputScriptError {
  int line = 0;         // 1-based line number in the source
  std::string token;    // the offending token ("" when something is missing)
  std::string message;  // "<source>:<line>: <what is wrong>", ready to log
};

struct InputScriptResult;

class InputScript {
 public:
  // Reads a script from text. `sourceName` (usually the file name) prefixes the error
  // messages. Never throws; bad input yields errors.
  static InputScriptResult Parse(std::string_view text, std::string_view sourceName = "input script");
  // Reads a script file; a file that cannot be read is one error at line 0.
  static InputScriptResult LoadFile(const std::string& path);

  // One line of the format (no newline) for an event at `frame`.
  static std::string FormatLine(int frame, const InputEvent& event);
  // The whole script as text, one line per entry, each ending in a newline.
  std::string ToText() const;
  // Writes ToText() to `path`; false if the file cannot be written.
  bool SaveFile(const std::string& path) const;

  // Adds an event; entries stay ordered by frame, events of one frame in the order added.
  void Add(int frame, InputEvent event);
  const std::vector<InputScriptEntry>& entries() const { return entries_; }
  // One past the last frame with an event; 0 for an empty script.
  int frameCount() const { return entries_.empty() ? 0 : entries_.back().frame + 1; }

 private:
  std::vector<InputScriptEntry> entries_;
};

struct InputScriptResult {
  InputScript script;  // empty when there are errors
  std::vector<InputScriptError> errors;
  bool ok() const { return errors.empty(); }
};

}  // namespace engine
