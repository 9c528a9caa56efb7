// The interactive pieces: the bouncer's kick and its "Hit", the sticky surface holding
// one ball and letting go on a jump or a reset, the breaking platform started by anything,
// and the trigger-shown object with two balls inside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/collision_2d.h"
#include "engine/platform/log.h"
#include "game/level/bouncer.h"
#include "game/level/platfrom_break.h"
#include "game/level/stickty_object.h"
#include "game/level/trigger_enabler.h"
#include "support/ball_fixture.h"

namespace gbtest {
namespace {

using V2 = engine::Vec2;
std::string Num(float v) {
  return std::to_string(v);
}

// A pad at the origin whose "Hit" trigger takes it into a state "Hit".
const char* kPadAnimator = R"({"type": "Animator", "controller": {
    "states": [{"name": "Idle"}, {"name": "Hit", "transitions": [{"to": "Idle", "exitTime": 1}]}],
    "anyState": [{"to": "Hit", "trigger": "Hit"}], "triggers": ["Hit"]}})";

std::string Pad(float trajectoryX, float trajectoryY, float force) {
  return R"({"name": "Pad", "components": [
      {"type": "BoxCollider2D", "size": [2, 0.4]}, {"type": "AudioSource", "clip": "spring"},
      )" +
         std::string(kPadAnimator) +
         R"(, {"type": "Bouncer", "bounceAnimation": "Pad", "trajectory": "Pad/Point", "force": )" +
         Num(force) + R"(}], "children": [{"name": "Point", "transform": {"position": [)" + Num(trajectoryX) +
         ", " + Num(trajectoryY) + "]}}]}";
}

// A dynamic body tagged "Ball" without gravity, moving at (vx, vy) from (x, y).
std::string Mover(const std::string& name, float x, float y, const std::string& tag = "Ball") {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "transform": {"position": [)" + Num(x) +
         ", " + Num(y) + R"(]}, "components": [{"type": "Rigidbody2D", "gravityScale": 0, "mass": 1},
            {"type": "CircleCollider2D", "radius": 0.3}]})";
}

struct PiecesTest : ::testing::Test {
  V2 Velocity(const char* name) { return f.Body(name)->velocity(); }
  BallFixture f;  // 0.02 s frames
};

TEST_F(PiecesTest, BouncerKickReplacesEveryEarlierVelocity) {
  // The ball comes down fast and sideways onto the pad; the kick points from the point
  // below the pad's centre to the ball, whatever the ball was doing.
  ASSERT_TRUE(f.Load(Pad(0, -2, 6) + ", " + Mover("Ball", 0.5f, 1.2f), 0));
  f.Body("Ball")->SetVelocity({3, -20});
  int frames = 0;
  while (f.Find("Pad")->GetComponent<engine::Animator>()->currentState() != "Hit" && frames++ < 30) f.Step();
  ASSERT_LT(frames, 30);
  const V2 at = f.Find("Ball")->transform().position().xy();
  V2 d = at - V2{0, -2};
  d = d * (1.0f / std::sqrt(d.x * d.x + d.y * d.y));
  EXPECT_NEAR(Velocity("Ball").x, d.x * 6, 0.25f);
  EXPECT_NEAR(Velocity("Ball").y, d.y * 6, 0.25f);
  EXPECT_TRUE(f.Find("Pad")->GetComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(PiecesTest, BouncerAtItsTrajectoryPointStopsWithoutKickAndIgnoresOtherBodies) {
  ASSERT_TRUE(
      f.Load(Pad(0, 0, 6) + ", " + Mover("Ball", 3, 3) + ", " + Mover("Crate", -3, 3, "Untagged"), 0));
  // A ball exactly at the trajectory point: stopped, the trigger set, no kick.
  auto* bouncer = f.Find("Pad")->GetComponent<game::Bouncer>();
  f.Find("Ball")->transform().SetPosition(V2{0, 0});
  f.Body("Ball")->SetPosition({0, 0});
  f.Body("Ball")->SetVelocity({4, 4});
  engine::Collision2D c;
  bouncer->ApplyBounce(*f.Find("Ball"), c);
  EXPECT_EQ(Velocity("Ball"), (V2{0, 0}));
  EXPECT_TRUE(f.Find("Pad")->GetComponent<engine::Animator>()->IsTriggerSet("Hit"));
  // A body not tagged "Ball" bounces off as physics has it, without a kick.
  f.Body("Crate")->SetVelocity({0, -10});
  f.Step(25);
  EXPECT_GT(Velocity("Crate").y, -10.5f);
  EXPECT_LT(std::fabs(Velocity("Crate").x), 0.01f);
}

// A sticky wall at x = 3 (its left face at 2.5), with its two nodes as children. Like
// every sticky surface it runs along its own local x axis: a wall is a slab turned by 90
// degrees, so that the centre node is placed beside the ball on the wall's middle line.
std::string StickyWall(float x = 3) {
  return R"({"name": "Sticky", "tag": "Floor", "transform": {"position": [)" + Num(x) +
         R"(, 0], "rotation": 90},
    "components": [
      {"type": "BoxCollider2D", "size": [6, 1]}, {"type": "AudioSource"},
      {"type": "SticktyObject", "collisionPointObject": "Sticky/Point", "collisionPointCenterObject": "Sticky/Center",
       "stickSFX": ["stick", "pop"]}],
    "children": [{"name": "Point"}, {"name": "Center"}]})";
}

