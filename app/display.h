// Whether the program has a display to open its window on.
//
// SDL tries its video drivers in turn and, when none reaches a display, may fall back to
// one that shows nothing ("offscreen" or "dummy"): a window there would play unseen and,
// without --frames, never end. A driver that shows nothing is accepted only when it was
// asked for by name (SDL_VIDEODRIVER, as the tests do).
#pragma once

#include <string>

namespace app {

// Starts SDL's video subsystem and holds it while it lives, so that the window opened
// after it does not start the subsystem a second time. Main thread only.
class DisplayProbe {
 public:
  DisplayProbe();
  ~DisplayProbe();
  DisplayProbe(const DisplayProbe&) = delete;
  DisplayProbe& operator=(const DisplayProbe&) = delete;

  // Empty when there is a display; otherwise one line saying why there is none.
  const std::string& problem() const { return problem_; }

 private:
  bool started_ = false;
  std::string problem_;
};

// True for the video drivers that show nothing.
bool ShowsNothing(const std::string& driver);

}  // namespace app
