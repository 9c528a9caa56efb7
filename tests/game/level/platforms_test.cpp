// Moving and rotating platforms through the physics step and the tweens: the moving
// platform's set-up, reversal once per touching object and never by a ball or by debris,
// turning back when blocked, riding and pushing; the rotating platform's alternating search, its tween
// parameters, the return to its origin and its contact rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "engine/tween/tween_system.h"
#include "game/level/moving_platform_controller.h"
#include "game/level/rotating_platform_controller.h"
#include "support/ball_fixture.h"
#include "support/shipped_content.h"

namespace gbtest {
namespace {

using game::MovingPlatformController;
using game::RotatingPlatformController;
using V2 = engine::Vec2;

std::string Num(float v) {
  return std::to_string(v);
}

// A 2 x 0.4 platform at (x, y); `fields` are extra members of its controller entry.
std::string MovingPlatform(float x, float y, const std::string& fields, bool addBody = true) {
  std::string body = addBody ? R"({"type": "Rigidbody2D", "gravityScale": 0},)" : "";
  return R"({"name": "Platform", "tag": "Floor", "transform": {"position": [)" + Num(x) + ", " + Num(y) +
         R"(]}, "components": [)" + body +
         R"({"type": "BoxCollider2D", "size": [2, 0.4], "friction": 1},
            {"type": "MovingPlatformController", )" +
         fields + "}]}";
}

// A dynamic circle under the engine's gravity (or none), not a BallController.
std::string Circle(const std::string& name, const std::string& tag, float x, float y, float gravity = 1) {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "transform": {"position": [)" + Num(x) +
         ", " + Num(y) + R"(]}, "components": [{"type": "Rigidbody2D", "gravityScale": )" + Num(gravity) +
         R"(}, {"type": "CircleCollider2D", "radius": 0.3, "friction": 1}]})";
}

struct MovingPlatformTest : ::testing::Test {
  MovingPlatformController* Platform() {
    return f.Find("Platform")->GetComponent<MovingPlatformController>();
  }
  float X(const char* name = "Platform") { return f.Find(name)->transform().position().x; }
  float Y(const char* name = "Platform") { return f.Find(name)->transform().position().y; }
  BallFixture f;  // 0.02 s frames: one physics step each
};

TEST_F(MovingPlatformTest, SetsUpItsBodyAndTravelsRightOrUpFirst) {
  ASSERT_TRUE(f.Load(MovingPlatform(0, 0, R"("speed": 2)", /*addBody=*/false) + ", " +
                     R"({"name": "Lift", "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                        {"type": "MovingPlatformController", "platformDirection": "upAndDown", "speed": 1}]})"));
  engine::Rigidbody2D* body = f.Body("Platform");
  ASSERT_NE(body, nullptr);  // added, as the object had none
  EXPECT_FLOAT_EQ(body->mass(), 100);
  EXPECT_EQ(body->constraints(),
            engine::RigidbodyConstraints2D::FreezePositionY | engine::RigidbodyConstraints2D::FreezeRotation);
  EXPECT_EQ(f.Body("Lift")->constraints(),
            engine::RigidbodyConstraints2D::FreezePositionX | engine::RigidbodyConstraints2D::FreezeRotation);
  f.Step(50);  // 1 s
  EXPECT_NEAR(X(), 2, 0.05f);
  EXPECT_NEAR(Y("Lift"), 1, 0.05f);
  EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(MovingPlatformTest, TurnsBackOnceAtAWallAndNeverForABall) {
  // A ball floating in its way at x = 2.3 is pushed along; the wall at x = 9 turns it back.
  ASSERT_TRUE(f.Load(MovingPlatform(0, 0, R"("speed": 3)") + ", " + Circle("Ball", "Ball", 2.3f, 0, 0) +
                     ", " + BoxObject("Wall", "Wall", 9, 0, 1, 4)));
  f.Step(40);  // the ball has been touched and pushed
  EXPECT_EQ(Platform()->direction, (V2{1, 0}));
  EXPECT_GT(X("Ball"), X() + 1.2f);  // in front of the platform, not passed through
  int frames = 0;
  while (Platform()->direction == V2{1, 0} && frames++ < 200) f.Step();
  EXPECT_EQ(Platform()->direction, (V2{-1, 0}));
  EXPECT_EQ(Platform()->collidedObject.Get(), f.Find("Wall"));  // not the ball that got there first
  const float atTurn = X();
  f.Step(20);
  EXPECT_LT(X(), atTurn - 0.5f);
  EXPECT_EQ(Platform()->collidedObject.Get(), nullptr);  // the wall contact has ended
}

TEST_F(MovingPlatformTest, TwoWallsAtOnceReverseItOnlyOnce) {
  // Two walls stacked at the same x: both contacts begin in the same step.
  ASSERT_TRUE(f.Load(MovingPlatform(0, 0, R"("speed": 3)") + ", " +
                     BoxObject("Upper", "Untagged", 2.5f, 0.5f, 1, 0.6f) + ", " +
                     BoxObject("Lower", "Untagged", 2.5f, -0.5f, 1, 0.6f)));
  f.Step(30);
  EXPECT_EQ(Platform()->direction, (V2{-1, 0}));
  f.Step(30);
  EXPECT_EQ(Platform()->direction, (V2{-1, 0}));  // the second contact did not turn it again
  EXPECT_LT(X(), 0.5f);
}

TEST_F(MovingPlatformTest, DebrisNeitherTurnsItBackNorHidesTheWallBehindIt) {
  // A burst ball's piece (category 4, its mask without the balls' 2) floats in the way and
  // is still touching when the platform reaches the wall: the wall turns it back.
  ASSERT_TRUE(f.Load(MovingPlatform(0, 0, R"("speed": 3)") + ", " +
                     R"({"name": "Piece", "transform": {"position": [1.15, 0]}, "components": [
                          {"type": "Rigidbody2D", "gravityScale": 0, "mass": 0.2},
                          {"type": "BoxCollider2D", "size": [0.16, 0.16], "collisionCategory": 4,
                           "collisionMask": 65533}]})" +
                     ", " + BoxObject("Wall", "Wall", 4, 0, 1, 4)));
  int frames = 0;
  while (Platform()->direction == V2{1, 0} && frames++ < 200) f.Step();
  EXPECT_EQ(Platform()->direction, (V2{-1, 0}));
  EXPECT_EQ(Platform()->collidedObject.Get(), f.Find("Wall"));
  EXPECT_GT(X(), 1.9f) << "turned back at the wall, not at the piece";
}

