// Where a frame's input events come from. `Input` asks its source once per frame, at the
// start of the frame, for the events that happened since the last frame. The SDL source
// (window mode), the script player (headless runs, replays) and test doubles implement it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends this frame's events to `out`, in the order they happened. Called once per
  // frame by Input::BeginFrame; the first call is the source's frame 0.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
  // Makes pad `padId` rumble: `low` and `high` are the strengths (0..1) of its low- and
  // high-frequency motors, for `ms` milliseconds (a new request replaces a running one).
  // False where the source or the pad has no rumble (scripts, a pad without motors).
  virtual bool Rumble(int32_t padId, float low, float high, uint32_t ms) { return false; }
};

}  // namespace engine
