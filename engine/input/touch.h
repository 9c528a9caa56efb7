// One finger on the screen as seen in the current frame; `Input` keeps the frame's list.
#pragma once

#include <cstdint>

#include "engine/base/math.h"
#include "engine/input/input_codes.h"

namespace engine {

// One finger on the screen in the current frame.
struct Touch {
  int64_t id = 0;  // stable while the finger stays down; may be reused afterwards
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // window pixels, origin top left, y down
};

}  // namespace engine
