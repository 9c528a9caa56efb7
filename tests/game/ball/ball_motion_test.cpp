// Ball movement across gravity, the velocity cap, gravity as a force, the gravity
// toggles, and the reset.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "game/ball/input_controller.h"
#include "game/core/board_manager.h"
#include "support/ball_fixture.h"

namespace gbtest {
namespace {

using engine::Vec2;
using game::BallController;

enum class Side { South, North, East, West };

void SetGravity(BallController& ball, Side side) {
  switch (side) {
    case Side::South:
      ball.SouthGravity();
      break;
    case Side::North:
      ball.NorthGravity();
      break;
    case Side::East:
      ball.EastGravity();
      break;
    case Side::West:
      ball.WestGravity();
      break;
  }
}

const char* Name(Side s) {
  switch (s) {
    case Side::South:
      return "south";
    case Side::North:
      return "north";
    case Side::East:
      return "east";
    case Side::West:
      return "west";
  }
  return "?";
}

// A ball floating in empty space (no board: no gravity until a setter runs).
class BallMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.Load(BallObject()));
    ball = f.Ball();
    body = f.Body();
    ASSERT_TRUE(ball && body);
  }
  BallFixture f;
  BallController* ball = nullptr;
  engine::Rigidbody2D* body = nullptr;
};

TEST_F(BallMotionTest, OneFrameIsOnePhysicsStep) {
  const uint64_t before = f.engine.physics()->stepCount();
  f.Step(5);
  EXPECT_EQ(f.engine.physics()->stepCount() - before, 5u);
}

TEST_F(BallMotionTest, TheCapLimitsOnlyTheSpeedAcrossGravity) {
  struct Case {
    Side side;
    Vec2 input;     // sets the cap to |d| × maxVelocity
    Vec2 velocity;  // set before the step
    Vec2 expected;  // after the step, less the step's gravity
  };
  const std::vector<Case> cases = {
      {Side::South, {1, 0}, {50, -30}, {10, -30}},     {Side::South, {-0.3f, 0}, {-50, 40}, {-3, 40}},
      {Side::North, {1, 0}, {-50, 30}, {-10, 30}},     {Side::East, {0, 1}, {30, 50}, {30, 10}},
      {Side::West, {0, -0.5f}, {-30, -50}, {-30, -5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.side));
    SetGravity(*ball, c.side);
    ball->Move(c.input);
    body->SetVelocity(c.velocity);
    body->SetAngularVelocity(0);
    // Only the cap: the push of Move above is used up by a step without checking it.
    f.Step(1);
    body->SetVelocity(c.velocity);
    f.Step(1);
    const float m = body->mass();
    const Vec2 g = ball->gravityVector * (0.02f / m);
    EXPECT_NEAR(body->velocity().x, c.expected.x + g.x, 1e-3);
    EXPECT_NEAR(body->velocity().y, c.expected.y + g.y, 1e-3);
  }
}

TEST_F(BallMotionTest, TheCapStaysAtTheLastInputAndStopDoesNotChangeIt) {
  ball->SouthGravity();
  ball->Move({1, 0});
  EXPECT_FLOAT_EQ(ball->currentMaxVelocity, 10);
  ball->Move({0.2f, 0.9f});  // the stick let go through small values; y is not read
  EXPECT_FLOAT_EQ(ball->currentMaxVelocity, 2);
  ball->isOnGround = true;
  ball->Stop();
  EXPECT_FLOAT_EQ(ball->currentMaxVelocity, 2);
  f.Step(1);  // uses up the pushes
  body->SetVelocity({8, 0});
  f.Step(1);
  EXPECT_NEAR(body->velocity().x, 2, 1e-4) << "slowed to the last small cap";
}

TEST_F(BallMotionTest, ABallWithoutInputYetCannotGainSpeedAcrossGravity) {
  ball->SouthGravity();
  body->SetVelocity({4, 0});
  f.Step(1);
  EXPECT_FLOAT_EQ(body->velocity().x, 0);
}

TEST_F(BallMotionTest, GravityIsAForceOfGravityVectorPerStep) {
  ball->EastGravity();
  ball->Move({0, 1});  // a cap, so that only gravity acts below
  f.Step(1);
  body->SetVelocity({0, 0});
  body->SetAngularVelocity(0);
  f.Step(1);
  EXPECT_NEAR(body->velocity().x, 9.81f * 0.02f / body->mass(), 1e-5);
  EXPECT_FLOAT_EQ(body->velocity().y, 0);
}

