// Progress through the shipped green hub: a fresh save finds G-1 open and G-2 shut; a
// run through G-1 that picks up every collectable is timed, stored and saved at the
// level end, the hub then shows its count and time, and G-2's gate blows away.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/rigidbody_2d.h"
#include "engine/render/text_renderer.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/level/collectable_controller.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/save_store.h"
#include "game/progress/stats.h"
#include "game/ui/gui_controller.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

class GreenWorldProgressTest : public ::testing::Test {
 protected:
  GreenWorldProgressTest() { NewRun(); }
  // A new run on the same data folder, saving through the save store whatever the build.
  void NewRun() {
    f.reset();
    f = std::make_unique<gbtest::CoreFixture>(gbtest::ShippedContent());
    GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
  }

  BallController* Ball() { return gbtest::FirstBall(); }
  Stats* stats() { return GameManager::instance->stats.Get(); }
  std::string Active() { return f->engine.scenes().activeScene().name; }
  void PutBallAt(engine::Vec2 p) {
    auto* body = Ball()->GetComponent<engine::Rigidbody2D>();
    body->SetPosition(p);
    body->SetVelocity({0, 0});
  }
  bool StepUntilPlayingIn(const std::string& scene, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      f->Step();
      if (Active() == scene && Ball() && Ball()->gameObject().activeSelf() &&
          !GameManager::instance->fadeToClear)
        return true;
    }
    return false;
  }
  // Rolls the ball (by placing it) over every collectable of the scene, then into the
  // portal named `portal`.
  void CollectAllThenEnter(const std::string& portal) {
    for (CollectableController* c : f->engine.FindComponents<CollectableController>()) {
      PutBallAt(c->transform().position().xy());
      f->Step(2);
    }
    PutBallAt(f->Find(portal)->transform().position().xy());
  }
  std::string Text(const std::string& path) {
    return f->Find(path)->GetComponent<engine::TextRenderer>()->text;
  }
  bool Shown(const std::string& path) { return f->Find(path)->activeSelf(); }

  gbtest::TempDataFolder folder;
  std::unique_ptr<gbtest::CoreFixture> f;
};

TEST_F(GreenWorldProgressTest, ARunThroughG1IsStoredAndOpensG2) {
  ASSERT_TRUE(f->engine.scenes().LoadSceneNow("GreenOverWorld"));
  ASSERT_TRUE(StepUntilPlayingIn("GreenOverWorld"));
  // Fresh save: G-1 open at once, G-2 shut and asking for 8.
  EXPECT_FALSE(Shown("G-1 Entrance/Gate"));
  EXPECT_EQ(Text("G-1 Entrance/Info/Collectables"), "0/13");
  EXPECT_EQ(Text("G-1 Entrance/Info/Best Time"), "none");
  EXPECT_TRUE(Shown("G-2 Entrance/Gate"));
  EXPECT_EQ(Text("G-2 Entrance/Requirements/Count"), "8");
  EXPECT_FALSE(GUIController::instance->timeText->gameObject().activeSelf());
  EXPECT_EQ(GUIController::instance->collectablesText->text, "0");

  PutBallAt(f->Find("G-1 Entrance/Portal")->transform().position().xy());
  ASSERT_TRUE(StepUntilPlayingIn("G-1"));
  ASSERT_NE(stats()->currentLevelStats, nullptr);
  EXPECT_EQ(stats()->currentLevelStats->id, "G-1");
  EXPECT_EQ(stats()->currentLevelMaxCollectables, 13);
  EXPECT_TRUE(GUIController::instance->timeText->gameObject().activeSelf());

  CollectAllThenEnter("Segment End");
  EXPECT_EQ(GUIController::instance->collectablesText->text, "7/13");
  ASSERT_TRUE(StepUntilPlayingIn("G-1-2"));
  EXPECT_EQ(stats()->currentLevelStats->levelCollectables.Count(), 7u);
  CollectAllThenEnter("Level End");
  EXPECT_EQ(GUIController::instance->collectablesText->text, "13/13");
  float runTime = 0;
  for (int i = 0; i < 300 && Active() == "G-1-2"; ++i) {
    runTime = stats()->time;
    f->Step();
  }
  ASSERT_TRUE(StepUntilPlayingIn("GreenOverWorld"));

  // Stored and saved at the level end: a new run reads it back.
  std::shared_ptr<LevelStats> g1 = stats()->GetLevelStats("G-1");
  EXPECT_EQ(g1->levelCollectables.Count(), 13u);
  EXPECT_GT(g1->bestTime, 0);
  EXPECT_LE(g1->bestTime, runTime);
  EXPECT_EQ(GUIController::instance->collectablesText->text, "13");
  EXPECT_EQ(Text("G-1 Entrance/Info/Collectables"), "13/13");
  EXPECT_NE(Text("G-1 Entrance/Info/Best Time"), "none");

  // 13 of 8: G-2 unlocks with its animation on this visit.
  EXPECT_TRUE(Shown("G-2 Entrance/Gate"));
  EXPECT_TRUE(stats()->GetLevelStats("G-2")->isUnlocked);
  f->Step(90);
  EXPECT_FALSE(Shown("G-2 Entrance/Gate"));
  EXPECT_TRUE(Shown("G-2 Entrance/Info"));

  NewRun();
  ASSERT_TRUE(f->engine.scenes().LoadSceneNow("GreenOverWorld"));
  ASSERT_TRUE(StepUntilPlayingIn("GreenOverWorld"));
  EXPECT_EQ(stats()->GetLevelStats("G-1")->levelCollectables.Count(), 13u);
  EXPECT_EQ(Text("G-1 Entrance/Info/Collectables"), "13/13");
  // The hub saved on arrival after the unlock, so G-2 opens at once now.
  EXPECT_FALSE(Shown("G-2 Entrance/Gate"));
}

}  // namespace
}  // namespace game
