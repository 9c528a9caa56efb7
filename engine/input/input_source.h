// Where a frame's input events come from. `Input` asks its source once per frame, at the
// start of the frame, for the events that happened since the last frame. The SDL source
// (window mode), the script player (headless runs, replays) and test doubles implement it.
#pragma once

#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends this frame's events to `out`, in the order they happened. Called once per
  // frame by Input::BeginFrame; the first call is the source's frame 0.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
