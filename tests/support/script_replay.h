// Test helper: plays an input script (the text of a playthrough, "<frame> down|up <Key>"
// lines) into an engine, as `gravball --input` does; frame 0 is the next frame run.
#pragma once

#include <string_view>

#include "engine/engine.h"

namespace gbtest {

// Fails the test (and returns false) when the script does not parse.
bool PlayInputScript(engine::Engine& engine, std::string_view text);

}  // namespace gbtest