TEST_F(MovingPlatformTest, ABlockedPlatformTurnsBackOnItsOwn) {
  // The wall's contact begins while another contact holds the platform (so it is ignored,
  // as the rule says): pressed against the wall, it turns back after blockedSteps steps.
  ASSERT_TRUE(f.Load(MovingPlatform(0, 0, R"("speed": 3)") + ", " +
                     BoxObject("Holder", "Untagged", 0, -3, 1, 1) + ", " +
                     BoxObject("Wall", "Wall", 3, 0, 1, 4)));
  MovingPlatformController* p = Platform();
  p->collidedObject = f.Find("Holder");
  float last = X();
  int still = 0, frames = 0;
  while (p->direction == V2{1, 0} && frames++ < 200) {
    f.Step();
    still = X() - last < 1e-4f ? still + 1 : 0;
    last = X();
  }
  EXPECT_EQ(p->direction, (V2{-1, 0}));
  EXPECT_NEAR(X(), 1.5f, 0.1f) << "at the wall";
  EXPECT_GE(still, p->blockedSteps - 1);
  EXPECT_LE(still, p->blockedSteps + 1) << "turned back soon after it stopped";
  f.Step(20);
  EXPECT_LT(X(), 1.0f) << "and travels the other way";
}

TEST_F(MovingPlatformTest, ToggleDirectionFlipsEachAxisAndKeepsOtherValues) {
  ASSERT_TRUE(f.Load(MovingPlatform(0, 0, R"("speed": 1)")));
  MovingPlatformController* p = Platform();
  const V2 cases[][2] = {{{1, 0}, {-1, 0}},
                         {{-1, 0}, {1, 0}},
                         {{0, 1}, {0, -1}},
                         {{0, -1}, {0, 1}},
                         {{0.5f, 0.5f}, {0.5f, 0.5f}}};
  for (const auto& c : cases) {
    p->direction = c[0];
    p->ToggleDirection();
    EXPECT_EQ(p->direction, c[1]);
  }
}

