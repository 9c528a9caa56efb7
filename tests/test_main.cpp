// The test programs' main: one platform context for the whole program, as the game's own
// main makes one. A test that needs a data folder of its own makes another on top of it
// (support/temp_data_folder.h), which ends with the test.
#include <gtest/gtest.h>

#include "engine/platform/platform.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::Platform platform;
  return RUN_ALL_TESTS();
}
