// The shipped green hub and the two scenes of its first level, played headless from the
// content folder: into G-1 through the hub's entrance, through the magic jar and the
// segment portal, out through the level end, and back out of the entrance the ball went
// in by, held off the portals until it rolls away.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/core/start_controller.h"
#include "game/core/unique_id.h"
#include "game/level/end_controller.h"
#include "game/progress/game_save_manager.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

constexpr const char* kEntranceId = "446957fb-5104-44c1-9d17-cb2648ee6fd0";

class GreenWorldSceneTest : public ::testing::Test {
 protected:
  GreenWorldSceneTest() : f(gbtest::ShippedContent()) {
    GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
  }

  BallController* Ball() { return gbtest::FirstBall(); }
  std::string Active() { return f.engine.scenes().activeScene().name; }
  engine::Vec2 BallAt() { return Ball()->transform().position().xy(); }
  // The hub's entrance portal of G-1, wherever the hub nests it.
  engine::GameObject* Entrance() {
    for (UniqueId* id : f.engine.FindComponents<UniqueId>())
      if (id->uniqueId == kEntranceId && id->GetComponent<EndController>()) return &id->gameObject();
    return nullptr;
  }
  // Puts the ball at the object `name` (as if it had rolled there) and holds it still.
  void PutBallOn(const std::string& name) { PutBallOn(f.Find(name)); }
  void PutBallOn(engine::GameObject* target) {
    ASSERT_NE(target, nullptr);
    auto* body = Ball()->GetComponent<engine::Rigidbody2D>();
    body->SetPosition(target->transform().position().xy());
    body->SetVelocity({0, 0});
  }
  // Steps until the active scene is `scene` and its ball has been shown again.
  bool StepUntilPlayingIn(const std::string& scene, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      f.Step();
      if (Active() == scene && Ball() && Ball()->gameObject().activeSelf() &&
          !GameManager::instance->fadeToClear)
        return true;
    }
    return false;
  }

  gbtest::TempDataFolder folder;
  gbtest::CoreFixture f;
};

TEST_F(GreenWorldSceneTest, TheBallWalksIntoTheFirstLevelThroughItAndBackOutOfTheEntrance) {
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("GreenOverWorld"));
  ASSERT_TRUE(StepUntilPlayingIn("GreenOverWorld"));
  GameManager* gm = GameManager::instance.Get();
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(gm->gameSaveManager.Get(), nullptr);
  EXPECT_EQ(gm->gameSaveManager->gameSave->lastOverWorld, "GreenOverWorld");
  engine::Vec2 hubStart = f.Find("Start")->transform().position().xy();
  EXPECT_LT(engine::Vec2::Distance(BallAt(), hubStart), 0.6f);

  // Into the entrance: the level begins with the entrance's id as the breadcrumb.
  PutBallOn(Entrance());
  ASSERT_TRUE(StepUntilPlayingIn("G-1"));
  EXPECT_EQ(gm->portalBreadCrumbs, std::vector<std::string>{kEntranceId});
  EXPECT_EQ(GameManager::instance.Get(), gm);
  EXPECT_LT(engine::Vec2::Distance(BallAt(), f.Find("Start")->transform().position().xy()), 0.6f);

  // Through the jar, past the wall.
  PutBallOn("Magic Jar");
  for (int i = 0; i < 400 && !(Ball()->gameObject().activeSelf() && BallAt().x > 4.5f); ++i) f.Step();
  EXPECT_GT(BallAt().x, 4.5f);
  EXPECT_EQ(Active(), "G-1");

  // The segment portal leads to the level's second scene; on the way its burst plays,
  // gathers back at the portal and sets off the flash there.
  PutBallOn("Segment End");
  bool burst = false, flash = false;
  for (int i = 0; i < 300 && Active() == "G-1" && !flash; ++i) {
    f.Step();
    burst = burst || f.Find("Segment End/Burst")->activeSelf();
    flash = f.Find("Segment End/Flash")->activeSelf();
  }
  EXPECT_TRUE(burst);
  EXPECT_TRUE(flash);
  if (flash) {
    EXPECT_FALSE(f.Find("Segment End/Burst")->activeSelf());
  }
  ASSERT_TRUE(StepUntilPlayingIn("G-1-2"));

  // The level end leads back to the hub, where the ball comes out of the entrance.
  PutBallOn("Level End");
  ASSERT_TRUE(StepUntilPlayingIn("GreenOverWorld"));
  ASSERT_NE(Entrance(), nullptr);
  engine::Vec2 entrance = Entrance()->transform().position().xy();
  EXPECT_LT(engine::Vec2::Distance(BallAt(), entrance), 0.6f);
  EXPECT_TRUE(gm->portalBreadCrumbs.empty());
  EXPECT_TRUE(BallController::canNotEnterPortal);

  // Sitting on the entrance it is not taken in again; rolled off, it may enter again.
  f.Step(120);
  EXPECT_EQ(Active(), "GreenOverWorld");
  EXPECT_TRUE(Ball()->gameObject().activeSelf());
  Ball()->GetComponent<engine::Rigidbody2D>()->SetPosition({1, -5.5f});
  f.Step(10);
  EXPECT_FALSE(BallController::canNotEnterPortal);
}

TEST_F(GreenWorldSceneTest, ABallWaitingAtTheSecondSegmentsStartIsOutOfTheAimingLasersLine) {
  // A ball that comes back after a death must not be shot again while it waits.
  engine::LogCapture log;
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("G-1-2"));
  ASSERT_TRUE(StepUntilPlayingIn("G-1-2"));
  const engine::Vec2 start = BallAt();
  f.Step(60 * 15);  // four pulses of the laser
  EXPECT_EQ(log.Count("You died"), 1) << "only the first spawn";
  EXPECT_LT(engine::Vec2::Distance(BallAt(), start), 0.1f);
}

}  // namespace
}  // namespace game
