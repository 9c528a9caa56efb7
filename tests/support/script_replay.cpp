/*
 * Parses the script text, adds a test failure for each parse error, and makes a good script the
 * engine's input source.
 */
#include "support/script_replay.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/script_input_source.h"

namespace gbtest {

bool PlayInputScript(engine::Engine& engine, std::string_view text) {
  engine::InputScriptResult parsed = engine::InputScript::Parse(text);
  for (const engine::InputScriptError& e : parsed.errors) ADD_FAILURE() << e.message;
  // An engine without input also gives false, but adds no failure.
  if (!parsed.ok() || !engine.input()) return false;
  engine.input()->SetSource(std::make_unique<engine::ScriptInputSource>(std::move(parsed.script)));
  return true;
}

}  // namespace gbtest
