// The ball's border deaths (leaving the view on the gravity side, touching a "Border"
// body) and portal entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ball_fixture.h"

namespace gbtest {
namespace {

using engine::Vec2;
using game::BallController;

// Runs a ball through small JSON scenes and checks the ways its run can end. Two tests hold a
// kinematic ball at chosen spots, with or without a camera, and read the border count. Another
// lets the ball reach tagged strips and reads the explosion count, and the portal tests drop it
// into a trigger and check whether its object stays active. The scenes are object texts joined
// with commas, and kCamera is the piece that gives a scene its view.
const std::string kCamera =
    R"({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "orthographicSize": 5}]})";

// The ball is kinematic, so it stays where each case puts it instead of falling during the step.
TEST(BallCameraBoundsTest, LeavingTheViewKillsOnlyOnTheGravitySide) {
  BallFixture f;
  ASSERT_TRUE(f.Load(kCamera + ", " + BallObject({.bodyType = "kinematic"})));
  BallController* ball = f.Ball();
  CountingDeathController* deaths = f.Deaths();
  ASSERT_TRUE(ball && deaths);
  // The ball must report to the counter being read; otherwise the zero counts below would prove
  // nothing.
  EXPECT_EQ(ball->deathController.Get(), deaths);

  // The view is 10 high and 16/9 of that wide, centred on the origin.
  struct Place {
    const char* name;
    Vec2 at;
  };
  // Each outside place is past one edge only: half the width is about 8.9, so x = 10 is out, and
  // half the height is 5, so y = 6 is out.
  const std::vector<Place> places = {
      {"inside", {3, 2}}, {"right", {10, 0}}, {"left", {-10, 0}}, {"top", {0, 6}}, {"bottom", {0, -6}}};
  struct Gravity {
    const char* name;
    void (BallController::*set)();
    // Matched by text against Place::name, so the two tables must spell it alike.
    const char* deadlyPlace;
  };
  const std::vector<Gravity> gravities = {{"east", &BallController::EastGravity, "right"},
                                          {"west", &BallController::WestGravity, "left"},
                                          {"north", &BallController::NorthGravity, "top"},
                                          {"south", &BallController::SouthGravity, "bottom"}};
  for (const Gravity& g : gravities) {
    (ball->*g.set)();
    for (const Place& p : places) {
      SCOPED_TRACE(std::string(g.name) + " gravity, ball " + p.name);
      ball->transform().SetPosition(p.at);
      // The same ball and counter serve all twenty combinations, so the count starts again at zero
      // for each.
      deaths->borders = 0;
      f.Step(1);
      EXPECT_EQ(deaths->borders, std::string(p.name) == g.deadlyPlace ? 1 : 0);
      EXPECT_EQ(deaths->explosions, 0);
    }
  }
}

// At y = -20 the ball is far below the view's lower edge at -5, so position alone must not count
// as a death.
TEST(BallCameraBoundsTest, NoGravityOrNoCameraMeansNoBorderDeath) {
  BallFixture f;
  ASSERT_TRUE(f.Load(kCamera + ", " + BallObject({.y = -20, .bodyType = "kinematic"})));
  f.Step(3);
  EXPECT_EQ(f.Deaths()->borders, 0) << "zero gravity: no side to leave on";

  BallFixture noCamera;
  ASSERT_TRUE(noCamera.Load(BoardObject() + ", " + BallObject({.y = -20, .bodyType = "kinematic"})));
  noCamera.Step(3);
  EXPECT_EQ(noCamera.Deaths()->borders, 0);
}

// The tag counts on either the body or the collider's own object, and its case matters.
TEST(BallBorderTest, TouchingABorderBodyOrColliderIsAnExplosionDeath) {
  struct Case {
    const char* name;
    const char* starting;  // the board's starting modifier
    std::string obstacle;  // placed in the ball's way
    int explosions;
  };
  const std::string borderBody =
      R"({"name": "Strip", "tag": "Border", "transform": {"position": [0, -2]},
          "components": [{"type": "Rigidbody2D", "bodyType": "static"}],
          "children": [{"name": "Shape", "components": [{"type": "BoxCollider2D", "size": [6, 1]}]}]})";
  const std::string borderChild =
      R"({"name": "Strip", "transform": {"position": [0, -2]},
          "components": [{"type": "Rigidbody2D", "bodyType": "static"}],
          "children": [{"name": "Shape", "tag": "Border",
                        "components": [{"type": "BoxCollider2D", "size": [6, 1]}]}]})";
  const std::vector<Case> cases = {
      {"a border collider below", "gravitySouth", BoxObject("Strip", "Border", 0, -2, 6, 1), 1},
      {"a border collider to the right under east gravity", "gravityEast",
       BoxObject("Strip", "Border", 2, 0, 1, 6), 1},
      {"a border body whose collider is untagged", "gravitySouth", borderBody, 1},
      {"an untagged body whose collider is a border", "gravitySouth", borderChild, 1},
      {"a floor", "gravitySouth", BoxObject("Strip", "Floor", 0, -2, 6, 1), 0},
      {"a lower-case border", "gravitySouth", BoxObject("Strip", "border", 0, -2, 6, 1), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BallFixture f;
    ASSERT_TRUE(f.Load(BoardObject(c.starting) + ", " + c.obstacle + ", " + BallObject()));
    // At 0.02 s a step this is 3 s, long enough to reach the strip and stay there, so a count
    // raised on every touching step would exceed 1.
    f.Step(150);
    EXPECT_EQ(f.Deaths()->explosions, c.explosions) << "once per contact";
    EXPECT_EQ(f.Deaths()->borders, 0);
  }
}

class BallPortalTest : public ::testing::Test {
 protected:
  // A ball falling into a trigger tagged `tag`; whether the ball is still active after.
  static bool ActiveAfterFallingInto(const std::string& tag, bool portalsClosed = false) {
    BallFixture f;
    // The flag is static, so it is written on every call, false included, and no value carries
    // over from an earlier call.
    BallController::canNotEnterPortal = portalsClosed;
    f.AddTemplate("standin",
                  SceneFixture::Template(R"({"name": "Standin", "components": [{"type": "BallToPortal"}]})"));
    const std::string zone = R"({"name": "Zone", "tag": ")" + tag + R"(", "transform": {"position": [0, -2]},
        "components": [{"type": "BoxCollider2D", "size": [4, 1], "isTrigger": true}]})";
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(f.Load(BoardObject() + ", " + zone + ", " +
                       BallObject({.controllerFields = R"("ballStandin": "standin")"})));
    f.Step(100);
    engine::GameObject* ball = f.Find("Ball");
    // A missing ball also returns false, which would look like a portal taking it; this check
    // makes that case fail.
    EXPECT_TRUE(ball);
    return ball && ball->activeSelf();
  }
};

TEST_F(BallPortalTest, APortalTakesTheBallOutOfPlayUnlessPortalsAreClosed) {
  EXPECT_FALSE(ActiveAfterFallingInto("Portal"));
  EXPECT_TRUE(ActiveAfterFallingInto("Floor")) << "only portals";
  EXPECT_TRUE(ActiveAfterFallingInto("Portal", /*portalsClosed=*/true)) << "closed for every ball";
}

}  // namespace
}  // namespace gbtest
