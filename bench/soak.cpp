// Soak run: plays the green hub and its levels headless for a number of game hours with a
// bot that rolls left and right, jumps, passes portals and entrances, and restarts now and
// then (an explosion death), and prints per game hour the resident memory, the heap in
// use and the frame-time percentiles. Not a test: it reports, it does not judge.
//
//   soak [--hours H] [--seed S] [--scene NAME]      (default 1 hour, seed 1, GreenOverWorld)
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_components.h"
#include "engine/input/input.h"
#include "engine/input/input_source.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_file.h"
#include "game/game_components.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr long kFramesPerHour = 60L * 60 * 60;

// Holds a direction for a while, taps Space, and presses R about every 40 s.
class Bot final : public engine::InputSource {
 public:
  explicit Bot(uint32_t seed) : rng_(seed) {}
  void Poll(std::vector<engine::InputEvent>& out) override {
    using engine::Key;
    if (--hold_ <= 0) {
      if (held_ != Key::None) out.push_back(engine::InputEvent::KeyUp(held_));
      const int pick = static_cast<int>(rng_() % 5);
      held_ = pick < 2 ? Key::RightArrow : pick < 4 ? Key::LeftArrow : Key::None;
      if (held_ != Key::None) out.push_back(engine::InputEvent::KeyDown(held_));
      hold_ = 30 + static_cast<int>(rng_() % 300);
    }
    if (rng_() % 240 == 0) tap(out, Key::Space);
    if (rng_() % 2400 == 0) tap(out, Key::R);
  }

 private:
  static void tap(std::vector<engine::InputEvent>& out, engine::Key k) {
    out.push_back(engine::InputEvent::KeyDown(k));
    out.push_back(engine::InputEvent::KeyUp(k));
  }
  std::mt19937 rng_;
  engine::Key held_ = engine::Key::None;
  int hold_ = 0;
};

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double Percentile(std::vector<float>& v, double p) {
  if (v.empty()) return 0;
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

}  // namespace

int main(int argc, char** argv) {
  engine::Platform platform;  // the data folder and preferences of this run
  double hours = 1;
  uint32_t seed = 1;
  std::string scene = "GreenOverWorld";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--hours") hours = std::atof(argv[i + 1]);
    if (a == "--seed") seed = static_cast<uint32_t>(std::atol(argv[i + 1]));
    if (a == "--scene") scene = argv[i + 1];
  }
  char folder[] = "/tmp/gravball-soak-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  engine::DataFolder::Override(folder);
  engine::Log::SetConsoleMuted(true);
  int loads = 0;
  engine::Log::AddSink([&loads](engine::LogLevel, std::string_view line) {
    if (line.rfind("Loading level: ", 0) == 0) ++loads;
  });
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
  engine::EngineConfig config;
  config.headless = true;
  config.seed = seed;
  config.assetsRoot = std::string(GRAVBALL_SOURCE_DIR) + "/assets";
  engine::Engine e(config);
  if (!engine::InstallSceneFiles(e, config.assetsRoot) || !e.scenes().LoadSceneNow(scene)) return 1;
  e.input()->SetSource(std::make_unique<Bot>(seed));

  std::printf("hour  rss_kib  heap_kib  scene_loads  frame_us_p50  p99  p999  max\n");
  const long total = static_cast<long>(hours * kFramesPerHour);
  std::vector<float> times;
  times.reserve(kFramesPerHour);
  for (long f = 1; f <= total; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    e.Frame(kFrame);
    times.push_back(std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - t0).count());
    if (f % kFramesPerHour == 0 || f == total) {
      const struct mallinfo2 m = mallinfo2();
      const double mx = *std::max_element(times.begin(), times.end());
      std::printf("%4.1f  %7ld  %8zu  %11d  %12.1f  %4.1f  %5.1f  %5.1f\n",
                  static_cast<double>(f) / kFramesPerHour, ResidentKiB(), m.uordblks / 1024, loads,
                  Percentile(times, 0.5), Percentile(times, 0.99), Percentile(times, 0.999), mx);
      std::fflush(stdout);
      times.clear();
    }
  }
  return 0;
}