struct StickyTest : PiecesTest {
  game::SticktyObject* Sticky() { return f.Find("Sticky")->GetComponent<game::SticktyObject>(); }
  // Balls under east gravity at (x, 0), falling onto the sticky wall.
  bool LoadBalls(int balls, const std::string& more = "", float wallX = 3) {
    std::string objects = BoardObject("gravityEast") + ", " + StickyWall(wallX);
    for (int i = 0; i < balls; ++i) {
      BallOptions b;
      b.name = i == 0 ? "Ball" : "Ball 2";
      b.x = i == 0 ? 0 : -2.0f;  // the second arrives later
      b.y = i == 0 ? 0 : 1.2f;
      objects += ", " + BallObject(b);
    }
    if (!more.empty()) objects += ", " + more;
    return f.Load(objects, 0);
  }
  void StepUntilStuck(const char* ball = "Ball") {
    for (int i = 0; i < 100 && !f.Ball(ball)->isStuck; ++i) f.Step();
  }
};

TEST_F(StickyTest, HoldsOneBallWithoutGravityAtTheTouchingPoint) {
  ASSERT_TRUE(LoadBalls(2));
  StepUntilStuck();
  game::BallController* ball = f.Ball();
  ASSERT_TRUE(ball->isStuck);
  EXPECT_EQ(ball->stuckToPoint.Get(), f.Find("Sticky/Point"));
  EXPECT_EQ(ball->stickyObject.Get(), Sticky());
  EXPECT_TRUE(Sticky()->isStuck);
  EXPECT_EQ(Sticky()->ballController.Get(), ball);
  EXPECT_TRUE(f.Body()->freezeRotation());
  EXPECT_FLOAT_EQ(f.Body()->gravityScale(), 0);
  EXPECT_NEAR(f.Find("Sticky/Point")->transform().position().x, 2, 0.05f);
  // The centre node lies on the wall's middle line, level with the point.
  EXPECT_NEAR(f.Find("Sticky/Center")->transform().position().x, 3, 1e-4);
  EXPECT_NEAR(f.Find("Sticky/Center")->transform().position().y, f.Find("Ball")->transform().position().y,
              1e-4);
  EXPECT_NEAR(f.Find("Sticky/Center")->transform().localPosition().x,
              f.Find("Sticky/Point")->transform().localPosition().x, 1e-5);
  // The second ball reaches the wall too, but is not held: the surface holds one ball.
  f.Step(60);
  EXPECT_GT(f.Find("Ball 2")->transform().position().x, 1.8f);  // against the wall
  EXPECT_FALSE(f.Ball("Ball 2")->isStuck);
  EXPECT_EQ(Sticky()->ballController.Get(), ball);
  EXPECT_NEAR(f.Find("Ball")->transform().position().x, 2, 0.05f);  // still held where it stuck
}

