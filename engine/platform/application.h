// What the game asks of the application it runs in: to quit, and to open a web page in
// the system's browser. One per Engine (Engine::application()).
//
// Quit() only asks: the program's frame loop reads quitRequested() after each frame and
// ends the run (the window closes with the engine). Opening an address accepts only web
// addresses (http:// or https:// followed by a host, no spaces or control characters),
// since addresses come from content files; anything else is refused with a log line.
// Headless, the address is logged ("Open URL: ...") instead of opened.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Application {
 public:
  explicit Application(bool headless) : headless_(headless) {}

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // True when the address was handed to the browser (or, headless, logged).
  bool OpenURL(const std::string& url);
  // The part of the check above: a plain http or https address.
  static bool IsWebAddress(std::string_view url);
  // The last address opened (or, headless, logged) in this run; empty before any.
  const std::string& lastOpenedURL() const { return lastOpened_; }

 private:
  bool headless_;
  bool quitRequested_ = false;
  std::string lastOpened_;
};

}  // namespace engine
