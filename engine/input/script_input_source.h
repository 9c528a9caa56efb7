// Plays an input script back as an InputSource: each Poll hands out the events of the
// next frame (the first Poll is frame 0). Used for headless runs with --input and for
// replaying recordings. Needs no SDL.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/input/input_source.h"

namespace engine {

class ScriptInputSource : public InputSource {
 public:
  explicit ScriptInputSource(InputScript script) : script_(std::move(script)) {}

  // Reads and checks a script file. On errors returns nullptr and fills `errors` (each
  // message names the file and the line); nothing is logged here.
  static std::unique_ptr<ScriptInputSource> FromFile(const std::string& path,
                                                     std::vector<InputScriptError>& errors);

  void Poll(std::vector<InputEvent>& out) override;

  // The frame the next Poll plays.
  int frame() const { return frame_; }
  // Every event of the script has been handed out.
  bool finished() const { return next_ >= script_.entries().size(); }
  const InputScript& script() const { return script_; }

 private:
  InputScript script_;
  size_t next_ = 0;
  int frame_ = 0;
};

}  // namespace engine
