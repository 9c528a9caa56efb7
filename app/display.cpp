/*
 * Starts SDL's video subsystem and judges from the driver it settled on whether a window would be
 * seen. The constructor leaves its verdict in problem_, and the destructor gives the subsystem
 * back only if it was started.
 */
#include "app/display.h"

#include <SDL.h>

#include <string_view>

namespace app {
namespace {
// SDL_VIDEODRIVER (a hint or the environment variable) names `driver`. It may hold a
// comma-separated list of drivers to try.
bool AskedFor(const std::string& driver) {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!hint) return false;
  std::string_view list(hint);
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view name = list.substr(0, comma);
    // Comparing the sizes first rules out prefixes such as "off", and bounds the comparison, since
    // `name` is a slice with no terminator of its own.
    if (name.size() == driver.size() && SDL_strncasecmp(name.data(), driver.c_str(), name.size()) == 0)
      return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}
}  // namespace

bool ShowsNothing(const std::string& driver) {
  return driver == "offscreen" || driver == "dummy";
}

DisplayProbe::DisplayProbe() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    problem_ = std::string("no display to open the window on (") + SDL_GetError() +
               "); set DISPLAY or WAYLAND_DISPLAY, or run --headless";
    return;
  }
  started_ = true;
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current ? current : "";
  // started_ stays true here although there is a problem, so the destructor still shuts the
  // subsystem down.
  if (ShowsNothing(driver) && !AskedFor(driver))
    problem_ = "no display to open the window on (SDL found only its \"" + driver +
               "\" video driver, which shows nothing); set DISPLAY or WAYLAND_DISPLAY, or run --headless";
}

DisplayProbe::~DisplayProbe() {
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace app