// One row per gravity side, input sign and spin sign: whether the spin is cleared before
// the torque, and which way the push and the torque go.
TEST_F(BallMotionTest, MoveClearsOpposingSpinAndPushesAndTurnsByTheTable) {
  struct Row {
    Side side;
    float d;           // input along the axis across gravity
    float w0;          // spin before Move, degrees per second
    bool cleared;      // the spin is set to 0 first
    float torqueSign;  // sign of the added torque
  };
  // East and north turn with +0.1 of the force, west and south with -0.1.
  const std::vector<Row> rows = {
      {Side::East, 1, 100, true, 1},    {Side::East, 1, -100, false, 1},   {Side::East, -1, -100, true, -1},
      {Side::East, -1, 100, false, -1}, {Side::West, 1, -100, true, -1},   {Side::West, 1, 100, false, -1},
      {Side::West, -1, 100, true, 1},   {Side::West, -1, -100, false, 1},  {Side::North, 1, -100, true, 1},
      {Side::North, 1, 100, false, 1},  {Side::North, -1, 100, true, -1},  {Side::North, -1, -100, false, -1},
      {Side::South, 1, 100, true, -1},  {Side::South, 1, -100, false, -1}, {Side::South, -1, -100, true, 1},
      {Side::South, -1, 100, false, 1},
  };
  // The spin one step of a full-input torque adds, measured from rest.
  ball->SouthGravity();
  body->SetAngularVelocity(0);
  ball->Move({1, 0});
  f.Step(1);
  const float turn = std::fabs(body->angularVelocity());
  ASSERT_GT(turn, 1);

  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(Name(r.side)) + " d=" + std::to_string(r.d) + " w=" + std::to_string(r.w0));
    SetGravity(*ball, r.side);
    body->SetPosition({0, 0});
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(r.w0);
    const bool acrossX = r.side == Side::South || r.side == Side::North;
    // The component along gravity is not read.
    const Vec2 input = acrossX ? Vec2{r.d, 0.7f} : Vec2{0.7f, r.d};
    ball->Move(input);
    EXPECT_FLOAT_EQ(body->angularVelocity(), r.cleared ? 0.0f : r.w0) << "right after Move";
    f.Step(1);
    EXPECT_NEAR(body->angularVelocity(), (r.cleared ? 0 : r.w0) + r.torqueSign * turn, 1e-2);
    const Vec2 v = body->velocity();
    EXPECT_GT((acrossX ? v.x : v.y) * r.d, 0) << "pushed the way of the input";
    EXPECT_FLOAT_EQ(ball->currentMaxVelocity, 10);
  }
}

TEST_F(BallMotionTest, MoveIsIgnoredWhileControlIsOff) {
  ball->SouthGravity();
  ball->CanControl(false);
  ball->Move({1, 0});
  EXPECT_FLOAT_EQ(ball->currentMaxVelocity, 0);
  ball->CanControl(true);
  ball->Move({1, 0});
  EXPECT_FLOAT_EQ(ball->currentMaxVelocity, 10);
}

TEST_F(BallMotionTest, AZeroGravityVectorDoesNothing) {
  ASSERT_EQ(ball->gravityVector, (Vec2{0, 0})) << "no board, no starting modifier";
  ball->currentMaxVelocity = 3;
  body->SetPosition({40, -40});  // far outside the view, had there been a camera
  body->SetVelocity({0, 0});
  body->SetAngularVelocity(50);
  ball->Move({1, 1});
  EXPECT_FLOAT_EQ(ball->currentMaxVelocity, 3);
  EXPECT_FLOAT_EQ(body->angularVelocity(), 50);
  f.Step(3);
  EXPECT_FLOAT_EQ(body->velocity().x, 0) << "no push and no gravity";
  EXPECT_FLOAT_EQ(body->velocity().y, 0);
  EXPECT_FLOAT_EQ(body->angularVelocity(), 50);
}

TEST_F(BallMotionTest, StopBrakesTheSpinOnlyOnTheGround) {
  body->SetAngularVelocity(90);
  body->SetVelocity({2, 0});
  ball->isOnGround = false;
  ball->Stop();
  EXPECT_FLOAT_EQ(body->angularVelocity(), 90);
  ball->isOnGround = true;
  ball->Stop();
  EXPECT_FLOAT_EQ(body->angularVelocity(), 0);
  EXPECT_FLOAT_EQ(body->velocity().x, 2) << "keeps its linear velocity";
}

TEST_F(BallMotionTest, GravitySettersFollowTheScaleAndEndTheGracePeriod) {
  ball->gravityScale = 2;
  ball->ghostJumpTimer = 0;
  ball->NorthGravity();
  EXPECT_EQ(ball->gravityVector, (Vec2{0, 19.62f}));
  EXPECT_FLOAT_EQ(ball->ghostJumpTimer, ball->ghostJumpTime);
  ball->WestGravity();
  EXPECT_EQ(ball->gravityVector, (Vec2{-19.62f, 0}));
  ball->EastGravity();
  EXPECT_EQ(ball->gravityVector, (Vec2{19.62f, 0}));
  ball->SouthGravity();
  EXPECT_EQ(ball->gravityVector, (Vec2{0, -19.62f}));
}

