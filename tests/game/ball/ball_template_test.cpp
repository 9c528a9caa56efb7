// The ball template of the game's content: what it is made of, and that it rests, rolls
// and jumps within sensible bounds with the ball's construction values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/physics/circle_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/ball/input_controller.h"
#include "support/ball_fixture.h"
#include "support/shipped_content.h"

namespace gbtest {
namespace {

using game::BallController;

class BallTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.dt = 1.0f / 60;
    ASSERT_TRUE(f.Load(BoardObject() + ", " + BoxObject("Floor", "Floor", 0, -1, 400, 1) + ", " +
                       R"({"template": "ball", "name": "Ball", "transform": {"position": [0, 0.3]}})"));
    ball = f.Ball();
    body = f.Body();
    ASSERT_TRUE(ball && body);
    // The test drives the ball itself.
    if (auto* input = ball->GetComponent<game::InputController>()) input->SetEnabled(false);
  }
  BallFixture f{gbtest::ShippedContent()};
  BallController* ball = nullptr;
  engine::Rigidbody2D* body = nullptr;
};

TEST_F(BallTemplateTest, IsATaggedCircleWithItsOwnGravitySoundsAndDeaths) {
  EXPECT_TRUE(ball->gameObject().CompareTag("Ball"));
  EXPECT_EQ(body->gravityScale(), 0) << "no engine gravity";
  auto* circle = ball->GetComponent<engine::CircleCollider2D>();
  ASSERT_TRUE(circle);
  EXPECT_GT(circle->radius(), 0.4f) << "the side rays start inside the ball";
  EXPECT_LT(circle->radius(), 0.8f) << "the rays reach past its edge";
  EXPECT_TRUE(ball->deathController);
  EXPECT_TRUE(ball->inputController);
  EXPECT_TRUE(ball->spriteRenderer);
  EXPECT_EQ(ball->audioSource.Get(), ball->GetComponent<engine::AudioSource>());
  std::set<const engine::AudioClip*> clips;
  for (const auto& c : ball->bounceSounds) clips.insert(c.get());
  EXPECT_GE(clips.size(), 2u) << "several bounce sounds";
  EXPECT_FALSE(clips.count(nullptr));
  // The spin shows by a mark off the centre and a band across the ball, both turning with it.
  engine::GameObject* mark = f.Find("Ball/Spin Mark");
  ASSERT_TRUE(mark);
  EXPECT_NE(mark->transform().localPosition().xy(), (engine::Vec2{0, 0}))
      << "the spin mark sits off the centre";
  EXPECT_TRUE(f.Find("Ball/Spin Band"));
}

TEST_F(BallTemplateTest, RestsRollsBrakesAndJumps) {
  f.Step(60);
  ASSERT_TRUE(ball->isOnGround);
  const float rest = body->position().y;
  EXPECT_NEAR(rest, 0, 0.05) << "on the floor";

  for (int i = 0; i < 60; ++i) {
    ball->Move({1, 0});
    f.Step(1);
  }
  EXPECT_GT(body->velocity().x, 9) << "full speed within a second";
  EXPECT_LT(body->velocity().x, 11);
  const float rolling = -body->velocity().x / 0.5f * engine::kRad2Deg;
  EXPECT_NEAR(body->angularVelocity(), rolling, std::fabs(rolling) * 0.25f) << "rolls rather than slides";

  for (int i = 0; i < 90; ++i) {
    ball->Stop();
    f.Step(1);
  }
  EXPECT_LT(std::fabs(body->velocity().x), 0.5f) << "stopped within one and a half seconds";

  ball->Jump();
  float apex = rest;
  for (int i = 0; i < 120; ++i) {
    f.Step(1);
    apex = std::max(apex, body->position().y);
  }
  EXPECT_GT(apex - rest, 2) << "a jump clears a few ball heights";
  EXPECT_LT(apex - rest, 8);
  f.Step(240);
  EXPECT_TRUE(ball->isOnGround) << "and comes down again";
  EXPECT_NEAR(body->position().y, rest, 0.05);
}