TEST_F(StickyTest, TheBallFollowsAMovingPointAndAJumpLetsGo) {
  ASSERT_TRUE(LoadBalls(1));
  StepUntilStuck();
  ASSERT_TRUE(f.Ball()->isStuck);
  // The wall moves (a node that moves with it carries the ball).
  f.Find("Sticky")->transform().SetPosition(V2{3, 2});
  f.Step();
  EXPECT_NEAR(f.Find("Ball")->transform().position().y, 2, 1e-4);
  // Under east gravity the contact lies on the gravity side: the jump lets go and pushes
  // the ball west.
  engine::LogCapture log;
  f.Ball()->Jump();
  EXPECT_FALSE(f.Ball()->isStuck);
  EXPECT_FALSE(Sticky()->isStuck);
  EXPECT_EQ(f.Ball()->stuckToPoint.Get(), nullptr);
  EXPECT_EQ(f.Ball()->stickyObject.Get(), Sticky());  // kept after letting go
  EXPECT_FALSE(f.Body()->freezeRotation());
  EXPECT_EQ(log.Count("JUMP"), 1);
  f.Step(5);
  EXPECT_LT(f.Body()->velocity().x, -1);
}

TEST_F(StickyTest, AContactBesideGravityLetsGoWithoutAJump) {
  // South gravity, stuck to a wall on its right: released, but it may not jump off.
  ASSERT_TRUE(f.Load(
      BoardObject("gravitySouth") + ", " + StickyWall(3) + ", " +
          [] {
            BallOptions b;
            b.x = 2.45f;
            return BallObject(b);
          }(),
      0));
  StepUntilStuck();
  ASSERT_TRUE(f.Ball()->isStuck);
  engine::LogCapture log;
  f.Ball()->Jump();
  EXPECT_FALSE(f.Ball()->isStuck);
  EXPECT_EQ(log.Count("JUMP"), 0);
  EXPECT_EQ(log.Count("StuckDirection EAST"), 1);
  // Let go, it falls along the wall and is not caught again.
  const float y = f.Find("Ball")->transform().position().y;
  f.Step(20);
  EXPECT_FALSE(f.Ball()->isStuck);
  EXPECT_LT(f.Find("Ball")->transform().position().y, y - 0.5f);
}

TEST_F(StickyTest, ABallLetGoUnderACeilingFallsAwayInsteadOfStickingAgain) {
  // South gravity; the ball is thrown up against a sticky ceiling, sticks, and is let go.
  ASSERT_TRUE(
      f.Load(BoardObject("gravitySouth") + ", " +
                 R"({"name": "Sticky", "tag": "Floor", "transform": {"position": [0, 2]}, "components": [
        {"type": "BoxCollider2D", "size": [4, 0.6]}, {"type": "AudioSource"},
        {"type": "SticktyObject", "collisionPointObject": "Sticky/Point",
         "collisionPointCenterObject": "Sticky/Center", "stickSFX": ["stick"]}],
      "children": [{"name": "Point"}, {"name": "Center"}]})" +
                 ", " + BallObject(),
             1));
  f.Body()->SetVelocity({0, 12});
  StepUntilStuck();
  ASSERT_TRUE(f.Ball()->isStuck);
  f.Step(40);        // held long enough for the body to fall asleep
  f.Ball()->Jump();  // the contact is above: let go without a jump
  EXPECT_FALSE(f.Ball()->isStuck);
  const float y = f.Find("Ball")->transform().position().y;
  f.Step(30);
  EXPECT_FALSE(f.Ball()->isStuck);
  EXPECT_FALSE(Sticky()->isStuck);
  EXPECT_LT(f.Find("Ball")->transform().position().y, y - 1);
}

TEST_F(StickyTest, AResetOrADestroyedBallFreesTheSurface) {
  ASSERT_TRUE(LoadBalls(1));
  StepUntilStuck();
  f.Ball()->Reset();
  EXPECT_FALSE(Sticky()->isStuck);
  EXPECT_FALSE(f.Ball()->isStuck);
  EXPECT_EQ(Sticky()->bodyOfBall.Get(), nullptr);

  BallFixture g;
  ASSERT_TRUE(g.Load(BoardObject("gravityEast") + ", " + StickyWall() + ", " + BallObject(), 0));
  auto* sticky = g.Find("Sticky")->GetComponent<game::SticktyObject>();
  for (int i = 0; i < 100 && !sticky->isStuck; ++i) g.Step();
  ASSERT_TRUE(sticky->isStuck);
  g.engine.Destroy(g.Find("Ball"));
  g.Step(2);
  EXPECT_FALSE(sticky->isStuck);
}