TEST_F(MovingPlatformTest, ABodyRestingOnItRidesAlong) {
  // A crate (tagged "Ball" so that it does not turn the platform back); a ball does the
  // same once it brakes its spin, as it does without input.
  ASSERT_TRUE(f.Load(MovingPlatform(0, 0, R"("speed": 2)") + ", " +
                     R"({"name": "Rider", "tag": "Ball", "transform": {"position": [0, 0.45]}, "components": [
                          {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5], "friction": 1}]})"));
  f.Step(25);  // settles and starts to ride
  const float start = X("Rider");
  f.Step(50);  // 1 s more at 2 units per second
  EXPECT_NEAR(X("Rider") - start, 2, 0.3f);
  EXPECT_NEAR(X("Rider"), X(), 0.5f);
}

// ---------------------------------------------------------------------------------------

// A rotating platform at (x, y) without a body (tween behaviour alone) unless `body`.
std::string Rotating(float x, float y, const std::string& fields, const std::string& body = "") {
  return R"({"name": "Platform", "transform": {"position": [)" + Num(x) + ", " + Num(y) +
         R"(]}, "components": [)" + (body.empty() ? "" : body + ", ") +
         R"({"type": "RotatingPlatformController", )" + fields + "}]}";
}

struct RotatingPlatformTest : ::testing::Test {
  RotatingPlatformTest() { f.dt = 0.05f; }
  RotatingPlatformController* Platform() {
    return f.Find("Platform")->GetComponent<RotatingPlatformController>();
  }
  V2 Pos() { return f.Find("Platform")->transform().position().xy(); }
  float Angle() { return f.Find("Platform")->transform().rotation(); }
  BallFixture f;
};

TEST_F(RotatingPlatformTest, SearchesAlternateBetweenTheTwoDirections) {
  engine::LogCapture log;
  // Walls 3 to the left and 5 to the right; the search at start looks left first.
  ASSERT_TRUE(f.Load(Rotating(0, 0, R"("lookHorizontally": true, "rayDistance": 10, "time": 1)") + ", " +
                     BoxObject("Left", "Wall", -3.5f, 0, 1, 4) + ", " +
                     BoxObject("Right", "Floor", 5.5f, 0, 1, 4)));
  EXPECT_EQ(log.Count("Starting"), 1);
  EXPECT_EQ(log.Count("Left"), 1);
  EXPECT_EQ(Platform()->lookDirections, (std::vector<V2>{{-1, 0}, {1, 0}}));
  EXPECT_EQ(Platform()->GetWallPosition(), (V2{5, 0}));   // second search: right first
  EXPECT_EQ(Platform()->GetWallPosition(), (V2{-3, 0}));  // third: left again
  EXPECT_EQ(log.Count("Right"), 1);
  EXPECT_EQ(log.Count("Left"), 2);
  f.Step(30);  // 0.5 s delay + 1 s
  EXPECT_NEAR(Pos().x, -3, 1e-4);

  // Swapped at start, looking vertically: up first on the first search.
  BallFixture g;
  ASSERT_TRUE(g.Load(
      Rotating(0, 0, R"("lookVertically": true, "reverseInitialLookDirection": true, "rayDistance": 10,
                                     "time": 1)") +
      ", " + BoxObject("Top", "Floor", 0, 4.5f, 4, 1) + ", " + BoxObject("Bottom", "Floor", 0, -2.5f, 4, 1)));
  EXPECT_EQ(g.Find("Platform")->GetComponent<RotatingPlatformController>()->lookDirections,
            (std::vector<V2>{{0, 1}, {0, -1}}));
}

