// What the game's own scenes cost, headless: each shipped scene played by a script, and
// scenes generated with many copies of one of the game's pieces.
//
//   game_scenes [--frames F] [--cycle-frames C] [--gen-frames G] [--size N]... [--kind K]...
//               [--shipped-only] [--generated-only]
//
// Shipped scenes: each scene of the build list is loaded and played for F frames (1,200
// by default) by an input script: the green hub by the keyboard playthrough of its first
// level (tests/app/green_run.txt), every other scene by a generic script that rolls,
// jumps and restarts. Printed: the load time, the frames per second of play, and the
// frames per second of the first and of the last quarter of the run, whose ratio shows
// a scene getting slower the longer it is played. The G-1 pickup-and-death cycle (roll
// over two gems, restart, again and again, C frames, 20,000 by default) is run the same
// way and also prints the object count at the end.
//
// Generated scenes: a room with the ball's start point, plus N copies (1,000, 5,000 and
// 10,000 by default) of one kind of piece spread over a grid outside the room:
// collectables, modifier pickups, platforms (static floor pieces), lasers and crates.
// Printed per kind and N: the load time and its cost per object, the cost of a frame
// (median of G frames after a warm-up; 120 by default) and per object, and the ratio of
// each to the same measure at the next smaller N: for costs that grow linearly with the
// number of pieces the per-object ratios stay near 1.
//
// Wall-clock times: on a shared machine they are noisy; compare runs made one after the
// other, or count instructions with callgrind on one kind and size.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_components.h"
#include "engine/input/input.h"
#include "engine/input/script_input_source.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_file.h"
#include "game/game_components.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameTime = 1.0f / 60.0f;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

std::filesystem::path Assets() {
  return std::filesystem::path(GRAVBALL_SOURCE_DIR) / "assets";
}

// An engine with the shipped content installed and `script` as its input.
std::unique_ptr<engine::Engine> MakeEngine(const std::string& script) {
  engine::EngineConfig config;
  config.headless = true;
  config.assetsRoot = Assets();
  auto e = std::make_unique<engine::Engine>(config);
  if (!engine::InstallSceneFiles(*e, config.assetsRoot)) {
    std::fprintf(stderr, "cannot install the scenes of %s\n", config.assetsRoot.c_str());
    std::exit(2);
  }
  engine::InputScriptResult parsed = engine::InputScript::Parse(script, "bench script");
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", parsed.errors.front().message.c_str());
    std::exit(2);
  }
  e->input()->SetSource(std::make_unique<engine::ScriptInputSource>(std::move(parsed.script)));
  return e;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::string out;
  if (FILE* f = std::fopen(p.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

// Rolls right and left, jumps now and then and restarts every ten seconds.
std::string GenericPlay(int frames) {
  std::string s;
  for (int f = 0; f < frames; f += 600) {
    for (int k = 0; k < 600; k += 200) {
      s += std::to_string(f + k + 20) + " down RightArrow\n";
      s += std::to_string(f + k + 100) + " up RightArrow\n";
      s += std::to_string(f + k + 110) + " down Space\n" + std::to_string(f + k + 112) + " up Space\n";
      s += std::to_string(f + k + 130) + " down LeftArrow\n";
      s += std::to_string(f + k + 170) + " up LeftArrow\n";
    }
    s += std::to_string(f + 590) + " down R\n" + std::to_string(f + 592) + " up R\n";
  }
  return s;
}

// G-1 from its start: roll over gems 1 and 2, restart, and again.
std::string PickupCycle(int frames) {
  std::string s;
  for (int f = 0; f < frames; f += 100) {
    s += std::to_string(f + 20) + " down RightArrow\n" + std::to_string(f + 50) + " up RightArrow\n";
    s += std::to_string(f + 60) + " down R\n" + std::to_string(f + 62) + " up R\n";
  }
  return s;
}

struct PlayResult {
  double loadSeconds = 0;
  double fps = 0, firstQuarterFps = 0, lastQuarterFps = 0;
  size_t objects = 0;
};

PlayResult Play(const std::string& scene, const std::string& script, int frames) {
  auto e = MakeEngine(script);
  PlayResult r;
  const auto t0 = Clock::now();
  if (!e->scenes().LoadSceneNow(scene)) {
    std::fprintf(stderr, "scene %s does not load\n", scene.c_str());
    std::exit(2);
  }
  r.loadSeconds = Seconds(t0);
  const int quarter = std::max(1, frames / 4);
  double first = 0, last = 0;
  const auto t1 = Clock::now();
  for (int i = 0; i < frames; ++i) {
    const auto f0 = Clock::now();
    e->Frame(kFrameTime);
    const double s = Seconds(f0);
    if (i < quarter) first += s;
    if (i >= frames - quarter) last += s;
  }
  const double total = Seconds(t1);
  r.fps = frames / total;
  r.firstQuarterFps = quarter / first;
  r.lastQuarterFps = quarter / last;
  r.objects = e->objectCount();
  return r;
}

// --- Generated scenes ------------------------------------------------------------------

// A closed room around the start point, so the ball stays put while the pieces are
// counted; the pieces sit on a grid to the right of it, 3 m apart.
std::string Room() {
  return R"(
    {"name": "Board", "components": [{"type": "BoardManager", "startingModifier": "gravitySouth",
                                      "modifierList": ["jump", "none"]}]},
    {"name": "Room", "children": [
      {"name": "Floor", "tag": "Floor", "transform": {"position": [0, -6.5, 0]},
       "components": [{"type": "BoxCollider2D", "size": [24, 1]}]},
      {"name": "Left Wall", "tag": "Floor", "transform": {"position": [-11.5, 0, 0]},
       "components": [{"type": "BoxCollider2D", "size": [1, 12]}]},
      {"name": "Right Wall", "tag": "Floor", "transform": {"position": [11.5, 0, 0]},
       "components": [{"type": "BoxCollider2D", "size": [1, 12]}]}]},
    {"name": "Start", "transform": {"position": [-8, -5.4, 0]},
     "components": [{"type": "StartController", "spawnIn": "spawnIn",
                     "debugGameManagerTemplate": "debugGameManager"}]})";
}

std::string Piece(const std::string& kind, int i, float x, float y) {
  const std::string at =
      "\"transform\": {\"position\": [" + std::to_string(x) + ", " + std::to_string(y) + ", 0]}";
  const std::string name = "\"name\": \"" + kind + " " + std::to_string(i) + "\"";
  if (kind == "collectable")
    return "{\"template\": \"collectable\", " + name + ", " + at +
           ", \"overrides\": {\"UniqueId\": {\"uniqueId\": \"bench-" + std::to_string(i) + "\"}}}";
  if (kind == "pickup")
    return "{" + name + ", " + at +
           R"(, "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.9, 0.9]},
               {"type": "SpriteRenderer", "shape": "Circle", "size": [1, 1], "color": [1, 1, 1, 0.18]},
               {"type": "ModifierIcon", "size": 0.75, "color": "#ffd25a"},
               {"type": "ModifierController", "modifier": "jump"}]})";
  if (kind == "platform")
    return "{" + name + ", \"tag\": \"Floor\", " + at +
           R"(, "components": [{"type": "BoxCollider2D", "size": [2, 0.4]},
               {"type": "SpriteRenderer", "shape": "RoundedBox", "size": [2, 0.4], "cornerRadius": 0.15}]})";
  if (kind == "laser") return "{\"template\": \"laser\", " + name + ", " + at + "}";
  if (kind == "crate") return "{\"template\": \"demo_crate\", " + name + ", " + at + "}";
  return {};
}

