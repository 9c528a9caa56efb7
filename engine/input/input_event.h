// One raw input happening, as a source reports it: a key or button went down or up, a
// pad was plugged in or out, an axis moved, a finger touched, moved or lifted, the window
// gained or lost focus, the user asked to quit. `Input` turns a frame's events, in order,
// into that frame's state. Events come from SDL in window mode and from scripts, replays
// and tests otherwise; the factories below are the way to make them.
//
// Units: pointer and touch positions are window pixels, origin at the top left, y down.
// Axis values are -1..1 (sticks, SDL orientation: y positive down) or 0..1 (triggers).
#pragma once

#include <cstdint>
#include <string>

#include "engine/input/input_codes.h"

namespace engine {

struct InputEvent {
  enum class Type : uint8_t {
    KeyDown,
    KeyUp,
    PointerMove,
    PointerDown,
    PointerUp,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    FocusGained,
    FocusLost,
    Quit,
    PadConnect,
    PadDisconnect,
    PadDown,
    PadUp,
    PadAxisMove,
  };

  Type type = Type::Quit;
  Key key = Key::None;                                // KeyDown, KeyUp
  PointerButton pointerButton = PointerButton::Left;  // PointerDown, PointerUp
  int64_t touchId = 0;                                // Touch*
  int32_t padId = 0;                                  // Pad*: the pad's instance id
  PadButton padButton = PadButton::A;                 // PadDown, PadUp
  PadAxis padAxis = PadAxis::LeftX;                   // PadAxisMove
  float x = 0, y = 0;                                 // PointerMove, Touch*: position in pixels
  float value = 0;                                    // PadAxisMove
  std::string name;                                   // PadConnect: the pad's name
  PadFamily padFamily = PadFamily::Unknown;           // PadConnect: the pad's family

  static InputEvent KeyDown(Key k);
  static InputEvent KeyUp(Key k);
  static InputEvent PointerMove(float x, float y);
  static InputEvent PointerDown(PointerButton b);
  static InputEvent PointerUp(PointerButton b);
  static InputEvent TouchBegin(int64_t id, float x, float y);
  static InputEvent TouchMove(int64_t id, float x, float y);
  static InputEvent TouchEnd(int64_t id, float x, float y);
  static InputEvent TouchCancel(int64_t id, float x, float y);
  static InputEvent FocusGained();
  static InputEvent FocusLost();
  static InputEvent Quit();
  static InputEvent PadConnect(int32_t padId, std::string name, PadFamily family = PadFamily::Unknown);
  static InputEvent PadDisconnect(int32_t padId);
  static InputEvent PadDown(int32_t padId, PadButton b);
  static InputEvent PadUp(int32_t padId, PadButton b);
  static InputEvent PadAxisMove(int32_t padId, PadAxis axis, float value);

  bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