TEST_F(RotatingPlatformTest, NoWallInReachAHitAtTheOriginAndNoDirectionsMeanNoGlide) {
  struct Case {
    const char* name;
    std::string scene;
  } cases[] = {
      {"out_of_reach", Rotating(0, 0, R"("lookHorizontally": true, "rayDistance": 2, "time": 1)") + ", " +
                           BoxObject("Wall", "Wall", 5.5f, 0, 1, 4)},
      {"untagged_only", Rotating(0, 0, R"("lookHorizontally": true, "rayDistance": 9, "time": 1)") + ", " +
                            BoxObject("Crate", "Untagged", 3.5f, 0, 1, 4)},
      {"hit_at_origin", Rotating(-2, 0, R"("lookHorizontally": true, "reverseInitialLookDirection": true,
                                           "rayDistance": 9, "time": 1)") +
                            ", " + BoxObject("Wall", "Wall", 0.5f, 0, 1, 4)},
      {"no_directions",
       Rotating(0, 0, R"("rayDistance": 9, "time": 1)") + ", " + BoxObject("Wall", "Wall", 3.5f, 0, 1, 4)},
      {"turn_of_zero", Rotating(0, 0, R"("rotate": true, "rotationAngles": [0, 0, 0], "time": 1)")},
  };
  for (const Case& c : cases) {
    BallFixture g;
    ASSERT_TRUE(g.Load(c.scene)) << c.name;
    auto* p = g.Find("Platform")->GetComponent<RotatingPlatformController>();
    EXPECT_FALSE(p->hasTween()) << c.name;
    g.Step(100);
    EXPECT_EQ(g.Find("Platform")->transform().position().xy(), p->origin) << c.name;
  }
}

TEST_F(RotatingPlatformTest, SpeedWinsOverTimeAndEveryTweenWaitsHalfASecond) {
  // 4 units at 2 per second take 2 s although `time` says 10; with speed 0, `time` holds.
  for (bool bySpeed : {true, false}) {
    BallFixture g;
    g.dt = 0.05f;
    std::string fields = bySpeed ? R"("speed": 2, "time": 10)" : R"("speed": 0, "time": 1)";
    ASSERT_TRUE(g.Load(Rotating(0, 0,
                                R"("lookHorizontally": true, "reverseInitialLookDirection": true,
                                        "rayDistance": 9, )" +
                                    fields) +
                       ", " + BoxObject("Wall", "Wall", 4.5f, 0, 1, 4)));
    engine::GameObject* o = g.Find("Platform");
    g.Step(9);  // 0.45 s in: still waiting
    EXPECT_NEAR(o->transform().position().x, 0, 1e-5) << bySpeed;
    g.Step(bySpeed ? 41 : 21);  // 0.5 s + 2 s, or 0.5 s + 1 s
    EXPECT_NEAR(o->transform().position().x, 4, 1e-3) << bySpeed;
    EXPECT_FALSE(o->GetComponent<RotatingPlatformController>()->hasTween());
  }
}

TEST_F(RotatingPlatformTest, ReturnsToItsOriginAfterAGlideOut) {
  ASSERT_TRUE(f.Load(
      Rotating(1, 1, R"("lookHorizontally": true, "reverseInitialLookDirection": true, "rayDistance": 9,
                                      "time": 1, "returnToOrigin": true, "easeType": "easeInOutSine")") +
      ", " + BoxObject("Wall", "Wall", 4.5f, 1, 1, 4)));
  f.Step(30);  // out: 0.5 s + 1 s
  EXPECT_NEAR(Pos().x, 4, 1e-3);
  f.Step(30);  // back: another 0.5 s + 1 s
  EXPECT_NEAR(Pos().x, 1, 1e-3);
  EXPECT_FALSE(Platform()->hasTween());  // the way back carries no callback: it rests
  f.Step(40);
  EXPECT_NEAR(Pos().x, 1, 1e-3);
}

TEST_F(RotatingPlatformTest, AReturningGlideGoesOutAgainWhenTouchedBackAtItsOrigin) {
  // A heavy dynamic platform glides out to the left wall and back; later a crate tagged
  // "Wall" lands on it, which must send it out again, to the right wall. The crate's
  // landing nudges the body, so the platform is then a hair off `origin`, which must
  // still count as at it (or it would glide "back" where it is, and never out again).
  const std::string body =
      R"({"type": "Rigidbody2D", "gravityScale": 0, "mass": 100, "constraints": "freezeRotation",
                               "followTransform": true}, {"type": "BoxCollider2D", "size": [2, 0.4]})";
  ASSERT_TRUE(f.Load(Rotating(-2, 0, R"("lookHorizontally": true, "rayDistance": 20, "speed": 4,
                                       "returnToOrigin": true)",
                              body) +
                     ", " + BoxObject("Left", "Wall", -5.5f, 0, 1, 4) + ", " +
                     BoxObject("Right", "Wall", 5.5f, 0, 1, 4) + ", " + Circle("Crate", "Wall", -2, 40)));
  f.Step(50);  // 2.5 s: out to the left wall and back
  EXPECT_NEAR(Pos().x, -2, RotatingPlatformController::kOriginTolerance);
  EXPECT_EQ(Platform()->lastObjectCollided.Get(), f.Find("Left"));
  float furthest = Pos().x;
  for (int frame = 0; frame < 100 && Platform()->lastObjectCollided.Get() != f.Find("Right"); ++frame) {
    f.Step();
    furthest = std::max(furthest, Pos().x);
  }
  EXPECT_EQ(Platform()->lastObjectCollided.Get(), f.Find("Right"));
  EXPECT_GT(furthest, 3.5f);
}

