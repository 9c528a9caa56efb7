// Gradient noise: range, smoothness, variety and determinism.
#include "engine/fx/perlin_noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(PerlinNoise, StaysInZeroToOneAndUsesMostOfTheRange) {
  float lo = 1, hi = 0;
  double sum = 0;
  int n = 0;
  for (float x = -1000; x < 1000; x += 3.37f)
    for (float y = -20; y < 20; y += 0.73f) {
      const float v = engine::PerlinNoise(x, y);
      ASSERT_GE(v, 0);
      ASSERT_LE(v, 1);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      sum += v;
      ++n;
    }
  EXPECT_LT(lo, 0.2f);
  EXPECT_GT(hi, 0.8f);
  EXPECT_NEAR(sum / n, 0.5, 0.05);
  EXPECT_EQ(engine::PerlinNoise(7, -3), 0.5f);  // grid points
}

TEST(PerlinNoise, IsSmoothAndVariesAlongBothAxes) {
  // Small steps give small changes (the gradient is bounded), along the lines the shake
  // reads (y = 0 and x = 0) and elsewhere, across cell edges and negative inputs included.
  const float h = 0.001f;
  float largestStep = 0;
  float spreadX = 0, spreadY = 0;
  for (float t = -600.5f; t < -590.5f; t += h) {
    largestStep = std::max(largestStep, std::fabs(engine::PerlinNoise(t + h, 0) - engine::PerlinNoise(t, 0)));
    largestStep = std::max(largestStep, std::fabs(engine::PerlinNoise(0, t + h) - engine::PerlinNoise(0, t)));
    largestStep =
        std::max(largestStep, std::fabs(engine::PerlinNoise(t + h, 2.3f) - engine::PerlinNoise(t, 2.3f)));
    spreadX = std::max(spreadX, std::fabs(engine::PerlinNoise(t, 0) - 0.5f));
    spreadY = std::max(spreadY, std::fabs(engine::PerlinNoise(0, t) - 0.5f));
  }
  EXPECT_LT(largestStep, 0.005f);  // a slope below 5 per unit
  EXPECT_GT(spreadX, 0.1f);
  EXPECT_GT(spreadY, 0.1f);
  // The two axes are not the same function.
  EXPECT_NE(engine::PerlinNoise(12.3f, 0), engine::PerlinNoise(0, 12.3f));
}

TEST(PerlinNoise, SameInputSameValue) {
  EXPECT_EQ(engine::PerlinNoise(-123.456f, 0), engine::PerlinNoise(-123.456f, 0));
  EXPECT_EQ(engine::PerlinNoise(3.25f, 9.5f), engine::PerlinNoise(3.25f + 256, 9.5f));  // the period
}

}  // namespace
