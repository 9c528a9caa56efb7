/*
 * Merges two sources into one frame's events, letting only quits through from the window.
 */
#include "engine/input/window_replay_source.h"

#include <utility>

namespace engine {

WindowReplaySource::WindowReplaySource(std::unique_ptr<InputSource> replay,
                                       std::unique_ptr<InputSource> window)
    : replay_(std::move(replay)), window_(std::move(window)) {}

void WindowReplaySource::Poll(std::vector<InputEvent>& out) {
  // Emptied first, because a source may append, and last frame's quits would then be sent again.
  windowEvents_.clear();
  window_->Poll(windowEvents_);
  for (const InputEvent& e : windowEvents_) {
    if (e.type == InputEvent::Type::Quit) out.push_back(e);
  }
  replay_->Poll(out);
}

}  // namespace engine
