// Writes a run's input as an input script (format in input_script.h) by watching the
// state that Input computed each frame and writing the lines that reproduce it: a key
// that went down and up in one frame gives a down and an up line in that frame, a pad
// that was plugged in gives its connect line and then its buttons and axes, and so on.
// Playing the written script into a fresh Input yields the same state in every frame.
//
// Used by Input::StartRecording (window mode, --record FILE); tests use it directly.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/input_codes.h"

namespace engine {

class Input;

class InputRecorder {
 public:
  // Writes to `out`, which must outlive the recorder.
  explicit InputRecorder(std::ostream& out) : out_(out) {}

  // Call once after every Input::BeginFrame. Writes the lines for the changes since the
  // previous call (for the first call: since the state of a new Input: nothing held,
  // pointer at 0 0, focused, no pads, no touches), then counts one frame.
  void Capture(const Input& input);
  // Takes the input's present state as the state to write changes from, writing nothing,
  // and counts frames from 0 again: what is held now is not written, only what changes
  // from the next Capture on. For a recording that starts in the middle of a run.
  void StartFrom(const Input& input);

  // The frame number the next Capture writes its lines under.
  int frame() const { return frame_; }

 private:
  struct PadState {
    int32_t id = 0;
    std::string name;
    std::array<bool, kPadButtonCount> held{};
    std::array<float, kPadAxisCount> axes{};
  };
  void Line(const std::string& text);

  std::ostream& out_;
  int frame_ = 0;
  bool wrote_ = false;
  bool silent_ = false;
  std::array<bool, kKeyCount> keys_{};
  Vec2 pointer_;
  std::array<bool, kPointerButtonCount> pointerButtons_{};
  bool focus_ = true;
  std::vector<PadState> pads_;
  std::vector<PadState> nextPads_;
};

}  // namespace engine
