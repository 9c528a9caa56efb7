// What the engine costs on top of Box2D: the same box of N dynamic circles stepped
// through full engine frames (one fixed step per frame: input, FixedUpdate and Update
// passes, transform sync, the step, pose write-back, contact delivery) and through raw
// b2World::Step, over the same steps of the same phase of the simulation (the circles
// falling and piling up).
//
//   engine_overhead [--steps S] [--warmup W] [--repeats R] [--n N]...
//
// At N = 10,000 the piling phase costs Box2D itself a large part of a second per step,
// so a quick look uses --steps 30.
//
// The two worlds are built side by side and their steps interleaved, each going first
// every other step, so that neither gains from running second (warm caches, a heap the
// other has already grown); each repeat builds both anew, and the medians of the
// repeats are reported. Prints, per N: the median time per step of each, the median
// ratio (and the lowest and highest of the repeats), the time per body-step, and the C++
// heap allocations per engine frame over the timed frames. Both worlds are built
// with the same bodies in the same order, so they run the same simulation; the program
// checks that the two end in the same state.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"

// Counts every C++ heap allocation of the program.
static size_t g_allocations = 0;
void* operator new(size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.25f;
constexpr float kSpacing = 0.6f;

// The box: a floor and two walls around a grid of circles.
struct Layout {
  int columns;
  int rows;
  float width;
  std::vector<b2Vec2> circles;
  struct Wall {
    b2Vec2 center;
    b2Vec2 half;
  };
  std::vector<Wall> walls;
};

Layout MakeLayout(int n) {
  Layout l;
  l.columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  l.rows = (n + l.columns - 1) / l.columns;
  l.width = l.columns * kSpacing + 1.0f;
  const float height = l.rows * kSpacing + 4.0f;
  l.walls = {{{0, -0.5f}, {l.width / 2 + 1, 0.5f}},
             {{-l.width / 2 - 0.5f, height / 2}, {0.5f, height / 2}},
             {{l.width / 2 + 0.5f, height / 2}, {0.5f, height / 2}}};
  for (int i = 0; i < n; ++i) {
    const int c = i % l.columns, r = i / l.columns;
    // A small stagger per row so the pile does not stack in perfect columns.
    const float x = -l.width / 2 + 0.5f + kSpacing * (c + 0.5f) + ((r % 2) ? 0.15f : -0.15f);
    l.circles.push_back({x, 1.0f + r * kSpacing});
  }
  return l;
}

uint64_t HashBodies(const b2World& w) {
  uint64_t h = 1469598103934665603ull;
  for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
    float v[4] = {b->GetPosition().x, b->GetPosition().y, b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    const auto* p = reinterpret_cast<const unsigned char*>(v);
    for (size_t i = 0; i < sizeof v; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  return h;
}

// The raw world: Box2D alone.
struct RawWorld {
  b2World world{b2Vec2(0, -9.81f)};
  explicit RawWorld(const Layout& l) {
    for (const auto& wall : l.walls) {
      b2BodyDef def;
      def.position = wall.center;
      b2Body* b = world.CreateBody(&def);
      b2PolygonShape box;
      box.SetAsBox(wall.half.x, wall.half.y, b2Vec2(0, 0), 0);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.friction = 0.4f;
      b->CreateFixture(&fd);
    }
    for (const b2Vec2& p : l.circles) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = p;
      def.angularDamping = 0.05f;
      b2Body* b = world.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = kRadius;
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.density = 1;
      fd.friction = 0.4f;
      b->CreateFixture(&fd);
    }
  }
  void Step() { world.Step(kStep, 8, 3); }
};

// The same bodies as scene objects of a headless engine, stepped by whole frames.
struct EngineWorld {
  engine::Engine e;  // headless
  explicit EngineWorld(const Layout& l) {
    // Objects are set up inactive and then shown, as a scene load does, so that every
    // shape is made once, in the same order as in the raw world.
    for (size_t i = 0; i < l.walls.size(); ++i) {
      engine::GameObject* o = e.CreateObject("Wall" + std::to_string(i));
      o->SetActive(false);
      o->transform().SetPosition(engine::Vec2{l.walls[i].center.x, l.walls[i].center.y});
      o->AddComponent<engine::BoxCollider2D>()->SetSize({l.walls[i].half.x * 2, l.walls[i].half.y * 2});
      o->SetActive(true);
    }
    for (size_t i = 0; i < l.circles.size(); ++i) {
      engine::GameObject* o = e.CreateObject("Circle" + std::to_string(i));
      o->SetActive(false);
      o->transform().SetPosition(engine::Vec2{l.circles[i].x, l.circles[i].y});
      o->AddComponent<engine::Rigidbody2D>()->SetUseAutoMass(true);
      o->AddComponent<engine::CircleCollider2D>()->SetRadius(kRadius);
      o->SetActive(true);
    }
  }
  void Step() { e.Frame(kStep); }
};

struct Pair {
  double rawSeconds = 0, engineSeconds = 0;  // per step
  double allocationsPerFrame = 0;
  bool same = false;
  bool stepsOk = true;
};

// Both worlds live side by side (same heap state, same caches); their steps alternate,
// each taking the first turn every other step, so neither is favoured by going second.
Pair RunPair(const Layout& l, int warmup, int steps) {
  RawWorld raw(l);
  EngineWorld eng(l);
  for (int i = 0; i < warmup; ++i) {
    raw.Step();
    eng.Step();
  }
  const uint64_t stepsBefore = eng.e.physics()->stepCount();
  Pair p;
  size_t engineAllocations = 0;
  for (int i = 0; i < steps; ++i) {
    auto timeRaw = [&] {
      const auto t0 = Clock::now();
      raw.Step();
      p.rawSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    };
    auto timeEngine = [&] {
      const size_t a0 = g_allocations;
      const auto t0 = Clock::now();
      eng.Step();
      p.engineSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
      engineAllocations += g_allocations - a0;
    };
    if (i % 2 == 0) {
      timeRaw();
      timeEngine();
    } else {
      timeEngine();
      timeRaw();
    }
  }
  p.rawSeconds /= steps;
  p.engineSeconds /= steps;
  p.allocationsPerFrame = double(engineAllocations) / steps;
  p.same = HashBodies(raw.world) == HashBodies(eng.e.physics()->box2d());
  p.stepsOk = eng.e.physics()->stepCount() - stepsBefore == static_cast<uint64_t>(steps);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Platform platform;  // the data folder and preferences of this run
  int steps = 300, warmup = 50, repeats = 6;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    auto next = [&](int& v) {
      if (i + 1 < argc) v = std::atoi(argv[++i]);
    };
    if (!std::strcmp(argv[i], "--steps")) {
      next(steps);
    } else if (!std::strcmp(argv[i], "--warmup")) {
      next(warmup);
    } else if (!std::strcmp(argv[i], "--repeats")) {
      next(repeats);
    } else if (!std::strcmp(argv[i], "--n")) {
      int n = 0;
      next(n);
      if (n > 0) sizes.push_back(n);
    } else {
      std::fprintf(stderr, "usage: %s [--steps S] [--warmup W] [--repeats R] [--n N]...\n", argv[0]);
      return 2;
    }
  }
  if (sizes.empty()) sizes = {100, 1000, 10000};
  steps = std::max(1, steps);
  repeats = std::max(1, repeats);
  engine::Log::SetConsoleMuted(true);

  std::printf("steps=%d warmup=%d repeats=%d (steps of the two worlds interleaved; medians of the repeats)\n",
              steps, warmup, repeats);
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
  };
  bool allSame = true;
  for (int n : sizes) {
    const Layout layout = MakeLayout(n);
    std::vector<double> rawTimes, engTimes, ratios;
    double allocations = 0;
    bool same = true;
    for (int r = 0; r < repeats; ++r) {
      Pair p = RunPair(layout, warmup, steps);
      if (!p.stepsOk) std::fprintf(stderr, "warning: %d frames did not run %d steps\n", steps, steps);
      same = same && p.same;
      rawTimes.push_back(p.rawSeconds);
      engTimes.push_back(p.engineSeconds);
      ratios.push_back(p.engineSeconds / p.rawSeconds);
      allocations = p.allocationsPerFrame;
    }
    allSame = allSame && same;
    const double rawMedian = median(rawTimes), engMedian = median(engTimes);
    std::printf(
        "N=%d ratio=%.3f (min %.3f, max %.3f) engine=%.4f ms/step raw=%.4f ms/step engine_per_body=%.3f us "
        "raw_per_body=%.3f us allocs_per_frame=%.2f same_simulation=%s\n",
        n, median(ratios), *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()), engMedian * 1e3, rawMedian * 1e3,
        engMedian * 1e6 / n, rawMedian * 1e6 / n, allocations, same ? "yes" : "no");
    std::fflush(stdout);
  }
  return allSame ? 0 : 1;
}
