// The shipped collectable: a ball picks it up, the gem goes, the small burst flies apart
// and switches itself off; a death brings the gem back.
#include <gtest/gtest.h>

#include <cmath>

#include "game/level/collectable_controller.h"
#include "game/progress/stats_fixture.h"

namespace game {
namespace {

class CollectableTemplateTest : public gbtest::StatsFixture {
 protected:
  CollectableTemplateTest() : StatsFixture(std::string(GRAVBALL_SOURCE_DIR) + "/assets") {}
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
  EXPECT_EQ(burst->transform().position().xy(), (engine::Vec2{2, 1}));

  f->Step(10);  // the sparks fly apart
  float spread = 0;
  for (engine::Transform* spark : burst->transform().children())
    spread = std::max(spread, (spark->position().xy() - engine::Vec2{2, 1}).Length());
  EXPECT_GT(spread, 0.3f);

  f->Step(60);  // gathered and gone
  EXPECT_FALSE(burst->activeSelf());

  ball->transform().SetPosition(engine::Vec2{100, 100});
  f->Step(2);
  gm()->OnResetSegment();
  EXPECT_TRUE(Find("Gem 1/Gem")->activeSelf());
  EXPECT_EQ(CountText(), "0/13");
}

}  // namespace
}  // namespace game
