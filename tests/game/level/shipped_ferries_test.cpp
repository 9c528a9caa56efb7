// The shipped moving platforms never jam. A ball that bursts near a ferry scatters debris
// onto it; a piece still touching the ferry when it reached the end of its travel used to
// hide the contact that should turn it back, and the ferry stayed pressed against the
// floor for good (in the level that is now S-1, after a fall into its pit). Played here as the player met it,
// over a sweep of start frames, and as a table over every shipped ferry and lift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/template.h"
#include "game/level/moving_platform_controller.h"
#include "support/core_fixture.h"
#include "support/script_replay.h"
#include "support/shipped_content.h"

namespace game {
namespace {

// Every moving platform of the loaded scene.
std::vector<MovingPlatformController*> Platforms(engine::Engine& e) {
  return e.FindComponents<MovingPlatformController>();
}

// The platform's coordinate along its travel.
float Along(const MovingPlatformController& p) {
  const engine::Vec3 at = p.transform().position();
  return p.platformDirection == MovingPlatformController::PlatformDirection::upAndDown ? at.y : at.x;
}

// What a platform did over a stretch of frames: how often it turned, and the longest run
// of frames in which it did not move.
struct Travel {
  int turns = 0;
  int longestStill = 0;
};

// Watches every platform of `platforms` over the same frames.
std::vector<Travel> Watch(gbtest::CoreFixture& f, const std::vector<MovingPlatformController*>& platforms,
                          int frames) {
  std::vector<Travel> t(platforms.size());
  std::vector<float> last;
  std::vector<engine::Vec2> direction;
  std::vector<int> still(platforms.size(), 0);
  for (const MovingPlatformController* p : platforms) {
    last.push_back(Along(*p));
    direction.push_back(p->direction);
  }
  for (int frame = 0; frame < frames; ++frame) {
    f.Step();
    for (size_t i = 0; i < platforms.size(); ++i) {
      const float now = Along(*platforms[i]);
      still[i] = std::fabs(now - last[i]) < 1e-4f ? still[i] + 1 : 0;
      t[i].longestStill = std::max(t[i].longestStill, still[i]);
      if (!(platforms[i]->direction == direction[i])) ++t[i].turns;
      direction[i] = platforms[i]->direction;
      last[i] = now;
    }
  }
  return t;
}

Travel Watch(gbtest::CoreFixture& f, MovingPlatformController& p, int frames) {
  return Watch(f, std::vector<MovingPlatformController*>{&p}, frames)[0];
}

MovingPlatformController* FerryOf(gbtest::CoreFixture& f) {
  engine::GameObject* ferry = f.Find("Ferry");
  return ferry ? ferry->GetComponent<MovingPlatformController>() : nullptr;
}

TEST(ShippedFerriesTest, S1sFerryKeepsGoingAfterTheBallFallsIntoItsPit) {
  // From S-1's load: the ball rolls off the edge into the pit as the ferry comes back,
  // bursts there, and its pieces land on the ferry.
  engine::LogCapture log;
  gbtest::CoreFixture f(gbtest::ShippedContent());
  ASSERT_TRUE(gbtest::PlayInputScript(f.engine, "216 down RightArrow\n261 up RightArrow\n"));
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("S-1"));
  MovingPlatformController* ferry = FerryOf(f);
  ASSERT_NE(ferry, nullptr);
  f.Step(516);
  EXPECT_EQ(log.Count("You died"), 2) << "the arrival and the fall";
  const Travel after = Watch(f, *ferry, 2100);
  EXPECT_GE(after.turns, 8) << "it shuttles on between the two floors";
  EXPECT_LT(after.longestStill, 10);
}

TEST(ShippedFerriesTest, NoStartFrameOfTheFallJamsS1sFerry) {
  // The sweep that found the jam: the same fall, started on each of 31 frames.
  for (int start = 200; start <= 230; ++start) {
    SCOPED_TRACE("start frame " + std::to_string(start));
    gbtest::CoreFixture f(gbtest::ShippedContent());
    ASSERT_TRUE(gbtest::PlayInputScript(f.engine, std::to_string(start) + " down RightArrow\n" +
                                                      std::to_string(start + 45) + " up RightArrow\n"));
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("S-1"));
    MovingPlatformController* ferry = FerryOf(f);
    ASSERT_NE(ferry, nullptr);
    f.Step(start + 100);  // fallen, burst; the pieces are about
    const Travel after = Watch(f, *ferry, 400);
    EXPECT_GE(after.turns, 2);
    EXPECT_LT(after.longestStill, 10);
  }
}

TEST(ShippedFerriesTest, EveryShippedPlatformShuttlesOnThroughDebris) {
  // Each scene's platforms, with a ball burst on top of each of them at six moments of
  // its shuttle: over the next 10 s every one of them turns at an end (the lifts' long
  // travels take most of that one way) and is never still for long.
  const char* scenes[] = {"S-1", "P-1",   "P-2", "P-2-2", "P-4-2",
                          "R-2", "R-4-2", "W-4", "S-4-2", "Practice Platforms"};
  int checked = 0;
  for (const char* scene : scenes) {
    for (int moment = 0; moment < 6; ++moment) {
      gbtest::CoreFixture f(gbtest::ShippedContent());
      ASSERT_TRUE(f.engine.scenes().LoadSceneNow(scene)) << scene;
      const std::vector<MovingPlatformController*> platforms = Platforms(f.engine);
      ASSERT_FALSE(platforms.empty()) << scene;
      f.Step(30 + moment * 25);
      for (MovingPlatformController* p : platforms) {
        const engine::Vec3 at = p->transform().position();
        // Just above the platform: the pieces fly out and fall back onto it.
        ASSERT_NE(
            engine::Instantiate(f.engine, engine::TemplateRef{"ballExplosion"}, {at.x, at.y + 0.6f, at.z}),
            nullptr);
      }
      const std::vector<Travel> after = Watch(f, platforms, 600);
      for (size_t i = 0; i < platforms.size(); ++i) {
        SCOPED_TRACE(std::string(scene) + ": " + platforms[i]->gameObject().name() + ", burst " +
                     std::to_string(moment));
        EXPECT_GE(after[i].turns, 1);
        EXPECT_LT(after[i].longestStill, 10);
        ++checked;
      }
    }
  }
  EXPECT_GE(checked, 6 * 10);
}

}  // namespace
}  // namespace game
