// What the UI costs a frame: a UI-heavy scene (the main menu, a level with its HUD and
// menus) played headless, against the same scene with its canvases switched off, so that
// the ratio shows what laying out and handling the canvases adds to the game's frame.
//
//   ui_scenes [--frames F] [--repeats R] [--scene NAME]... [--every-pass]
//
// With --every-pass the canvases lay out on every pass, as before they learned to skip
// passes in which nothing changed (RenderSystem::layoutUiEveryPass).
//
// Each scene (MainMenu and G-1 by default) is loaded, played idle for 120 frames (the
// ball arrives), then timed over F frames (2,400 by default) as it is and, from a fresh
// load, with every canvas disabled. Printed per scene: the main thread's CPU time per
// frame of both and their ratio (median of R repeats, 3 by default), and the canvases'
// layout passes per frame.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_components.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/canvas.h"
#include "game/game_components.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Timed {
  double cpuPerFrame = 0;
  double passesPerFrame = 0;
};

bool g_everyPass = false;

Timed Play(const std::string& scene, int frames, bool canvases, const std::filesystem::path& data) {
  std::filesystem::remove_all(data);
  engine::DataFolder::Override(data.string());
  engine::EngineConfig config;
  config.headless = true;
  config.assetsRoot = std::filesystem::path(GRAVBALL_SOURCE_DIR) / "assets";
  engine::Engine e(config);
  e.render()->layoutUiEveryPass = g_everyPass;
  if (!engine::InstallSceneFiles(e, config.assetsRoot) || !e.scenes().LoadSceneNow(scene)) {
    std::fprintf(stderr, "scene %s does not load\n", scene.c_str());
    std::exit(2);
  }
  for (int i = 0; i < 120; ++i) e.Frame(kFrameTime);
  std::vector<engine::Canvas*> all;
  engine::Canvas::ForEachCanvas(e, [&](engine::Canvas& c) { all.push_back(&c); });
  if (!canvases)
    for (engine::Canvas* c : all) c->SetEnabled(false);
  uint64_t passes0 = 0, passes1 = 0;
  for (engine::Canvas* c : all) passes0 += c->layoutPasses();
  const double t0 = ThreadCpuSeconds();
  for (int i = 0; i < frames; ++i) e.Frame(kFrameTime);
  Timed t;
  t.cpuPerFrame = (ThreadCpuSeconds() - t0) / frames;
  for (engine::Canvas* c : all) passes1 += c->layoutPasses();
  t.passesPerFrame = static_cast<double>(passes1 - passes0) / frames;
  return t;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 2400, repeats = 3;
  std::vector<std::string> scenes;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--frames") && hasValue) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--repeats") && hasValue) {
      repeats = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--scene") && hasValue) {
      scenes.push_back(argv[++i]);
    } else if (!std::strcmp(argv[i], "--every-pass")) {
      g_everyPass = true;
    } else {
      std::fprintf(stderr, "usage: ui_scenes [--frames F] [--repeats R] [--scene NAME]... [--every-pass]\n");
      return 2;
    }
  }
  if (scenes.empty()) scenes = {"MainMenu", "G-1"};
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "gravball-bench-ui";
  for (const std::string& scene : scenes) {
    std::vector<double> with, without, ratio, passes;
    for (int r = 0; r < repeats; ++r) {
      const Timed on = Play(scene, frames, true, data);
      const Timed off = Play(scene, frames, false, data);
      with.push_back(on.cpuPerFrame);
      without.push_back(off.cpuPerFrame);
      ratio.push_back(on.cpuPerFrame / off.cpuPerFrame);
      passes.push_back(on.passesPerFrame);
    }
    std::printf(
        "%-10s with canvases %7.2f us/frame  without %7.2f us/frame  ratio %5.2f  layout passes/frame %.3f\n",
        scene.c_str(), Median(with) * 1e6, Median(without) * 1e6, Median(ratio), Median(passes));
  }
  std::filesystem::remove_all(data);
  return 0;
}
