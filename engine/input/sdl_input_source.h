// Window-mode input: reads SDL's event queue and translates keyboard, mouse, touch,
// window-focus, quit and game-controller events into InputEvents.
//
// Pads go through SDL's game-controller API: a pad that SDL reports as added is opened
// and reported with its instance id and SDL_GameControllerName; removal closes it. Pads
// attached at start are reported in the first frame (SDL announces them as added).
// Creating the source starts SDL's game-controller subsystem (and with it SDL's event
// queue); it does not need or start SDL video. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_source.h"

union SDL_Event;

namespace engine {

class SdlInputSource : public InputSource {
 public:
  // Starts SDL's game-controller subsystem and reads `padMappingFile` (SDL's mapping
  // format) if the path is not empty: a missing file is fine (logged at debug level), a
  // file SDL cannot use is logged as a warning and ignored. Returns nullptr, with a log
  // line, if the subsystem cannot start.
  static std::unique_ptr<SdlInputSource> Create(const std::string& padMappingFile = {});
  ~SdlInputSource() override;
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  // Drains SDL's queue (SDL_PollEvent) and appends the translated events.
  void Poll(std::vector<InputEvent>& out) override;
  // SDL_GameControllerRumble on the open pad; false for a pad without rumble.
  bool Rumble(int32_t padId, float low, float high, uint32_t ms) override;

  // Called with every SDL event taken from the queue, input or not, before it is
  // translated: the window and renderer use it for resize and expose events. The
  // observer must not poll SDL events itself.
  void SetEventObserver(std::function<void(const SDL_Event&)> observer) { observer_ = std::move(observer); }

  // Number of pad mappings read from the mapping file at creation (0 if none).
  int padMappingsRead() const { return padMappingsRead_; }

 private:
  SdlInputSource() = default;
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out);

  std::function<void(const SDL_Event&)> observer_;
  std::vector<std::pair<int32_t, void*>> controllers_;  // instance id -> SDL_GameController*
  int padMappingsRead_ = 0;
};

// The engine's key for an SDL scancode; Key::None for keys the engine has no code for.
Key KeyFromSdlScancode(int scancode);

}  // namespace engine
