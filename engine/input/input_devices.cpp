#include "engine/input/input_devices.h"

#include "engine/input/input.h"

namespace engine {

std::vector<InputDevice> AttachedDevices(const Input& input) {
  std::vector<InputDevice> out;
  out.reserve(input.pads().size());
  // A stick counts as used from half way out: drift never gets that far.
  constexpr float kPushed = 0.5f;
  for (const Pad& p : input.pads())
    out.push_back(InputDevice{p.instanceId(), p.name(), p.anyButtonDown(), p.family(), p.connectedThisFrame(),
                              p.leftStick().Length() >= kPushed || p.rightStick().Length() >= kPushed});
  return out;
}

}  // namespace engine
