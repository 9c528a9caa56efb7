// The body of the scene and template loader's fuzz target, shared with the test that
// replays its seeds. The bytes are taken as a template file ("fuzz") and as a scene file
// ("Fuzz") beside the shipped content: both are checked; the scene is loaded and played
// for three frames when its check passed. Aborts on a broken invariant (a checked scene
// that does not load, a refused one that does); anything else a file does must end in a
// refusal, never in a crash.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_components.h"
#include "engine/scene/scene_file.h"
#include "game/game_components.h"

namespace gbfuzz {

// The content folder the fuzzed files sit beside (their templates, assets and build list).
inline std::filesystem::path SceneFuzzAssets() {
  return std::filesystem::path(GRAVBALL_SOURCE_DIR) / "assets";
}

// Returns whether the bytes passed the check as a scene (and so were loaded and played).
inline bool CheckSceneLoader(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    return true;
  }();
  (void)registered;
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::EngineConfig config;
  config.headless = true;
  config.assetsRoot = SceneFuzzAssets();
  engine::Engine e(config);
  engine::InstallSceneFiles(e, config.assetsRoot);
  engine::SceneFiles* files = engine::SceneFilesOf(e);
  if (!files) std::abort();

  std::vector<std::string> problems;
  if (engine::RegisterTemplateSource(e, "fuzz", text)) files->CheckTemplate("fuzz", problems);

  if (!engine::RegisterSceneSource(e, "Fuzz", text)) std::abort();
  problems.clear();
  const bool passed = files->CheckScene("Fuzz", problems) != nullptr;
  if (passed != problems.empty()) std::abort();
  const bool loaded = e.scenes().LoadSceneNow("Fuzz");
  if (loaded != passed) std::abort();
  if (loaded)
    for (int i = 0; i < 3; ++i) e.Frame(1.0f / 60.0f);
  return passed;
}

}  // namespace gbfuzz
