// The shipped collectable: a ball picks it up, the gem goes, the small burst flies apart
// and removes itself when done; a death brings the gem back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "game/level/collectable_controller.h"
#include "support/shipped_content.h"
#include "support/stats_fixture.h"

namespace game {
namespace {

class CollectableTemplateTest : public gbtest::StatsFixture {
 protected:
  CollectableTemplateTest() : StatsFixture(gbtest::ShippedAssets().string()) {}
};

TEST_F(CollectableTemplateTest, APickupLeavesABurstThatEndsByItself) {
  Load(R"({"template": "collectable", "name": "Gem 1", "transform": {"position": [2, 1]},
           "overrides": {"UniqueId": {"uniqueId": "t-gem-1"}}})");
  stats()->currentLevelMaxCollectables = 13;
  stats()->OnLevelStart("T");
  gm()->OnResetSegment();

  engine::GameObject* ball = Find("Ball");
  ball->transform().SetPosition(engine::Vec2{2, 1});
  f->Step(2);
  EXPECT_EQ(CountText(), "1/13");
  EXPECT_FALSE(Find("Gem 1/Gem")->activeSelf());
  engine::GameObject* burst = f->engine.Find("CollectBurst");
  ASSERT_NE(burst, nullptr);
  engine::Ref<engine::GameObject> burstRef(burst);
  EXPECT_EQ(burst->transform().position().xy(), (engine::Vec2{2, 1}));

  f->Step(10);  // the sparks fly apart
  float spread = 0;
  for (engine::Transform* spark : burst->transform().children())
    spread = std::max(spread, (spark->position().xy() - engine::Vec2{2, 1}).Length());
  EXPECT_GT(spread, 0.3f);

  f->Step(60);  // gathered, switched off and removed with its sparks
  EXPECT_FALSE(burstRef);
  EXPECT_EQ(f->engine.Find("CollectBurst", true), nullptr);
  EXPECT_EQ(f->engine.Find("Spark 1", true), nullptr);

  ball->transform().SetPosition(engine::Vec2{100, 100});
  f->Step(2);
  gm()->OnResetSegment();
  EXPECT_TRUE(Find("Gem 1/Gem")->activeSelf());
  EXPECT_EQ(CountText(), "0/13");
}

TEST_F(CollectableTemplateTest, PickupsAndDeathsAgainAndAgainLeaveNothingBehind) {
  Load(R"({"template": "collectable", "name": "Gem 1", "transform": {"position": [2, 1]},
           "overrides": {"UniqueId": {"uniqueId": "t-gem-1"}}},
          {"template": "collectable", "name": "Gem 2", "transform": {"position": [4, 1]},
           "overrides": {"UniqueId": {"uniqueId": "t-gem-2"}}})");
  stats()->currentLevelMaxCollectables = 13;
  stats()->OnLevelStart("T");
  gm()->OnResetSegment();
  f->Step(2);
  const size_t settled = f->engine.objectCount();
  const int settledBodies = f->engine.physics()->bodyCount();

  engine::GameObject* ball = Find("Ball");
  size_t most = 0;
  for (int cycle = 0; cycle < 40; ++cycle) {
    // Both gems in quick succession (their bursts overlap), then a death brings them back.
    ball->transform().SetPosition(engine::Vec2{2, 1});
    f->Step(3);
    ball->transform().SetPosition(engine::Vec2{4, 1});
    f->Step(3);
    ASSERT_FALSE(Find("Gem 2/Gem")->activeSelf()) << "cycle " << cycle;
    most = std::max(most, f->engine.objectCount());
    ball->transform().SetPosition(engine::Vec2{100, 100});
    f->Step(cycle % 2 ? 80 : 20);  // odd cycles let the bursts end first, even ones not
    gm()->OnResetSegment();
    ASSERT_TRUE(Find("Gem 1/Gem")->activeSelf()) << "cycle " << cycle;
  }
  f->Step(120);
  // Two bursts of seven objects at most are ever alive at once, and all are gone at rest.
  EXPECT_LE(most, settled + 2 * 7 + 7);
  EXPECT_EQ(f->engine.objectCount(), settled);
  EXPECT_EQ(f->engine.physics()->bodyCount(), settledBodies);
}

}  // namespace
}  // namespace game
