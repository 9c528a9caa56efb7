// Rectangle checks for layout tests: containment with half a unit of slack (layout rounds
// to whole pixels) and a readable form for failure messages.
#pragma once

#include <string>

#include "engine/ui/rect_transform.h"

namespace gbtest {

inline bool Inside(const engine::UiRect& in, const engine::UiRect& out) {
  const float e = 0.5f;
  return in.min.x >= out.min.x - e && in.min.y >= out.min.y - e && in.max().x <= out.max().x + e &&
         in.max().y <= out.max().y + e;
}

inline std::string Str(const engine::UiRect& r) {
  return "[" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + " .. " + std::to_string(r.max().x) +
         ", " + std::to_string(r.max().y) + "]";
}

}  // namespace gbtest