// The toggles remember the last sign seen on their axis.
TEST_F(BallMotionTest, TogglesFlipWithRememberedSigns) {
  struct Step {
    bool northSouth;  // which toggle
    Vec2 gravity;     // afterwards
    float lastY, lastX;
    const char* log;  // line logged, or nullptr
  };
  const float g = 9.81f;
  ball->isOnGround = true;
  // From no gravity at all: north first, then east-west starts with west.
  const std::vector<Step> fromNothing = {
      {true, {0, g}, g, 0, "north"},     {true, {0, -g}, -g, 0, "south"}, {true, {0, g}, g, 0, "north"},
      {false, {-g, 0}, g, -g, nullptr},  {false, {g, 0}, g, g, nullptr},  {true, {0, -g}, -g, g, "south"},
      {false, {-g, 0}, -g, -g, nullptr}, {true, {0, g}, g, -g, "north"},
  };
  engine::LogCapture log;
  for (size_t i = 0; i < fromNothing.size(); ++i) {
    const Step& s = fromNothing[i];
    SCOPED_TRACE(i);
    log.Clear();
    if (s.northSouth)
      ball->ToggelGravityNorthSouth();
    else
      ball->ToggelGravityEastWest();
    EXPECT_EQ(ball->gravityVector, s.gravity);
    EXPECT_FLOAT_EQ(ball->lastY, s.lastY);
    EXPECT_FLOAT_EQ(ball->lastX, s.lastX);
    EXPECT_EQ(log.Count("north") + log.Count("south"), s.log ? 1 : 0);
    if (s.log) {
      EXPECT_EQ(log.Count(s.log), 1);
    }
  }
}

TEST_F(BallMotionTest, TogglesStartFromTheCurrentGravity) {
  const float g = 9.81f;
  ball->isOnGround = true;
  ball->SouthGravity();
  ball->ToggelGravityNorthSouth();
  EXPECT_EQ(ball->gravityVector, (Vec2{0, g})) << "south flips to north";
  ball->EastGravity();
  ball->lastX = 0;
  ball->ToggelGravityEastWest();
  EXPECT_EQ(ball->gravityVector, (Vec2{-g, 0})) << "east flips to west";
  ball->ToggelGravityNorthSouth();
  EXPECT_EQ(ball->gravityVector, (Vec2{0, -g})) << "back to the opposite of the last vertical gravity";
}

TEST_F(BallMotionTest, TogglesDoNothingInTheAir) {
  ball->SouthGravity();
  ball->isOnGround = false;
  ball->ghostJumpTimer = 0.25f;
  ball->ToggelGravityNorthSouth();
  ball->ToggelGravityEastWest();
  EXPECT_EQ(ball->gravityVector, (Vec2{0, -9.81f}));
  EXPECT_FLOAT_EQ(ball->ghostJumpTimer, 0.25f);
  EXPECT_FLOAT_EQ(ball->lastY, 0);
}

TEST(BallResetTest, ResetRunsTheStartingModifierAndRestoresSizeColourAndHold) {
  BallFixture f;
  const std::string input = R"({"type": "InputController"}, {"type": "SpriteRenderer", "shape": "Circle"})";
  ASSERT_TRUE(f.Load(BoardObject("gravityNorth") + ", " + BallObject({.extraComponents = input})));
  BallController* ball = f.Ball();
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->gravityVector, (Vec2{0, 9.81f})) << "the board's starting modifier at creation";
  EXPECT_FALSE(ball->isOnGround) << "cleared before the first frame";
  EXPECT_TRUE(ball->gameObject().persistent());

  auto* input_ = ball->GetComponent<game::InputController>();
  auto* sprite = ball->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(input_ && sprite);
  EXPECT_EQ(ball->inputController.Get(), input_);
  ball->SouthGravity();
  ball->ScaleUp();
  f.Step(10);
  ASSERT_GT(ball->transform().localScale().x, 1.5f);
  input_->modifierIndex = 2;
  sprite->color = engine::Color{1, 0, 0, 0.5f};
  ball->isStuck = true;
  ball->currentMaxVelocity = 4;
  const float timer = ball->sizeTimer;
  const float inertia = f.Body()->inertia();
  ASSERT_GT(inertia, 0);
  f.Body()->SetInertia(0);  // as a death does before its reset

  ball->Reset();
  EXPECT_FLOAT_EQ(f.Body()->inertia(), inertia) << "the body turns again";
  EXPECT_EQ(ball->gravityVector, (Vec2{0, 9.81f}));
  EXPECT_EQ(ball->transform().localScale(), engine::Vec3::One()) << "at once, no animation";
  EXPECT_EQ(ball->scaleTarget, engine::Vec3::One());
  EXPECT_EQ(sprite->color, engine::Color::White());
  EXPECT_EQ(input_->modifierIndex, 0);
  EXPECT_FALSE(ball->isStuck);
  EXPECT_FLOAT_EQ(ball->currentMaxVelocity, 4) << "the reset leaves the cap";
  EXPECT_FLOAT_EQ(ball->sizeTimer, timer);
  f.Step(1);
  EXPECT_EQ(ball->transform().localScale(), engine::Vec3::One());
}

}  // namespace
}  // namespace gbtest
