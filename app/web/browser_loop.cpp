#include "app/web/browser_loop.h"

#include <emscripten.h>

#include <utility>

namespace {

struct BrowserLoop {
  std::function<bool()> pass;
  std::function<void()> finish;
  const int* frames = nullptr;
};

BrowserLoop g_loop;

void OnDisplayFrame() {
  if (g_loop.pass()) return;
  emscripten_cancel_main_loop();
  g_loop.finish();
  EM_ASM({
    if (Module['onGameEnded']) Module['onGameEnded']();
  });
}

}  // namespace

// For the page and its test: the game frames run so far.
extern "C" EMSCRIPTEN_KEEPALIVE int gravball_frame_count() {
  return g_loop.frames ? *g_loop.frames : 0;
}

namespace app {

void RunInBrowser(std::function<bool()> pass, std::function<void()> finish, const int* frames) {
  g_loop.pass = std::move(pass);
  g_loop.finish = std::move(finish);
  g_loop.frames = frames;
  // 0 frames a second: the browser's own display rate (requestAnimationFrame). The last
  // argument makes this call leave main without unwinding its stack.
  emscripten_set_main_loop(OnDisplayFrame, 0, 1);
}

}  // namespace app
