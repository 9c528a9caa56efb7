// What a frame costs with many balls in play: a long floor, the level's camera rig and
// board, and N balls added through the players' list as the game adds its first ball
// (N = 50, 100 and 200 by default), all rolling right under one held key.
//
//   many_balls [--frames F] [--warmup W] [--pile] [--size N]...
//
// Each ball is shown by the start point as a respawn shows one, at its own place along
// the floor (the start point's next spawn position moved there), one after the other.
// Printed per N: the median cost of a frame over F frames (240 by default) after W
// warm-up frames (60), per ball, and the ratio to the smallest N. A frame whose cost is
// linear in the balls gives a ratio near N / N0 (4 for 200 against 50) or below it (the
// frame has a fixed part); the players' list walks, the contacts and the camera framing
// must keep it so.
//
// --pile shows every ball at once at the start point instead, as a scene load hands
// every ball in play to the one start point, and prints the cost of the first 30 frames
// from then on. The balls are bullets (continuous collision), and Box2D resolves the
// time-of-impact events of overlapping bullets one at a time, each after a scan of every
// contact: a pile of N costs far more than N times one ball while it comes apart (about
// 0.4 ms in its worst frame for 4 balls, 6 ms for 16, 0.5 s for 64 on the machine this
// was written on). The game's own flow puts one ball into play and the player list holds
// a few; an earlier version of this benchmark added all its balls at one start point
// before spreading them, and its ratio measured that pile, not the frame.
//
// Wall-clock times: on a shared machine they are noisy; compare runs made one after the
// other.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_components.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/template.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/core/start_controller.h"
#include "game/game_components.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kSpacing = 3;       // metres between two balls on the floor
constexpr float kRollSpeed = 10;    // metres per second: the ball's top speed on the flat
constexpr float kFloorPiece = 100;  // metres: a drawn sprite stays within its size limit

// The room: floor pieces from 20 m behind the start point to well past where the last
// ball rolls to in `seconds`, and the level's usual rig.
std::string Room(int balls, float seconds) {
  const float end = balls * kSpacing + seconds * kRollSpeed + 40;
  std::string floor;
  for (float x = -20; x < end; x += kFloorPiece)
    floor += R"(,
  {"name": "Floor", "tag": "Floor", "transform": {"position": [)" +
             std::to_string(x + kFloorPiece / 2) + R"(, -5.5, 0]},
   "components": [{"type": "BoxCollider2D", "size": [)" +
             std::to_string(kFloorPiece) + R"(, 1]},
                  {"type": "SpriteRenderer", "shape": "Box", "size": [)" +
             std::to_string(kFloorPiece) + R"(, 1]}]})";
  return R"({"format": 1, "objects": [
  {"name": "Camera Rig", "components": [{"type": "CameraController", "mainCamera": "Camera Rig/Main Camera"},
                                        {"type": "PerlinShake", "_transform": "Camera Rig"}],
   "children": [{"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
                 "components": [{"type": "Camera", "orthographicSize": 7}]}]},
  {"name": "Level Settings", "components": [{"type": "LevelSettings", "levelName": "Many Balls"}]},
  {"name": "Board", "components": [{"type": "BoardManager", "startingModifier": "gravitySouth"}]},
  {"name": "Start", "transform": {"position": [0, -4.4, 0]},
   "components": [{"type": "StartController", "spawnIn": "spawnIn", "debugGameManagerTemplate": "debugGameManager"}]})" +
         floor + "]}";
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Options {
  int frames = 240, warmup = 60;
  bool pile = false;
};

// The seconds a frame takes with `n` balls: the median over the measured frames, or with
// a pile the sum of its first 30 frames; negative when the scene cannot be made.
double FrameCost(int n, const Options& o) {
  engine::EngineConfig config;
  config.headless = true;
  config.assetsRoot = std::filesystem::path(GRAVBALL_SOURCE_DIR) / "assets";
  engine::Engine e(config);
  const float seconds = (30 + o.warmup + o.frames) * kFrameTime;
  if (!engine::InstallSceneFiles(e, config.assetsRoot) ||
      !engine::RegisterSceneSource(e, "Many Balls", Room(n, seconds)) ||
      !e.scenes().LoadSceneNow("Many Balls"))
    return -1;
  for (int i = 0; i < 30; ++i) e.Frame(kFrameTime);  // the first ball is shown
  game::GameManager* gm = game::GameManager::instance.Get();
  game::MultiplayerController* players = gm ? gm->multiplayerController.Get() : nullptr;
  game::StartController* start = game::StartController::instance.Get();
  if (!players || players->ballTemplates.empty() || players->balls.empty() || !start) return -1;
  // Each further ball as the game adds one: a template popped and the ball shown by the
  // start point 0.2 s later with the keyboard's bindings.
  const engine::TemplateRef ball = players->ballTemplates.front();
  const auto add = [&]() -> game::BallController* {
    players->spareBallTemplates.push_back(ball);
    return players->AddDebugBall();
  };
  const auto shown = [](const game::BallController* b) { return b->gameObject().activeSelf(); };
  if (o.pile) {
    while (static_cast<int>(players->balls.size()) < n)
      if (!add()) return -1;
    for (int i = 0; i < 60 && !shown(players->balls.back().Get()); ++i) e.Frame(kFrameTime);
    if (!shown(players->balls.back().Get())) return -1;
    double total = 0;
    for (int i = 0; i < 30; ++i) {
      const Clock::time_point t = Clock::now();
      e.Frame(kFrameTime);
      total += std::chrono::duration<double>(Clock::now() - t).count();
    }
    return total;
  }
  while (static_cast<int>(players->balls.size()) < n) {
    start->nextSpawnPosition = {kSpacing * static_cast<float>(players->balls.size()), -4.4f, 0};
    game::BallController* added = add();
    if (!added) return -1;
    for (int i = 0; i < 60 && !shown(added); ++i) e.Frame(kFrameTime);
    if (!shown(added)) return -1;
  }
  e.input()->Inject(engine::InputEvent::KeyDown(engine::Key::D));
  for (int i = 0; i < o.warmup; ++i) e.Frame(kFrameTime);
  std::vector<double> times;
  for (int i = 0; i < o.frames; ++i) {
    const Clock::time_point t = Clock::now();
    e.Frame(kFrameTime);
    times.push_back(std::chrono::duration<double>(Clock::now() - t).count());
  }
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      o.frames = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--warmup") == 0 && i + 1 < argc) {
      o.warmup = std::max(0, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--pile") == 0) {
      o.pile = true;
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      sizes.push_back(std::max(1, std::atoi(argv[++i])));
    } else {
      std::fprintf(stderr, "usage: many_balls [--frames F] [--warmup W] [--pile] [--size N]...\n");
      return 2;
    }
  }
  if (sizes.empty()) sizes = {50, 100, 200};
  engine::Log::SetConsoleMuted(true);
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
  double first = 0;
  int firstN = 0;
  for (int n : sizes) {
    const double cost = FrameCost(n, o);
    if (cost < 0) {
      std::fprintf(stderr, "many_balls: could not make the scene with %d balls\n", n);
      return 1;
    }
    if (firstN == 0) {
      firstN = n;
      first = cost;
    }
    std::printf("%4d balls: %.3f ms %s, %.2f us a ball, x%.2f of %d balls for x%.1f the balls\n", n,
                cost * 1e3, o.pile ? "over the pile's first 30 frames" : "a frame", cost / n * 1e6,
                cost / first, firstN, static_cast<double>(n) / firstN);
  }
  return 0;
}
