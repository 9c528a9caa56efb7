/*
 * Checks that googletest prints Vec2, Vec3 and Color values as readable numbers, which is what a
 * failed comparison shows.
 */
#include <gtest/gtest.h>

#include "engine/base/math.h"

namespace engine {
namespace {

TEST(MathValues, FailedComparisonsPrintTheNumbers) {
  EXPECT_EQ(::testing::PrintToString(Vec2{1.5f, -2}), "(1.5, -2)");
  EXPECT_EQ(::testing::PrintToString(Vec3{0.25f, 3, -1}), "(0.25, 3, -1)");
  EXPECT_EQ(::testing::PrintToString(Color{1, 0.5f, 0, 1}), "rgba(1, 0.5, 0, 1)");
}

}  // namespace
}  // namespace engine
