// What a frame costs with many balls in play: a long floor with the ball's start point,
// the level's camera rig and board, and N balls added through the players' list as the
// game adds its first ball (N = 50, 100 and 200 by default), spread along the floor
// and all rolling right under one held key.
//
//   many_balls [--frames F] [--warmup W] [--size N]...
//
// Printed per N: the median cost of a frame over F frames (240 by default) after W
// warm-up frames (60), per ball, and the ratio to the smallest N. A frame whose cost is
// linear in the balls gives a ratio near N / N0 (4 for 200 against 50); the players'
// list walks, the contacts and the camera framing must keep it so.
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
#include "game/game_components.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kSpacing = 3;  // metres between two balls on the floor

// The room: a floor long enough for every ball, the level's usual rig.
std::string Room(int balls) {
  const float length = balls * kSpacing + 40;
  return R"({"format": 1, "objects": [
  {"name": "Camera Rig", "components": [{"type": "CameraController", "mainCamera": "Camera Rig/Main Camera"},
                                        {"type": "PerlinShake", "_transform": "Camera Rig"}],
   "children": [{"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
                 "components": [{"type": "Camera", "orthographicSize": 7}]}]},
  {"name": "Level Settings", "components": [{"type": "LevelSettings", "levelName": "Many Balls"}]},
  {"name": "Board", "components": [{"type": "BoardManager", "startingModifier": "gravitySouth"}]},
  {"name": "Start", "transform": {"position": [0, -4.4, 0]},
   "components": [{"type": "StartController", "spawnIn": "spawnIn", "debugGameManagerTemplate": "debugGameManager"}]},
  {"name": "Floor", "tag": "Floor", "transform": {"position": [)" +
         std::to_string(length / 2 - 20) + R"(, -5.5, 0]},
   "components": [{"type": "BoxCollider2D", "size": [)" +
         std::to_string(length) + R"(, 1]},
                  {"type": "SpriteRenderer", "shape": "Box", "size": [)" +
         std::to_string(length) + R"(, 1]}]}]})";
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The median seconds of a frame with `n` balls; negative when the scene cannot be made.
double FrameCost(int n, int warmup, int frames) {
  engine::EngineConfig config;
  config.headless = true;
  config.assetsRoot = std::filesystem::path(GRAVBALL_SOURCE_DIR) / "assets";
  engine::Engine e(config);
  if (!engine::InstallSceneFiles(e, config.assetsRoot) ||
      !engine::RegisterSceneSource(e, "Many Balls", Room(n)) || !e.scenes().LoadSceneNow("Many Balls"))
    return -1;
  for (int i = 0; i < 30; ++i) e.Frame(kFrameTime);  // the first ball is shown
  game::GameManager* gm = game::GameManager::instance.Get();
  game::MultiplayerController* players = gm ? gm->multiplayerController.Get() : nullptr;
  if (!players || players->ballTemplates.empty()) return -1;
  // Each ball as the game adds one: a template popped, shown by the start point 0.2 s
  // later, with the keyboard's bindings; then spread along the floor.
  const engine::TemplateRef ball = players->ballTemplates.front();
  while (static_cast<int>(players->balls.size()) < n) {
    players->spareBallTemplates.push_back(ball);
    if (!players->AddDebugBall()) return -1;
  }
  for (int i = 0; i < 30; ++i) e.Frame(kFrameTime);
  for (size_t i = 0; i < players->balls.size(); ++i)
    if (game::BallController* b = players->balls[i].Get())
      b->transform().SetPosition({kSpacing * static_cast<float>(i), -4.4f, 0});
  e.input()->Inject(engine::InputEvent::KeyDown(engine::Key::D));
  for (int i = 0; i < warmup; ++i) e.Frame(kFrameTime);
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    const Clock::time_point t = Clock::now();
    e.Frame(kFrameTime);
    times.push_back(std::chrono::duration<double>(Clock::now() - t).count());
  }
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 240, warmup = 60;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--warmup") == 0 && i + 1 < argc) {
      warmup = std::max(0, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      sizes.push_back(std::max(1, std::atoi(argv[++i])));
    } else {
      std::fprintf(stderr, "usage: many_balls [--frames F] [--warmup W] [--size N]...\n");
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
    const double cost = FrameCost(n, warmup, frames);
    if (cost < 0) {
      std::fprintf(stderr, "many_balls: could not make the scene with %d balls\n", n);
      return 1;
    }
    if (firstN == 0) {
      firstN = n;
      first = cost;
    }
    std::printf("%4d balls: %.3f ms a frame, %.2f us a ball, x%.2f of %d balls for x%.1f the balls\n", n,
                cost * 1e3, cost / n * 1e6, cost / first, firstN, static_cast<double>(n) / firstN);
  }
  return 0;
}