std::string GeneratedScene(const std::string& kind, int n) {
  std::string s = "{\"format\": 1, \"objects\": [" + Room();
  const int columns = 100;
  for (int i = 0; i < n; ++i) {
    const float x = 20.0f + 3.0f * (i % columns);
    const float y = 3.0f * (i / columns);
    s += ",\n" + Piece(kind, i, x, y);
  }
  // A floor under the crates' grid keeps them from falling for ever.
  if (kind == "crate")
    s += R"(, {"name": "Crate Floor", "transform": {"position": [168.5, -1.5, 0]},
               "components": [{"type": "BoxCollider2D", "size": [303, 1]}]})";
  return s + "]}";
}

struct GenResult {
  double loadSeconds = 0;
  double frameSeconds = 0;  // median
};

GenResult RunGenerated(const std::string& kind, int n, int frames) {
  auto e = MakeEngine("");
  const std::string name = "Bench " + kind + " " + std::to_string(n);
  if (!engine::RegisterSceneSource(*e, name, GeneratedScene(kind, n))) {
    std::fprintf(stderr, "generated scene %s refused\n", name.c_str());
    std::exit(2);
  }
  GenResult r;
  const auto t0 = Clock::now();
  if (!e->scenes().LoadSceneNow(name)) {
    std::fprintf(stderr, "generated scene %s does not load\n", name.c_str());
    std::exit(2);
  }
  r.loadSeconds = Seconds(t0);
  for (int i = 0; i < 30; ++i) e->Frame(kFrameTime);  // the ball appears, the pieces settle
  std::vector<double> times;
  times.reserve(frames);
  for (int i = 0; i < frames; ++i) {
    const auto f0 = Clock::now();
    e->Frame(kFrameTime);
    times.push_back(Seconds(f0));
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  r.frameSeconds = times[times.size() / 2];
  return r;
}

std::vector<std::string> BuildList() {
  // The list is plain JSON; the names are the quoted strings after "scenes".
  std::string text = ReadFile(Assets() / "scenes" / "index.json");
  std::vector<std::string> names;
  size_t at = text.find("\"scenes\"");
  if (at == std::string::npos) return names;
  at = text.find('[', at);
  const size_t end = text.find(']', at);
  while (at != std::string::npos && at < end) {
    const size_t a = text.find('"', at + 1);
    if (a == std::string::npos || a > end) break;
    const size_t b = text.find('"', a + 1);
    names.push_back(text.substr(a + 1, b - a - 1));
    at = b + 1;
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Platform platform;  // the data folder and preferences of this run
  int frames = 1200, cycleFrames = 20000, genFrames = 120;
  bool shipped = true, generated = true;
  std::vector<int> sizes;
  std::vector<std::string> kinds;
  for (int i = 1; i < argc; ++i) {
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
    if (!std::strcmp(argv[i], "--frames")) {
      frames = std::max(4, std::atoi(next()));
    } else if (!std::strcmp(argv[i], "--cycle-frames")) {
      cycleFrames = std::max(0, std::atoi(next()));
    } else if (!std::strcmp(argv[i], "--gen-frames")) {
      genFrames = std::max(1, std::atoi(next()));
    } else if (!std::strcmp(argv[i], "--size")) {
      if (int n = std::atoi(next()); n > 0) sizes.push_back(n);
    } else if (!std::strcmp(argv[i], "--kind")) {
      kinds.push_back(next());
    } else if (!std::strcmp(argv[i], "--shipped-only")) {
      generated = false;
    } else if (!std::strcmp(argv[i], "--generated-only")) {
      shipped = false;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--frames F] [--cycle-frames C] [--gen-frames G] [--size N]... [--kind K]... "
                   "[--shipped-only] [--generated-only]\n",
                   argv[0]);
      return 2;
    }
  }
  if (sizes.empty()) sizes = {1000, 5000, 10000};
  std::sort(sizes.begin(), sizes.end());
  if (kinds.empty()) kinds = {"collectable", "pickup", "platform", "laser", "crate"};

  // Saves and settings go to a folder of this run, never the user's.
  char dir[] = "/tmp/gravball-bench-XXXXXX";
  if (!mkdtemp(dir)) return 2;
  setenv("GRAVBALL_DATA_DIR", dir, 1);
  engine::Log::SetConsoleMuted(true);
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();

  if (shipped) {
    std::printf("shipped scenes, %d frames each (wall clock)\n", frames);
    const std::string greenRun =
        ReadFile(std::filesystem::path(GRAVBALL_SOURCE_DIR) / "tests/app/green_run.txt");
    for (const std::string& scene : BuildList()) {
      const bool green = scene == "GreenOverWorld";
      PlayResult r = Play(scene, green ? greenRun : GenericPlay(frames), frames);
      std::printf("%-16s input=%-9s load=%7.2f ms fps=%9.0f first_quarter_fps=%9.0f last/first=%.2f\n",
                  scene.c_str(), green ? "green_run" : "generic", r.loadSeconds * 1e3, r.fps,
                  r.firstQuarterFps, r.lastQuarterFps / r.firstQuarterFps);
      std::fflush(stdout);
    }
    if (cycleFrames > 0) {
      PlayResult r = Play("G-1", PickupCycle(cycleFrames), cycleFrames);
      std::printf(
          "G-1 pickup-and-death cycle, %d frames: fps=%.0f first_quarter_fps=%.0f last_quarter_fps=%.0f "
          "last/first=%.2f objects_at_end=%zu\n",
          cycleFrames, r.fps, r.firstQuarterFps, r.lastQuarterFps, r.lastQuarterFps / r.firstQuarterFps,
          r.objects);
      std::fflush(stdout);
    }
  }

  if (generated) {
    std::printf("generated scenes, median of %d frames after 30 (wall clock)\n", genFrames);
    for (const std::string& kind : kinds) {
      GenResult previous;
      int previousN = 0;
      for (int n : sizes) {
        GenResult r = RunGenerated(kind, n, genFrames);
        const double loadPer = r.loadSeconds / n, framePer = r.frameSeconds / n;
        std::printf("%-11s N=%6d load=%8.2f ms (%6.2f us/object) frame=%8.3f ms (%7.1f ns/object)",
                    kind.c_str(), n, r.loadSeconds * 1e3, loadPer * 1e6, r.frameSeconds * 1e3,
                    framePer * 1e9);
        if (previousN > 0) {
          const double grow = double(n) / previousN;
          std::printf("  vs N=%d: load x%.2f frame x%.2f (linear x%.2f; per object load x%.2f frame x%.2f)",
                      previousN, r.loadSeconds / previous.loadSeconds, r.frameSeconds / previous.frameSeconds,
                      grow, loadPer / (previous.loadSeconds / previousN),
                      framePer / (previous.frameSeconds / previousN));
        }
        std::printf("\n");
        std::fflush(stdout);
        previous = r;
        previousN = n;
      }
    }
  }
  std::filesystem::remove_all(dir);
  return 0;
}
