// The start point: the game manager it creates when a scene is opened on its own, the
// delayed first ball, respawns after scene loads, and a moved next spawn.
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "support/spawn_fixture.h"

namespace gbtest {
namespace {

using engine::Vec3;
using game::BallController;
using game::GameManager;
using game::StartController;

TEST(StartControllerTest, ASceneOpenedOnItsOwnGetsTheDebugGameManagerAndABallAFrameLater) {
  SpawnFixture f;
  engine::LogCapture log;
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[" + TestBoard() + ", " + TestStart(3, -2) + "]"), "Alone"));

  StartController* start = StartController::instance.Get();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->spawnPosition, (Vec3{3, -2, 0.5f}));
  EXPECT_EQ(start->nextSpawnPosition, start->spawnPosition);
  EXPECT_FALSE(start->GetComponent<engine::SpriteRenderer>()->enabled()) << "the marker is not seen in play";

  // The copy's game manager is the run's, it survives loads and its player list holds no
  // ball until the next frame.
  GameManager* gm = GameManager::instance.Get();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->gameObject().name(), "Debug GameManager");
  EXPECT_TRUE(gm->gameObject().persistent());
  ASSERT_NE(f.Players(), nullptr);
  EXPECT_EQ(gm->multiplayerController.Get(), f.Players());
  EXPECT_TRUE(f.Players()->balls.empty());
  EXPECT_EQ(f.Count("Ball"), 0);

  f.Step();
  ASSERT_EQ(f.Players()->balls.size(), 1u);
  BallController* ball = f.FirstBall();
  EXPECT_FALSE(ball->gameObject().activeSelf()) << "hidden until the respawn";
  EXPECT_EQ(ball->sourceTemplate.name, "testBall");
  EXPECT_EQ(log.Count("You died"), 0);

  f.Step(kRespawnFrames - 1);
  EXPECT_FALSE(ball->gameObject().activeSelf());
  EXPECT_EQ(f.Count("testSpawnIn"), 0);
  f.Step();
  EXPECT_TRUE(ball->gameObject().activeSelf());
  const Vec3 at = ball->transform().position();
  EXPECT_EQ(at.xy(), (engine::Vec2{3, -2}));
  EXPECT_EQ(at.z, 0) << "the ball keeps its own z";
  ASSERT_EQ(f.Count("testSpawnIn"), 1);
  EXPECT_EQ(f.engine.Find("testSpawnIn")->transform().position(), (Vec3{3, -2, 0.5f}));
  EXPECT_EQ(log.Count("You died"), 1);
  EXPECT_EQ(f.Players()->balls.size(), 1u) << "one ball, added once";
}

TEST(StartControllerTest, AStartPointInASceneWithAGameManagerCreatesNothing) {
  SpawnFixture f;
  ASSERT_TRUE(f.LoadScene(
      SceneFixture::Scene("[" + TestGameManagerObject() + ", " + TestBoard() + ", " + TestStart(0, 0) + "]"),
      "WithManager"));
  f.Step(kRespawnFrames + 2);
  EXPECT_EQ(GameManager::instance->gameObject().name(), "GameManager");
  EXPECT_EQ(f.Count("Debug GameManager"), 0);
  EXPECT_TRUE(f.Players()->balls.empty()) << "the game's own flow adds the ball";
}

TEST(StartControllerTest, EverySceneLoadRespawnsTheBallAtTheNewStartAndAMovedSpawnIsUsedOnce) {
  SpawnFixture f;
  engine::LogCapture log;
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[" + TestBoard() + ", " + TestStart(3, -2) + "]"), "First"));
  f.Step(1 + kRespawnFrames + 1);  // shown, and its first frame (which finds its body) run
  BallController* ball = f.FirstBall();
  ASSERT_TRUE(ball && ball->gameObject().activeSelf());
  log.Clear();

  // The next scene's board says north: the ball takes it at the reset, and is shown at the
  // new start 0.2 s after the load although it never died.
  ASSERT_TRUE(f.LoadScene(
      SceneFixture::Scene("[" + TestBoard("gravityNorth") + ", " + TestStart(-4, 1) + "]"), "Second"));
  EXPECT_EQ(f.FirstBall(), ball) << "the ball is carried over";
  EXPECT_GT(ball->gravityVector.y, 0);
  EXPECT_EQ(f.Count("Debug GameManager"), 1);
  f.Step(kRespawnFrames);
  EXPECT_EQ(ball->transform().position().xy(), (engine::Vec2{-4, 1}));
  EXPECT_EQ(log.Count("You died"), 1);

  // A scene portal moved the next spawn: that spawn happens there, the one after at the
  // marker again.
  StartController* start = StartController::instance.Get();
  start->nextSpawnPosition = Vec3{6, 6, 0};
  start->AddBall(ball->transform());
  f.Step(kRespawnFrames);
  EXPECT_EQ(ball->transform().position().xy(), (engine::Vec2{6, 6}));
  EXPECT_EQ(start->nextSpawnPosition, start->spawnPosition);
  start->AddBall(ball->transform());
  f.Step(kRespawnFrames);
  EXPECT_EQ(ball->transform().position().xy(), (engine::Vec2{-4, 1}));
}

TEST(StartControllerTest, TheRespawnWaitsOnGameTime) {
  SpawnFixture f;
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[" + TestBoard() + ", " + TestStart(1, 1) + "]"), "Paused"));
  f.Step();
  BallController* ball = f.FirstBall();
  ASSERT_NE(ball, nullptr);
  f.engine.time().SetTimeScale(0);
  f.Step(3 * kRespawnFrames);
  EXPECT_FALSE(ball->gameObject().activeSelf()) << "paused: the wait stands still";
  f.engine.time().SetTimeScale(1);
  f.Step(kRespawnFrames);
  EXPECT_TRUE(ball->gameObject().activeSelf());
}

}  // namespace
}  // namespace gbtest
