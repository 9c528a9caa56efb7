// The look moves only what is drawn: a shipped level played with every frame drawn off
// screen (glows, swirls, bobbing gems, pulsing hazards and lasers) ends in the same world
// as the same run with no drawing at all.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/render_system.h"
#include "engine/world_state.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"

namespace gbtest {
namespace {

struct PlayedRun {
  uint64_t hash = 0;
  int drawCalls = 0;
};

PlayedRun Play(const char* scene, bool draw) {
  engine::EngineConfig config = ShippedContent();
  config.offscreenRender = draw;
  config.windowWidth = 320;  // a small frame: what is drawn does not matter here, only that it is
  config.windowHeight = 180;
  CoreFixture f(config);
  EXPECT_TRUE(f.engine.scenes().LoadSceneNow(scene));
  f.Step(300);  // the ball spawns, lasers pulse, gems bob through several cycles
  return {engine::WorldStateHash(f.engine), f.engine.render()->lastDrawCalls()};
}

TEST(LookTest, DrawingEveryFrameLeavesTheWorldHashOfShippedLevelsAlone) {
  for (const char* scene : {"G-1", "G-3", "Practice"}) {
    SCOPED_TRACE(scene);
    const PlayedRun still = Play(scene, false);
    const PlayedRun drawn = Play(scene, true);
    EXPECT_EQ(still.drawCalls, 0);
    EXPECT_GT(drawn.drawCalls, 20) << "the drawn run drew the level";
    EXPECT_EQ(still.hash, drawn.hash);
  }
}

}  // namespace
}  // namespace gbtest
