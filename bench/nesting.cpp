// What nesting costs: a scene of C chains of objects nested D levels deep under one root
// (63 by default, the deepest the loader takes below a top-level object) against the
// same C x D objects as direct children of the root. Each object carries a sprite and a
// box collider, and the root moves every frame, as a moving platform carries its
// children, so that every world pose is worked out again each frame.
//
//   nesting [--chains C] [--depth D] [--frames F] [--loads L]
//
// Printed for the flat and the nested scene: the median load time over L loads (5 by
// default), the cost of the first frame after a load, and the median cost of a frame over
// F frames (240 by default), with the ratio nested to flat. A world pose asked of a parent
// once per level keeps the load and the first frame within a small multiple of the flat
// scene (about 1.5x here); one that asked twice per level doubled with each level (40
// levels never finished a frame). A frame with the root moving is about 1.2x the flat
// one; it was 10x at 63 levels while each moved collider looked for its body up the
// tree, level by level, on every move.
//
// Wall-clock times: on a shared machine they are noisy; compare runs made one after the
// other.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_components.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_file.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameTime = 1.0f / 60.0f;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

constexpr float kStep[2] = {0.1f, 0.05f};  // a link's position in its parent's frame
constexpr float kTurn = 1;                 // degrees: a link's rotation in its parent's

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// A link at (x, y) turned by `rotation` degrees in its parent's frame, its object left
// open for children.
std::string Link(int i, float x, float y, float rotation) {
  return R"({"name": "Link )" + std::to_string(i) + R"(", "transform": {"position": [)" + Number(x) + ", " +
         Number(y) + R"(, 0], "rotation": )" + Number(rotation) + R"(},
   "components": [{"type": "SpriteRenderer", "shape": "Box", "size": [0.5, 0.5]},
                  {"type": "BoxCollider2D", "size": [0.5, 0.5]}])";
}

// `depth` links starting at x0 along the root, either each the only child of the one
// above or all children of the root at the same places in the world.
std::string Chain(int depth, float x0, bool nested) {
  if (nested) {
    std::string open = Link(0, x0 + kStep[0], kStep[1], kTurn), close = "}";
    for (int i = 1; i < depth; ++i) {
      open += R"(, "children": [)" + Link(i, kStep[0], kStep[1], kTurn);
      close += "]}";
    }
    return open + close;
  }
  std::string out;
  float x = x0, y = 0;
  for (int i = 0; i < depth; ++i) {
    const float a = static_cast<float>(i) * kTurn * 3.14159265f / 180;
    x += std::cos(a) * kStep[0] - std::sin(a) * kStep[1];
    y += std::sin(a) * kStep[0] + std::cos(a) * kStep[1];
    out += (i ? ",\n" : "") + Link(i, x, y, static_cast<float>(i + 1) * kTurn) + "}";
  }
  return out;
}

// The chains 10 m apart along the root.
std::string Room(int chains, int depth, bool nested) {
  std::string children;
  for (int c = 0; c < chains; ++c)
    children += (c ? ",\n" : "") + Chain(depth, 10.0f * static_cast<float>(c), nested);
  return R"({"format": 1, "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "orthographicSize": 7}]},
  {"name": "Root", "children": [)" +
         children + "]}]}";
}

struct Cost {
  double load = 0, firstFrame = 0, frame = 0;
  bool ok = false;
};

Cost Measure(int chains, int depth, bool nested, int frames, int loads) {
  engine::EngineConfig config;
  config.headless = true;
  config.assetsRoot = std::filesystem::path(GRAVBALL_SOURCE_DIR) / "assets";
  engine::Engine e(config);
  Cost cost;
  if (!engine::InstallSceneFiles(e, config.assetsRoot) ||
      !engine::RegisterSceneSource(e, "Nesting", Room(chains, depth, nested)))
    return cost;
  std::vector<double> loadTimes, firstFrames, times;
  for (int l = 0; l < loads; ++l) {
    Clock::time_point t = Clock::now();
    if (!e.scenes().LoadSceneNow("Nesting")) return cost;
    loadTimes.push_back(Seconds(t));
    t = Clock::now();
    e.Frame(kFrameTime);
    firstFrames.push_back(Seconds(t));
  }
  engine::GameObject* root = e.Find("Root");
  if (!root) return cost;
  for (int i = 0; i < frames; ++i) {
    root->transform().SetPosition({0.01f * static_cast<float>(i % 100), 0, 0});
    const Clock::time_point t = Clock::now();
    e.Frame(kFrameTime);
    times.push_back(Seconds(t));
  }
  cost.load = Median(loadTimes);
  cost.firstFrame = Median(firstFrames);
  cost.frame = Median(times);
  cost.ok = true;
  return cost;
}

}  // namespace

int main(int argc, char** argv) {
  int chains = 32, depth = 63, frames = 240, loads = 5;
  for (int i = 1; i < argc; ++i) {
    int* target = nullptr;
    if (std::strcmp(argv[i], "--chains") == 0) target = &chains;
    if (std::strcmp(argv[i], "--depth") == 0) target = &depth;
    if (std::strcmp(argv[i], "--frames") == 0) target = &frames;
    if (std::strcmp(argv[i], "--loads") == 0) target = &loads;
    if (!target || i + 1 >= argc) {
      std::fprintf(stderr, "usage: nesting [--chains C] [--depth D] [--frames F] [--loads L]\n");
      return 2;
    }
    *target = std::max(1, std::atoi(argv[++i]));
  }
  engine::Log::SetConsoleMuted(true);
  engine::RegisterEngineComponents();
  const Cost flat = Measure(chains, depth, false, frames, loads);
  const Cost nested = Measure(chains, depth, true, frames, loads);
  if (!flat.ok || !nested.ok) {
    std::fprintf(stderr, "nesting: could not load the scenes (%d chains of %d)\n", chains, depth);
    return 1;
  }
  std::printf("%d objects, flat under the root and in %d chains %d deep\n", chains * depth, chains, depth);
  std::printf("  load:        flat %.3f ms, nested %.3f ms, x%.2f\n", flat.load * 1e3, nested.load * 1e3,
              nested.load / flat.load);
  std::printf("  first frame: flat %.3f ms, nested %.3f ms, x%.2f\n", flat.firstFrame * 1e3,
              nested.firstFrame * 1e3, nested.firstFrame / flat.firstFrame);
  std::printf("  a frame:     flat %.3f ms, nested %.3f ms, x%.2f\n", flat.frame * 1e3, nested.frame * 1e3,
              nested.frame / flat.frame);
  return 0;
}