TEST(TurningPlatformTemplateTest, TurnsOnceAtStartAndNotAgainAtTheFloorsItSweeps) {
  // The template's body is kinematic: the physics makes no contacts between it and static
  // floors or walls, so the bar that sweeps through a "Floor" turns only at start. A loop
  // mode keeps it turning.
  for (const char* loop : {"none", "loop"}) {
    BallFixture g(ShippedContent());
    g.dt = 0.05f;
    ASSERT_TRUE(g.Load(std::string(R"({"template": "turningPlatform", "name": "Turner",
                                         "overrides": {"RotatingPlatformController": {"rotationLoopType": ")") +
                       loop + R"("}}}, )" + BoxObject("Ledge", "Floor", 1.5f, 1.5f, 0.6f, 0.6f)));
    engine::GameObject* turner = g.Find("Turner");
    auto* controller = turner->GetComponent<RotatingPlatformController>();
    g.Step(50);  // 0.5 s + 90 degrees at 45 per second, and a little more
    EXPECT_EQ(controller->lastObjectCollided.Get(), nullptr) << loop;
    if (std::string(loop) == "none") {
      EXPECT_NEAR(turner->transform().rotation(), 90, 1e-3);
      g.Step(100);
      EXPECT_NEAR(turner->transform().rotation(), 90, 1e-3);
      EXPECT_FALSE(controller->hasTween());
    } else {
      EXPECT_TRUE(controller->hasTween());
    }
  }
}

TEST_F(RotatingPlatformTest, TurnsByTheZAngleAndReplacesItsTurnOnContact) {
  ASSERT_TRUE(f.Load(Rotating(0, 0, R"("rotate": true, "rotationAngles": [30, 0, 90], "time": 1)")));
  f.Step(30);
  EXPECT_NEAR(Angle(), 90, 1e-3);
  EXPECT_FALSE(Platform()->hasTween());
  // A looping turn never ends; DestroyTween stops it where it is.
  BallFixture g;
  g.dt = 0.05f;
  ASSERT_TRUE(g.Load(Rotating(
      0, 0, R"("rotate": true, "rotationAngles": [0, 0, 90], "speed": 180, "rotationLoopType": "loop")")));
  auto* p = g.Find("Platform")->GetComponent<RotatingPlatformController>();
  g.Step(40);
  EXPECT_TRUE(p->hasTween());
  p->DestroyTween("rotation");
  EXPECT_FALSE(p->hasTween());
}

TEST_F(RotatingPlatformTest, AGlidingPlatformBouncesBetweenTheWallsItTouches) {
  // A heavy dynamic platform that follows its tweens touches the walls it glides to.
  const std::string body =
      R"({"type": "Rigidbody2D", "gravityScale": 0, "mass": 100, "constraints": "freezeRotation",
                               "followTransform": true}, {"type": "BoxCollider2D", "size": [2, 0.4]})";
  ASSERT_TRUE(f.Load(Rotating(0, 0, R"("lookHorizontally": true, "rayDistance": 20, "speed": 4)", body) +
                     ", " + BoxObject("Left", "Wall", -5.5f, 0, 1, 4) + ", " +
                     BoxObject("Right", "Wall", 5.5f, 0, 1, 4)));
  f.Step(40);  // 0.5 s + about 1.2 s to the left wall's face
  EXPECT_EQ(Platform()->lastObjectCollided.Get(), f.Find("Left"));
  EXPECT_LT(Pos().x, -3.5f);
  int frames = 0;
  while (Platform()->lastObjectCollided.Get() != f.Find("Right") && frames++ < 200) f.Step();
  EXPECT_GT(Pos().x, 3.5f);  // it went all the way over before the next contact
  EXPECT_LT(frames, 60);     // 0.5 s + 2 s
}

}  // namespace
}  // namespace gbtest
