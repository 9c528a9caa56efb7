// The attached input devices as a player list sees them: every pad, in the order they
// were plugged in, with its name and whether some button of it went down this frame.
// The keyboard is not in the list (its keys are asked of Input directly).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input_codes.h"

namespace engine {

class Input;

struct InputDevice {
  int32_t instanceId = 0;                 // the pad's instance id; what PlayerActionSet::TieToPad takes
  std::string name;                       // e.g. "Xbox One Controller"; "Unknown" when the pad has no name
  bool anyButtonWasPressed = false;       // a standard button (not a stick or trigger) went down this frame
  PadFamily family = PadFamily::Unknown;  // what SDL's controller type says it is
  bool connectedThisFrame = false;        // plugged in this frame
  bool stickPushed = false;               // a stick was pushed well off centre this frame
};

// A snapshot of the current frame's devices.
std::vector<InputDevice> AttachedDevices(const Input& input);

}  // namespace engine
