/*
 * Accepts an address only by its lowercase scheme prefix and a character check, then passes it to
 * SDL, or just logs it when headless.
 */
#include "engine/platform/application.h"

#include <SDL2/SDL.h>

#include "engine/platform/log.h"

namespace engine {

bool Application::IsWebAddress(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("https://"))
    rest = url.substr(8);
  else if (url.starts_with("http://"))
    rest = url.substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/' || rest.size() > 2000) return false;
  // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and fail
  // the test as control characters.
  for (char c : rest)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return false;
  return true;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Info("Not opening \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  lastOpened_ = url;
  if (headless_) {
    Log::Info("Open URL: " + url);
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Info("Could not open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
