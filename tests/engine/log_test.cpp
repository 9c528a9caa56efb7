/*
 * Checks that a capture records lines of different levels while the console is muted.
 */
#include <gtest/gtest.h>

#include "engine/platform/log.h"

namespace engine {
namespace {

TEST(Log, CaptureSeesEveryLevelAndCountsExactLines) {
  Log::SetConsoleMuted(true);
  LogCapture cap;
  Log::Info("You died");
  Log::Debug("detail");
  Log::Info("You died");
  Log::Info("Loading level: A");
  EXPECT_EQ(cap.Count("You died"), 2);
  // A prefix of a logged line must not count as that line.
  EXPECT_EQ(cap.Count("You die"), 0);
  EXPECT_EQ(cap.CountPrefix("Loading level: "), 1);
  EXPECT_EQ(cap.Lines().size(), 4u);
  Log::SetConsoleMuted(false);
}

}  // namespace
}  // namespace engine
