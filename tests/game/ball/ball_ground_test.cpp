// Ground rays, the grace period, landings and jumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/relative_joint_2d.h"
#include "engine/platform/log.h"
#include "support/ball_fixture.h"

namespace gbtest {
namespace {

using engine::Vec2;
using game::BallController;
using game::Direction;

struct Gravity {
  const char* name;
  void (BallController::*set)();
  Vec2 down;  // unit vector along gravity
  Vec2 side;  // the offset of the first side ray, 0.4 long
};
const std::vector<Gravity> kGravities = {
    {"south", &BallController::SouthGravity, {0, -1}, {-0.4f, 0}},
    {"north", &BallController::NorthGravity, {0, 1}, {0.4f, 0}},
    {"east", &BallController::EastGravity, {1, 0}, {0, -0.4f}},
    {"west", &BallController::WestGravity, {-1, 0}, {0, 0.4f}},
};

// A small static square (0.1 wide) whose near face lies 0.6 from the ball's centre along
// `down` and whose middle is `across` from the centre line.
std::string Strip(const std::string& name, const std::string& tag, Vec2 down, Vec2 across) {
  const Vec2 c = down * 0.65f + across;
  return BoxObject(name, tag, c.x, c.y, 0.1f, 0.1f);
}

// A still (kinematic) ball at the origin whose ground check is watched.
struct GroundScene {
  bool Load(const std::string& objects, const BallOptions& options = {.bodyType = "kinematic"}) {
    if (!f.Load(objects.empty() ? BallObject(options) : objects + ", " + BallObject(options))) return false;
    ball = f.Ball();
    return ball != nullptr;
  }
  bool GroundedAfterOneStep(void (BallController::*gravity)()) {
    (ball->*gravity)();
    ball->isOnGround = false;
    f.Step(1);
    return ball->isOnGround;
  }
  BallFixture f;
  BallController* ball = nullptr;
};

TEST(BallGroundTest, TheCentreAndBothSideRaysFindGroundForEveryGravity) {
  for (const Gravity& g : kGravities) {
    SCOPED_TRACE(g.name);
    struct Where {
      const char* name;
      Vec2 across;
      bool ground;
    };
    const std::vector<Where> places = {{"centre", {0, 0}, true},
                                       {"first side", g.side, true},
                                       {"second side", g.side * -1, true},
                                       {"between", g.side * 0.5f, false},
                                       {"beyond", g.side * 1.5f, false}};
    for (const Where& w : places) {
      SCOPED_TRACE(w.name);
      GroundScene t;
      ASSERT_TRUE(t.Load(Strip("Ground", "Floor", g.down, w.across)));
      EXPECT_EQ(t.GroundedAfterOneStep(g.set), w.ground);
    }
  }
}

TEST(BallGroundTest, TheRaysReachEightTenthsOfTheScale) {
  // The strip's near face is 0.6 from the centre: beyond a ray of 0.8 × 0.7.
  GroundScene s;
  BallController*& ball = s.ball;
  ASSERT_TRUE(s.Load(Strip("Ground", "Floor", {0, -1}, {0, 0})));
  ball->transform().SetLocalScale({0.7f, 0.7f, 1});
  ball->scaleTarget = {0.7f, 0.7f, 1};
  EXPECT_FALSE(s.GroundedAfterOneStep(&BallController::SouthGravity));
  ball->transform().SetLocalScale({0.8f, 0.8f, 1});
  ball->scaleTarget = {0.8f, 0.8f, 1};
  EXPECT_TRUE(s.GroundedAfterOneStep(&BallController::SouthGravity));
}

TEST(BallGroundTest, OnlyFloorsAndOtherBallsAreGround) {
  struct Case {
    const char* tag;
    bool ground;
  };
  for (const Case c : {Case{"Floor", true}, Case{"Ball", true}, Case{"Wall", false}, Case{"Untagged", false},
                       Case{"floor", false}, Case{"Border", false}}) {
    SCOPED_TRACE(c.tag);
    GroundScene t;
    ASSERT_TRUE(t.Load(BoxObject("Below", c.tag, 0, -1.1f, 3, 1)));
    EXPECT_EQ(t.GroundedAfterOneStep(&BallController::SouthGravity), c.ground);
  }
}

TEST(BallGroundTest, ABallOnAnotherBallIsGroundedButItsOwnColliderIsNoGround) {
  GroundScene onBall;
  ASSERT_TRUE(onBall.Load(BallObject({.name = "Other", .y = -1.1f, .bodyType = "kinematic"})));
  EXPECT_TRUE(onBall.GroundedAfterOneStep(&BallController::SouthGravity));

  // A collider of the ball's own below its centre hides the floor from the centre ray;
  // the floor is too narrow for the side rays.
  const std::string floor = BoxObject("Ground", "Floor", 0, -0.85f, 0.2f, 0.2f);
  GroundScene own;
  const std::string extra = R"({"type": "CircleCollider2D", "radius": 0.08, "offset": [0, -0.62]})";
  ASSERT_TRUE(own.Load(floor, {.bodyType = "kinematic", .extraComponents = extra}));
  EXPECT_FALSE(own.GroundedAfterOneStep(&BallController::SouthGravity));

  GroundScene control;
  ASSERT_TRUE(control.Load(floor));
  EXPECT_TRUE(control.GroundedAfterOneStep(&BallController::SouthGravity));
}

// Landings restart the bounce sound; the test stops it after each one.
class BallLandingTest : public ::testing::Test, public GroundScene {
 protected:
  engine::AudioSource* Source() const { return ball->audioSource.Get(); }
  bool Landed() {
    const bool playing = Source()->isPlaying();
    Source()->Stop();
    return playing;
  }
  void Place(float x) { ball->transform().SetPosition(Vec2{x, 0}); }
};

TEST_F(BallLandingTest, ASideRayKeepsTheBallGroundedWithoutASecondLanding) {
  // Two floors with a gap of 0.3 between them under the ball's centre.
  ASSERT_TRUE(Load(BoxObject("Left", "Floor", -2.15f, -0.75f, 4, 0.2f) + ", " +
                   BoxObject("Right", "Floor", 2.15f, -0.75f, 4, 0.2f)));
  ball->SouthGravity();
  f.Step(1);
  ASSERT_TRUE(ball->isOnGround);
  EXPECT_TRUE(Landed()) << "the first contact of a new ball is a landing";
  EXPECT_FLOAT_EQ(ball->ghostJumpTimer, 0);

  Place(-2);  // on the left floor
  f.Step(10);
  EXPECT_FALSE(Landed()) << "resting is not landing again";
  Place(0);  // over the gap: the centre ray misses, the side rays hit
  f.Step(80);
  EXPECT_TRUE(ball->isOnGround);
  EXPECT_FLOAT_EQ(ball->ghostJumpTimer, 0) << "side hits neither add nor reset";
  EXPECT_FALSE(Landed());
}

TEST_F(BallLandingTest, TheGracePeriodAddsUpGapsAndEndsAtOnceAfterAJump) {
  ASSERT_TRUE(Load(BoxObject("Ground", "Floor", 0, -0.75f, 4, 0.2f)));
  ball->SouthGravity();
  f.Step(1);
  ASSERT_TRUE(Landed());

  Place(10);  // off the edge: nothing under the ball
  f.Step(30);
  EXPECT_TRUE(ball->isOnGround) << "0.6 s of the 1 s grace";
  EXPECT_NEAR(ball->ghostJumpTimer, 0.6f, 1e-4);
  Place(0);
  f.Step(10);
  EXPECT_FALSE(Landed()) << "still grounded: no landing";
  EXPECT_NEAR(ball->ghostJumpTimer, 0.6f, 1e-4) << "a valid ray does not reset the timer";
  Place(10);
  f.Step(19);
  EXPECT_TRUE(ball->isOnGround);
  f.Step(3);
  EXPECT_FALSE(ball->isOnGround) << "the gaps added up to more than ghostJumpTime";
  Place(0);
  f.Step(1);
  EXPECT_TRUE(ball->isOnGround);
  EXPECT_TRUE(Landed()) << "the next valid ray is a landing";
  EXPECT_FLOAT_EQ(ball->ghostJumpTimer, 0);

  ball->JumpAction();
  EXPECT_FLOAT_EQ(ball->ghostJumpTimer, ball->ghostJumpTime);
  Place(10);
  f.Step(1);
  EXPECT_FALSE(ball->isOnGround) << "a jump ends the grace period at once";
}

TEST_F(BallLandingTest, AStuckBallPlaysNoBounceSound) {
  ASSERT_TRUE(Load(BoxObject("Ground", "Floor", 0, -0.75f, 4, 0.2f)));
  ball->SouthGravity();
  ball->isStuck = true;
  f.Step(1);
  EXPECT_TRUE(ball->isOnGround);
  EXPECT_FALSE(Landed());
}

// Jumps on a free (dynamic) ball.
class BallJumpTest : public ::testing::Test, public GroundScene {
 protected:
  void SetUp() override { ASSERT_TRUE(Load("", {})); }
  // The velocity one step after Jump, with the ball moving at `v` before.
  Vec2 VelocityAfterJump(Vec2 v) {
    engine::Rigidbody2D* body = f.Body();
    body->SetVelocity(v);
    ball->currentMaxVelocity = 100;
    ball->Jump();
    f.Step(1);
    return body->velocity();
  }
};

TEST_F(BallJumpTest, AJumpGoesStraightAwayFromGravity) {
  engine::Rigidbody2D* body = f.Body();
  const float kick = 1300 * 0.02f / body->mass();
  const float pull = 9.81f * 0.02f / body->mass();
  for (const Gravity& g : kGravities) {
    SCOPED_TRACE(g.name);
    (ball->*g.set)();
    ball->isOnGround = true;
    const Vec2 along = g.down * 5;      // falling at 5 m/s
    const Vec2 across = g.side * 7.5f;  // and moving 3 m/s across
    const Vec2 v = VelocityAfterJump(along + across);
    const Vec2 expected = across + g.down * (pull - kick);
    EXPECT_NEAR(v.x, expected.x, 1e-3);
    EXPECT_NEAR(v.y, expected.y, 1e-3);
  }
}

TEST_F(BallJumpTest, OnlyAGroundedBallJumps) {
  ball->SouthGravity();
  ball->isOnGround = false;
  EXPECT_LT(VelocityAfterJump({0, -5}).y, -5) << "in the air: no jump";

  // A stuck ball gets no gravity; with no sticky hold to jump off it does not jump.
  ball->isStuck = true;
  EXPECT_FLOAT_EQ(VelocityAfterJump({0, -5}).y, -5);
  EXPECT_TRUE(ball->GetIsOnGround()) << "but it may spend a modifier";
  EXPECT_FALSE(ball->IsOnGround());

  ball->isOnGround = true;
  EXPECT_NEAR(VelocityAfterJump({0, -5}).y, 1300 * 0.02f / f.Body()->mass(), 1e-3)
      << "stuck and grounded: the ground jump alone";
  ball->isStuck = false;

  // A ball template may hold the ball with a joint: it counts as grounded for jumps.
  ball->isOnGround = false;
  auto* joint = ball->gameObject().AddComponent<engine::RelativeJoint2D>();
  ball->jointConnectTo = joint;
  EXPECT_TRUE(ball->IsOnGround());
  EXPECT_FALSE(ball->GetIsOnGround());
}

TEST_F(BallJumpTest, JumpAndStuckDirectionsAndTheJumpOffRule) {
  struct Row {
    const char* gravity;
    void (BallController::*set)();
    const char* jumpLine;
    Direction jump;
  };
  const std::vector<Row> rows = {
      {"east", &BallController::EastGravity, "JumpDirection WEST", Direction::West},
      {"west", &BallController::WestGravity, "JumpDirection EAST", Direction::East},
      {"north", &BallController::NorthGravity, "JumpDirection SOUTH", Direction::South},
      {"south", &BallController::SouthGravity, "JumpDirection NORTH", Direction::North},
  };
  struct Contact {
    Vec2 offset;  // from the ball's centre
    Direction dir;
    const char* line;
  };
  const std::vector<Contact> contacts = {{{0.5f, 0.1f}, Direction::East, "StuckDirection EAST"},
                                         {{-0.5f, 0.2f}, Direction::West, "StuckDirection WEST"},
                                         {{0.1f, 0.5f}, Direction::North, "StuckDirection NORTH"},
                                         {{-0.2f, -0.5f}, Direction::South, "StuckDirection SOUTH"}};
  engine::LogCapture log;
  const Vec2 p = ball->transform().position().xy();
  for (const Row& r : rows) {
    (ball->*r.set)();
    log.Clear();
    EXPECT_EQ(ball->JumpDirection(), r.jump);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{r.jumpLine});
    for (const Contact& c : contacts) {
      SCOPED_TRACE(std::string(r.gravity) + " " + c.line);
      log.Clear();
      EXPECT_EQ(ball->StuckDirection(p + c.offset), c.dir);
      ASSERT_EQ(log.Lines().size(), 2u);
      EXPECT_EQ(log.CountPrefix("dir ("), 1);
      EXPECT_EQ(log.Lines()[1], c.line);
      // The ball may jump off a contact on its gravity side only.
      const bool gravitySide = Vec2::Dot(c.offset.Normalized(), (ball->gravityVector).Normalized()) > 0.9f;
      log.Clear();
      EXPECT_EQ(ball->CanJump(p + c.offset), gravitySide);
      ASSERT_EQ(log.Lines().size(), 3u);
      EXPECT_EQ(log.Lines()[0], r.jumpLine) << "the jump direction first";
    }
  }
  log.Clear();
  ball->SouthGravity();
  (void)ball->StuckDirection(p + Vec2{0, -2});
  EXPECT_EQ(log.Lines()[0], "dir (0.00, -1.00)");
}

}  // namespace
}  // namespace gbtest
