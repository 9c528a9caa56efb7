// A replay shown in a window: the frames' input comes from a played-back source (an input
// script), while the window's own event queue is still drained so that closing the window
// ends the run. Of the window's events only quit requests get through; keys, pointer,
// touches, focus changes and pads in the window are dropped, so the replay plays the same
// frames as the same script played headless. Owns both sources. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/input/input_source.h"

namespace engine {

class WindowReplaySource : public InputSource {
 public:
  // `replay` supplies the frames' input; `window` (SDL's queue in window mode, or any
  // source in tests) is drained every frame for its quit requests. Neither may be null.
  WindowReplaySource(std::unique_ptr<InputSource> replay, std::unique_ptr<InputSource> window);

  // The window's quit requests of this frame, then the replay's events of this frame.
  void Poll(std::vector<InputEvent>& out) override;

  InputSource* replay() const { return replay_.get(); }

 private:
  std::unique_ptr<InputSource> replay_;
  std::unique_ptr<InputSource> window_;
  std::vector<InputEvent> windowEvents_;  // kept to reuse its capacity
};

}  // namespace engine
