// gravball: wires the engine and the game together and runs one of the modes of the
// command line (see command_line.h). Holds no game rules.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/engine.h"
#include "engine/engine_components.h"
#include "engine/input/input.h"
#include "engine/input/script_input_source.h"
#include "engine/platform/analytics.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/scene/content_check.h"
#include "engine/scene/scene_file.h"
#include "engine/world_state.h"
#include "game/game_components.h"

namespace {

// Game frames always advance by this much, in the window too, so that a recording made
// in the window replays headless, frame for frame, to the same world.
constexpr float kFrameTime = 1.0f / 60.0f;
// Most game frames the window loop runs to catch up after a stall.
constexpr int kMaxCatchUpFrames = 4;

std::filesystem::path FindAssets(const app::Options& o) {
  if (!o.assetsDir.empty()) return o.assetsDir;
  // Next to the executable's build folder first, then the source tree it was built from.
  std::error_code ec;
  std::filesystem::path here = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
  for (auto p : {here / "assets", here.parent_path() / "assets"})
    if (std::filesystem::exists(p / "scenes" / "index.json", ec)) return p;
  return std::filesystem::path(GRAVBALL_SOURCE_DIR) / "assets";
}

void RegisterAll() {
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
}

std::string FirstScene(engine::Engine& e, const app::Options& o) {
  if (!o.scene.empty()) return o.scene;
  const auto& list = e.scenes().buildList();
  return list.empty() ? std::string() : list.front();
}

int RunCheck(const app::Options& o) {
  RegisterAll();
  std::filesystem::path assets = FindAssets(o);
  std::vector<std::string> problems = engine::CheckContent(assets);
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  if (problems.empty()) {
    std::printf("content check passed: %s\n", assets.string().c_str());
    return 0;
  }
  std::printf("content check failed: %zu problem(s)\n", problems.size());
  return 1;
}

int RunHeadless(const app::Options& o) {
  RegisterAll();
  engine::EngineConfig config;
  config.headless = true;
  config.seed = o.seed;
  config.assetsRoot = FindAssets(o);
  engine::Engine e(config);
  if (!engine::InstallSceneFiles(e, config.assetsRoot)) return 1;
  if (!o.inputFile.empty()) {
    std::vector<engine::InputScriptError> errors;
    auto source = engine::ScriptInputSource::FromFile(o.inputFile, errors);
    if (!source) {
      for (const auto& err : errors) std::fprintf(stderr, "%s\n", err.message.c_str());
      return 1;
    }
    e.input()->SetSource(std::move(source));
  }
  if (!e.scenes().LoadSceneNow(o.scene)) return 1;
  // The game may quit before the last frame (the main menu's Quit).
  for (int i = 0; i < o.frames && !e.application().quitRequested(); ++i) e.Frame(static_cast<float>(o.dt));

  std::printf("scene %s: %d frames of %.6f s, seed %llu\n", e.scenes().activeScene().name.c_str(), o.frames,
              o.dt, static_cast<unsigned long long>(o.seed));
  for (const auto& line : engine::DescribeDynamicBodies(e)) std::printf("%s\n", line.c_str());
  std::printf("world hash %016llx\n", static_cast<unsigned long long>(engine::WorldStateHash(e)));
  return 0;
}

int RunScreenshot(const app::Options& o) {
  RegisterAll();
  engine::EngineConfig config;
  config.headless = true;
  config.offscreenRender = true;
  config.seed = o.seed;
  config.assetsRoot = FindAssets(o);
  config.windowWidth = o.screenshotWidth;
  config.windowHeight = o.screenshotHeight;
  engine::Engine e(config);
  if (!engine::InstallSceneFiles(e, config.assetsRoot)) return 1;
  std::string scene = FirstScene(e, o);
  if (scene.empty() || !e.scenes().LoadSceneNow(scene)) return 1;
  int frames = o.frames > 0 ? o.frames : 1;
  for (int i = 0; i < frames; ++i) e.Frame(kFrameTime);
  if (!e.render()->RenderToPng(o.screenshotFile, o.screenshotWidth, o.screenshotHeight)) return 1;
  std::printf("wrote %s (%dx%d) of scene %s\n", o.screenshotFile.c_str(), o.screenshotWidth,
              o.screenshotHeight, scene.c_str());
  return 0;
}

int RunWindow(const app::Options& o) {
  RegisterAll();
  engine::EngineConfig config;
  config.headless = false;
  config.seed = o.seed;
  config.assetsRoot = FindAssets(o);
  config.fullscreen = o.fullscreen;
  // Only a played game records its analytics events; headless runs and checks do not.
  engine::Analytics::SetFileOutput(true);
  engine::Engine e(config);
  if (!e.render() || !e.render()->window()) {
    std::fprintf(stderr, "gravball: could not open a window: %s\n", SDL_GetError());
    return 1;
  }
  if (!engine::InstallSceneFiles(e, config.assetsRoot)) return 1;
  if (!e.input()->UseSdlEvents(o.padMappings)) return 1;
  if (!o.recordFile.empty() && !e.input()->StartRecording(o.recordFile)) return 1;
  std::string scene = FirstScene(e, o);
  if (scene.empty() || !e.scenes().LoadSceneNow(scene)) return 1;

  const uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t last = SDL_GetPerformanceCounter();
  double backlog = 0;
  int frames = 0;
  for (;;) {
    uint64_t now = SDL_GetPerformanceCounter();
    backlog += static_cast<double>(now - last) / static_cast<double>(freq);
    last = now;
    int ran = 0;
    bool quit = false;
    while (backlog >= kFrameTime && ran < kMaxCatchUpFrames && !quit) {
      e.Frame(kFrameTime);
      backlog -= kFrameTime;
      ++ran;
      ++frames;
      quit = e.input()->quitRequested() || e.application().quitRequested();
    }
    if (quit) break;
    if (ran == kMaxCatchUpFrames) backlog = 0;  // too far behind: drop the backlog
    if (ran == 0) SDL_Delay(1);
  }
  if (!o.recordFile.empty()) {
    e.input()->StopRecording();
    std::printf("recorded %d frames to %s; world hash %016llx\n", frames, o.recordFile.c_str(),
                static_cast<unsigned long long>(engine::WorldStateHash(e)));
    std::printf("replay: gravball --headless --scene %s --frames %d --input %s --seed %llu\n", scene.c_str(),
                frames, o.recordFile.c_str(), static_cast<unsigned long long>(o.seed));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "gravball: %s\n%s", error.c_str(), app::Usage());
    return 2;
  }
  if (options->help) {
    std::printf("%s", app::Usage());
    return 0;
  }
  if (!options->dataDir.empty()) engine::DataFolder::Override(options->dataDir);
  if (options->check) return RunCheck(*options);
  if (options->headless) return RunHeadless(*options);
  if (!options->screenshotFile.empty()) return RunScreenshot(*options);
  return RunWindow(*options);
}
