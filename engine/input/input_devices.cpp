/*
 * Snapshots the pads by copying each one's id, name and any-button flag, keeping the order Input
 * holds them.
 */
#include "engine/input/input_devices.h"

#include "engine/input/input.h"

namespace engine {

std::vector<InputDevice> AttachedDevices(const Input& input) {
  std::vector<InputDevice> out;
  out.reserve(input.pads().size());
  for (const Pad& p : input.pads()) out.push_back(InputDevice{p.instanceId(), p.name(), p.anyButtonDown()});
  return out;
}

}  // namespace engine
