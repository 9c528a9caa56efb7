// The window mode's frame loop in a web page (web builds only): the browser calls the
// loop's pass once a display frame instead of the program looping on its own.
#pragma once

#include <functional>

namespace app {

// Hands the frame loop to the browser and does not return. `pass` runs once a display
// frame until it returns false; then `finish` runs once and the page's
// Module.onGameEnded(), if it has one, is called. `frames` (the game frames run so far)
// is what gravball_frame_count() reports to the page. `pass` and `finish` must own (or
// reach through what they own) everything they use: the caller's stack does not outlive
// this call, which leaves main by a thrown exception.
void RunInBrowser(std::function<bool()> pass, std::function<void()> finish, const int* frames);

}  // namespace app
