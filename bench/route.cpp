// What a frame of the real game costs against what its physics costs: the whole-game
// route (tests/app/game_route.txt: from the main menu through every level of the five
// worlds to the red hub) played headless, as `gravball --headless` plays it, on a fresh
// data folder each time.
//
//   route [--frames F] [--repeats R] [--script FILE]
//
// F defaults to the script's own "# frames: N" line, R to 3. Printed per repeat and as
// the median of the repeats: the main thread's CPU time per frame (microseconds), the
// wall time per frame, the time Box2D's own steps took per frame in the same run (as
// Box2D times them), the ratio of the frame's CPU time to the physics time, and how many
// times faster than real time (1/60 s a frame) the route runs on one core. The world hash
// of every repeat is printed and must be the same each time.
//
// Times on a shared machine are noisy: compare runs made one after the other.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_components.h"
#include "engine/input/input.h"
#include "engine/input/script_input_source.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_file.h"
#include "engine/world_state.h"
#include "game/game_components.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct RunResult {
  double cpu = 0, wall = 0, physics = 0;
  int frames = 0;
  uint64_t hash = 0;
  std::string endScene;
};

RunResult PlayRoute(const std::string& script, const std::filesystem::path& scriptPath, int frames,
                    const std::filesystem::path& dataFolder) {
  std::filesystem::remove_all(dataFolder);
  engine::DataFolder::Override(dataFolder.string());
  engine::EngineConfig config;
  config.headless = true;
  config.assetsRoot = std::filesystem::path(GRAVBALL_SOURCE_DIR) / "assets";
  engine::Engine e(config);
  if (!engine::InstallSceneFiles(e, config.assetsRoot)) {
    std::fprintf(stderr, "cannot install the scenes of %s\n", config.assetsRoot.c_str());
    std::exit(2);
  }
  engine::InputScriptResult parsed = engine::InputScript::Parse(script, scriptPath.string());
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", parsed.errors.front().message.c_str());
    std::exit(2);
  }
  e.input()->SetSource(std::make_unique<engine::ScriptInputSource>(std::move(parsed.script)));
  if (!e.scenes().LoadSceneNow("MainMenu")) {
    std::fprintf(stderr, "the main menu does not load\n");
    std::exit(2);
  }
  RunResult r;
  const double physics0 = e.physics()->box2dStepSeconds();
  const double cpu0 = ThreadCpuSeconds(), wall0 = WallSeconds();
  while (r.frames < frames && !e.application().quitRequested()) {
    e.Frame(kFrameTime);
    ++r.frames;
  }
  engine::DataFolder::WaitForWrites();  // as quitting does
  r.cpu = ThreadCpuSeconds() - cpu0;
  r.wall = WallSeconds() - wall0;
  r.physics = e.physics()->box2dStepSeconds() - physics0;
  r.hash = engine::WorldStateHash(e);
  r.endScene = e.scenes().activeScene().name;
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Print(const char* label, double cpu, double wall, double physics, int frames) {
  const double us = 1e6 / frames;
  std::printf(
      "%-8s cpu/frame %7.2f us  wall/frame %7.2f us  box2d/frame %6.2f us  cpu:box2d %6.2fx  %7.0fx real "
      "time\n",
      label, cpu * us, wall * us, physics * us, physics > 0 ? cpu / physics : 0.0,
      cpu > 0 ? frames * kFrameTime / cpu : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path scriptPath = std::filesystem::path(GRAVBALL_SOURCE_DIR) / "tests/app/game_route.txt";
  int frames = 0, repeats = 3;
  for (int i = 1; i < argc; ++i) {
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", argv[i]);
        std::exit(2);
      }
      return argv[++i];
    };
    if (!std::strcmp(argv[i], "--frames")) {
      frames = std::atoi(next());
    } else if (!std::strcmp(argv[i], "--repeats")) {
      repeats = std::max(1, std::atoi(next()));
    } else if (!std::strcmp(argv[i], "--script")) {
      scriptPath = next();
    } else {
      std::fprintf(stderr, "usage: route [--frames F] [--repeats R] [--script FILE]\n");
      return 2;
    }
  }
  const std::string script = ReadText(scriptPath);
  if (script.empty()) {
    std::fprintf(stderr, "cannot read %s\n", scriptPath.c_str());
    return 2;
  }
  if (frames <= 0) {
    std::smatch m;
    static const std::regex framesLine("# frames: ([0-9]+)");
    if (std::regex_search(script, m, framesLine)) frames = std::stoi(m[1]);
  }
  if (frames <= 0) {
    std::fprintf(stderr, "%s does not say how many frames it runs; give --frames\n", scriptPath.c_str());
    return 2;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  engine::DataFolder::SetBackgroundWrites(true);  // as the program writes its saves
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();

  const std::filesystem::path data = std::filesystem::temp_directory_path() / "gravball-bench-route";
  std::vector<double> cpu, wall, physics, ratio;
  uint64_t firstHash = 0;
  bool sameHash = true;
  int ran = 0;
  for (int rep = 0; rep < repeats; ++rep) {
    RunResult r = PlayRoute(script, scriptPath, frames, data);
    ran = r.frames;
    char label[16];
    std::snprintf(label, sizeof label, "run %d", rep + 1);
    Print(label, r.cpu, r.wall, r.physics, r.frames);
    std::printf("         %d frames, ended in %s, world hash %016llx\n", r.frames, r.endScene.c_str(),
                static_cast<unsigned long long>(r.hash));
    if (rep == 0) firstHash = r.hash;
    sameHash = sameHash && r.hash == firstHash;
    cpu.push_back(r.cpu);
    wall.push_back(r.wall);
    physics.push_back(r.physics);
    ratio.push_back(r.physics > 0 ? r.cpu / r.physics : 0);
  }
  std::filesystem::remove_all(data);
  Print("median", Median(cpu), Median(wall), Median(physics), ran);
  std::printf("median cpu:box2d of the runs %.2fx\n", Median(ratio));
  if (!sameHash) {
    std::printf("the runs ended in different worlds\n");
    return 1;
  }
  return 0;
}