// The feel of the ball as a player meets it, at 60 frames a second: a flat jump is about
// three ball widths high, peaks in about 0.4 s and comes down at least as fast as it rose
// (no drag-capped float), and rolling from rest reaches full speed in about 0.3 s. Tuning
// the template's mass, drag, gravity scale or jump force must keep these.
TEST_F(BallTemplateTest, FlatJumpIsQuickAndRollingGetsUpToSpeedFast) {
  f.Step(60);
  ASSERT_TRUE(ball->isOnGround);
  const float rest = body->position().y;
  const float dt = f.dt;

  ball->Jump();
  float height = 0, apexTime = 0, launchSpeed = 0, landingSpeed = 0, airTime = 0;
  for (int frame = 1; frame <= 180 && airTime == 0; ++frame) {
    f.Step(1);
    const float y = body->position().y - rest;
    launchSpeed = std::max(launchSpeed, body->velocity().y);
    if (y > height) {
      height = y;
      apexTime = frame * dt;
    }
    if (apexTime > 0 && y < 0.02f) airTime = frame * dt;
    if (airTime == 0) landingSpeed = std::max(landingSpeed, -body->velocity().y);
  }
  ASSERT_GT(airTime, 0) << "the ball comes back down within three seconds";
  const float fallTime = airTime - apexTime;
  EXPECT_NEAR(height, 3.0f, 0.35f) << "about three ball widths";
  EXPECT_NEAR(apexTime, 0.4f, 0.05f);
  EXPECT_LE(fallTime, apexTime + dt) << "back on the ground no later than it took to rise";
  EXPECT_GT(landingSpeed, 0.85f * launchSpeed) << "the fall is not slowed to a float";
  f.Step(60);
  ASSERT_TRUE(ball->isOnGround);

  // Rolling from rest: time until the speed reaches 95% of the cap.
  body->SetVelocity({0, 0});
  body->SetAngularVelocity(0);
  f.Step(1);
  float upToSpeed = 0;
  for (int frame = 1; frame <= 120 && upToSpeed == 0; ++frame) {
    ball->Move({1, 0});
    f.Step(1);
    if (body->velocity().x >= 0.95f * ball->maxVelocity) upToSpeed = frame * dt;
  }
  EXPECT_GT(upToSpeed, 0.2f);
  EXPECT_LT(upToSpeed, 0.4f) << "full rolling speed in about 0.3 s";
}

// A ball stuck to a sticky floor is let go and jumps, and counts as grounded too, so it
// gets the jump force twice: with the shipped ball that throws it about four times as
// high as a flat jump (docs/LEVELS.md tells authors the height).
TEST(StickyJumpTest, AJumpOffAStickyFloorGetsTheForceTwice) {
  auto apexOf = [](const std::string& floor, bool& stuck) {
    BallFixture g{gbtest::ShippedContent()};
    g.dt = 1.0f / 60;
    EXPECT_TRUE(g.Load(BoardObject() + ", " + floor + ", " +
                       R"({"template": "ball", "name": "Ball", "transform": {"position": [0, 0.3]}})"));
    BallController* ball = g.Ball();
    if (auto* input = ball->GetComponent<game::InputController>()) input->SetEnabled(false);
    g.Step(60);
    stuck = ball->isStuck;
    const float rest = g.Body()->position().y;
    ball->Jump();
    float apex = rest;
    for (int i = 0; i < 240; ++i) {
      g.Step(1);
      apex = std::max(apex, g.Body()->position().y);
    }
    return apex - rest;
  };
  bool stuck = true;
  const float flat = apexOf(BoxObject("Floor", "Floor", 0, -1, 400, 1), stuck);
  EXPECT_FALSE(stuck);
  const float sticky = apexOf(
      R"({"template": "stickySurface", "name": "Slime", "transform": {"position": [0, -0.8]}})", stuck);
  EXPECT_TRUE(stuck) << "the ball rests stuck to the slime";
  EXPECT_NEAR(flat, 3.0f, 0.35f);
  EXPECT_GT(sticky, 3 * flat) << "flat " << flat << ", sticky " << sticky;
  EXPECT_LT(sticky, 5 * flat) << "flat " << flat << ", sticky " << sticky;
}

}  // namespace
}  // namespace gbtest
