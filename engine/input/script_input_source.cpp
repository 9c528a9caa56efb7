/*
 * Feeds a loaded script's events to the input step frame by frame; next_ and frame_ hold the
 * playback position.
 */
#include "engine/input/script_input_source.h"

namespace engine {

std::unique_ptr<ScriptInputSource> ScriptInputSource::FromFile(const std::string& path,
                                                               std::vector<InputScriptError>& errors) {
  InputScriptResult r = InputScript::LoadFile(path);
  if (!r.ok()) {
    errors = std::move(r.errors);
    return nullptr;
  }
  return std::make_unique<ScriptInputSource>(std::move(r.script));
}

void ScriptInputSource::Poll(std::vector<InputEvent>& out) {
  // The loop stops at the first entry of a later frame, so playback relies on entries being in
  // frame order.
  const auto& entries = script_.entries();
  while (next_ < entries.size() && entries[next_].frame <= frame_) out.push_back(entries[next_++].event);
  ++frame_;
}

}  // namespace engine
