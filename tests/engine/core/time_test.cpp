#include "engine/time/time.h"

#include <gtest/gtest.h>

#include <vector>

namespace gbtest {
namespace {

// Steps the clock through one frame's physics phase as the frame loop does; returns the
// number of fixed steps it ran.
int Frame(engine::Time& t, float dt) {
  t.BeginFrame(dt);
  t.BeginPhysics();
  int steps = 0;
  while (t.BeginFixedStep()) {
    EXPECT_TRUE(t.inFixedStep());
    EXPECT_FLOAT_EQ(t.deltaTime(), t.fixedDeltaTime());
    t.EndFixedStep();
    ++steps;
  }
  t.EndPhysics();
  EXPECT_FALSE(t.inFixedStep());
  return steps;
}

TEST(TimeTest, TheAccumulatorRunsOneFixedStepPerWholeStepOfScaledTime) {
  struct Case {
    const char* what;
    float dt;
    float scale;
    std::vector<int> steps;
  } cases[] = {
      {"60 Hz frames of a 0.02 s step", 1.0f / 60, 1, {0, 1, 1, 1, 1, 1, 0}},
      {"frames of exactly one step", 0.02f, 1, {1, 1, 1}},
      {"half speed", 0.02f, 0.5f, {0, 1, 0, 1}},
      {"paused", 0.02f, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Time t;
    t.SetTimeScale(c.scale);
    std::vector<int> seen;
    for (size_t i = 0; i < c.steps.size(); ++i) seen.push_back(Frame(t, c.dt));
    EXPECT_EQ(seen, c.steps);
  }
}

TEST(TimeTest, ALongStallRunsAtMostTheCapAndDropsTheRestOfTheBacklog) {
  engine::Time t;
  t.SetMaxStepsPerFrame(3);
  EXPECT_EQ(Frame(t, 1.0f), 3);
  EXPECT_NEAR(t.fixedTime(), 0.06, 1e-6);
  EXPECT_LT(t.interpolationAlpha(), 1.0f);
  // The backlog is gone: the next short frame runs no catch-up steps.
  EXPECT_EQ(Frame(t, 0.001f), 0);
  EXPECT_NEAR(t.time(), 1.001, 1e-5);
  EXPECT_EQ(t.frameCount(), 2u);
}

}  // namespace
}  // namespace gbtest
