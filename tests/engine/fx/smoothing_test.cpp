// Critically damped smoothing: settles on the target without passing it, respects the
// speed cap, and keeps its state in the caller's velocity.
#include "engine/fx/smoothing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SmoothDamp, ConvergesWithoutOvershootFromBothSides) {
  // From rest, and thrown hard toward the target (the step would carry it past).
  const struct { float start, velocity; } cases[] = {{-10, 0}, {10, 0}, {-10, 400}, {10, -400}};
  for (const auto& c : cases) {
    const float start = c.start;
    float x = start, v = c.velocity;
    float previousGap = std::fabs(start - 2);
    for (int i = 0; i < 300; ++i) {
      x = engine::SmoothDamp(x, 2, v, 0.3f, INFINITY, 1 / 60.0f);
      const float gap = std::fabs(x - 2);
      ASSERT_LE(gap, previousGap) << "moved away at step " << i;
      ASSERT_EQ(start < 2 ? x <= 2 : x >= 2, true) << "passed the target at step " << i;
      previousGap = gap;
    }
    EXPECT_NEAR(x, 2, 1e-3);
    EXPECT_NEAR(v, 0, 1e-2);
  }
}

TEST(SmoothDamp, ReachesAboutTheTargetInRoughlyTheSmoothTime) {
  float x = 0, v = 0;
  for (int i = 0; i < 30; ++i) x = engine::SmoothDamp(x, 1, v, 0.5f, INFINITY, 1 / 60.0f);  // 0.5 s
  EXPECT_GT(x, 0.5f);
  EXPECT_LT(x, 0.95f);
}

TEST(SmoothDamp, MaxSpeedCapsTheApproach) {
  float x = 0, v = 0;
  for (int i = 0; i < 60; ++i) {
    const float before = x;
    x = engine::SmoothDamp(x, 100, v, 0.1f, 5, 1 / 60.0f);
    ASSERT_LE((x - before) * 60, 5.0f + 1e-3f);
  }
  EXPECT_NEAR(x, 5, 0.5f);  // one second at no more than 5 per second
}

TEST(SmoothDamp, ZeroStepChangesNothingAndAMovingTargetIsFollowed) {
  float v = 1.5f;
  EXPECT_EQ(engine::SmoothDamp(3, 7, v, 0.2f, INFINITY, 0), 3);
  EXPECT_EQ(v, 1.5f);
  float x = 0;
  v = 0;
  for (int i = 0; i < 600; ++i) x = engine::SmoothDamp(x, i / 60.0f, v, 0.2f, INFINITY, 1 / 60.0f);
  EXPECT_NEAR(v, 1, 0.05f);  // matched the target's speed
}

TEST(SmoothDamp, Vec2ConvergesAlongTheLineWithoutOvershoot) {
  engine::Vec2 p{0, 0}, v{};
  const engine::Vec2 target{3, -4};
  for (int i = 0; i < 300; ++i) {
    p = engine::SmoothDamp(p, target, v, 0.25f, INFINITY, 1 / 60.0f);
    ASSERT_LE(engine::Vec2::Dot(target - engine::Vec2{0, 0}, p - target), 1e-5f);  // never past the target
    ASSERT_NEAR(p.y, p.x * -4 / 3, 1e-3);                                          // on the straight line
  }
  EXPECT_NEAR(engine::Vec2::Distance(p, target), 0, 1e-3);
  engine::Vec2 capped{0, 0}, cv{};
  capped = engine::SmoothDamp(capped, engine::Vec2{300, 400}, cv, 0.1f, 10, 0.1f);
  EXPECT_LE(capped.Length(), 1.0f + 1e-3f);  // 10 per second for 0.1 s
}

}  // namespace