// A breaking platform: a trigger area above a solid slab, its animator off until entered.
std::string BreakingPlatform() {
  return R"({"name": "Breaker", "components": [
      {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 0.6], "offset": [0, 0.3]},
      {"type": "Animator", "enabled": false, "controller": {
        "clips": [{"name": "Crumble", "tracks": [{"target": "Breaker/Slab", "property": "active",
                                                 "keys": [[0, true], [0.3, false]]}]}],
        "states": [{"name": "Break", "clip": "Crumble"}]}},
      {"type": "PlatfromBreak", "platformAnimation": "Breaker"}],
    "children": [{"name": "Slab", "transform": {"position": [0, -0.2]},
                  "components": [{"type": "BoxCollider2D", "size": [2, 0.4]}]}]})";
}

TEST_F(PiecesTest, AnyBodyEnteringStartsTheBreakOnce) {
  engine::LogCapture log;
  ASSERT_TRUE(f.Load(BreakingPlatform() + ", " +
                         R"({"name": "Crate", "transform": {"position": [0, 2]}, "components": [
                          {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})",
                     0));
  auto* anim = f.Find("Breaker")->GetComponent<engine::Animator>();
  f.Step(10);
  EXPECT_FALSE(anim->enabled());
  for (int i = 0; i < 60 && !anim->enabled(); ++i) f.Step();
  EXPECT_TRUE(anim->enabled());
  EXPECT_GE(log.Count("trigger"), 1);
  f.Step(30);
  EXPECT_FALSE(f.Find("Breaker/Slab")->activeSelf());  // the slab has gone: the crate falls through
  f.Step(30);
  EXPECT_LT(f.Find("Crate")->transform().position().y, -1);
  EXPECT_EQ(anim->currentState(), "Break");
}

TEST_F(PiecesTest, TriggerEnablerHidesWhenTheFirstOfTwoBallsLeaves) {
  ASSERT_TRUE(f.Load(R"({"name": "Area", "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [4, 4]},
        {"type": "TriggerEnabler", "objectToEnable": "Sign"}]},
      {"name": "Sign"},)" +
                         Mover("One", 6, 0) + ", " + Mover("Two", -6, 0) + ", " +
                         Mover("Crate", 0, 6, "Untagged"),
                     1));
  engine::GameObject* sign = f.Find("Sign");
  EXPECT_FALSE(sign->activeSelf());  // hidden before the first frame
  f.Body("Crate")->SetVelocity({0, -10});
  f.Step(30);
  EXPECT_FALSE(sign->activeSelf());  // not a ball
  f.Body("One")->SetVelocity({-10, 0});
  f.Body("Two")->SetVelocity({10, 0});
  f.Step(28);  // both inside (they meet in the middle and bump)
  EXPECT_TRUE(sign->activeSelf());
  f.Body("One")->SetPosition({6, 0});  // the first leaves; the second is still inside
  f.Body("One")->SetVelocity({0, 0});
  f.Step(2);
  EXPECT_TRUE(f.Find("Two")->transform().position().x < 2 && f.Find("Two")->transform().position().x > -2);
  EXPECT_FALSE(sign->activeSelf());
}

TEST_F(PiecesTest, PiecesWithoutTheirReferencesAreRefused) {
  engine::LogCapture log;
  EXPECT_FALSE(
      f.LoadScene(SceneFixture::Scene(R"([{"name": "Pad", "components": [{"type": "Bouncer", "force": 3}]},
      {"name": "Wall", "components": [{"type": "SticktyObject", "collisionPointObject": "Wall"}]},
      {"name": "Breaker", "components": [{"type": "PlatfromBreak"}]},
      {"name": "Area", "components": [{"type": "TriggerEnabler"}]},
      {"name": "Switch", "components": [{"type": "PlatformEnabler"}]}])")));
  const char* expected[] = {
      R"(object "Pad": component "Bouncer": field "bounceAnimation": required, but not set)",
      R"(object "Pad": component "Bouncer": field "trajectory": required, but not set)",
      R"(object "Wall": component "SticktyObject": field "collisionPointCenterObject": required, but not set)",
      R"(object "Breaker": component "PlatfromBreak": field "platformAnimation": required, but not set)",
      R"(object "Area": component "TriggerEnabler": field "objectToEnable": required, but not set)",
      R"(object "Switch": component "PlatformEnabler": field "objectToDisable": required, but not set)",
  };
  for (const char* e : expected) {
    bool found = false;
    for (const std::string& l : log.Lines())
      found |= l.find(std::string("scenes/Test.json: ") + e) != std::string::npos;
    EXPECT_TRUE(found) << e;
  }
}

}  // namespace
}  // namespace gbtest
