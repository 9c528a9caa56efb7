// The ball's input reader in a running scene: the pause rule, the sideways remote, moving
// and braking from keys and pads, spending the board's modifiers on the ground, restart.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "game/ball/input_controller.h"
#include "game/core/board_manager.h"
#include "game/progress/settings.h"
#include "support/ball_fixture.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

using E = engine::InputEvent;
using engine::Key;

// The input reader of a TV remote held sideways.
const std::string kFloor = gbtest::BoxObject("Floor", "Floor", 0, -1, 20, 1);
// With a floor below and this ceiling above, a ball of radius 0.5 at y 0 lands on one or
// the other whichever way its gravity points.
const std::string kCeiling = gbtest::BoxObject("Ceiling", "Floor", 0, 3, 20, 1);

std::string Board(const std::string& starting, const std::string& list) {
  return R"({"name": "Board", "components": [{"type": "BoardManager", "startingModifier": ")" + starting +
         R"(", "modifierList": )" + list + "}]}";
}

// A ball with an input reader of `type`.
std::string InputBall(float x = 0, float y = 0, std::string controllerFields = "",
                      const std::string& type = "InputController") {
  gbtest::BallOptions s;
  s.x = x;
  s.y = y;
  s.controllerFields = std::move(controllerFields);
  s.extraComponents = R"({"type": ")" + type + R"("})";
  return gbtest::BallObject(s);
}

class InputControllerTest : public ::testing::Test {
 protected:
  InputController* Reader() const { return f.Find("Ball")->GetComponent<InputController>(); }
  void Inject(std::initializer_list<E> events) {
    for (const E& e : events) f.engine.input()->Inject(e);
  }
  // Presses the keys for one frame and lets go of them in the next.
  void Tap(std::initializer_list<Key> keys) {
    for (Key k : keys) f.engine.input()->Inject(E::KeyDown(k));
    f.Step();
    for (Key k : keys) f.engine.input()->Inject(E::KeyUp(k));
    f.Step();
  }

  gbtest::BallFixture f;
};

TEST_F(InputControllerTest, WhilePausedOnlyStartIsReadAndTheBallGetsNoCalls) {
  ASSERT_TRUE(f.Load(Board("gravitySouth", R"(["jump"])") + "," + kFloor + "," + InputBall(), 60));
  BallController* ball = f.Ball();
  engine::Rigidbody2D* body = f.Body();
  ASSERT_TRUE(ball->GetIsOnGround());
  ASSERT_EQ(ball->currentMaxVelocity, 0) << "no move input yet";

  engine::LogCapture log;
  f.engine.time().SetTimeScale(0);
  body->SetAngularVelocity(90);  // a Stop while grounded would clear this
  // Start, move, action and restart all in one frame, then held, then let go.
  Inject({E::KeyDown(Key::Escape), E::KeyDown(Key::D), E::KeyDown(Key::Space), E::KeyDown(Key::R)});
  f.Step();
  EXPECT_EQ(log.Count("ballActions.Start.WasPressed"), 1);
  f.Step();
  Inject({E::KeyUp(Key::Escape), E::KeyUp(Key::D), E::KeyUp(Key::Space), E::KeyUp(Key::R)});
  f.Step(2);
  EXPECT_EQ(log.Count("ballActions.Start.WasPressed"), 1) << "logged once per press";
  EXPECT_EQ(ball->currentMaxVelocity, 0) << "no Move";
  EXPECT_EQ(body->angularVelocity(), 90) << "no Stop";
  EXPECT_EQ(Reader()->modifierIndex, 0);
  EXPECT_EQ(f.Deaths()->explosions, 0);

  // Start toggles the pause menu while paused too.
  Tap({Key::Escape});
  EXPECT_EQ(log.Count("ballActions.Start.WasPressed"), 2);

  // Back in play, the presses made while paused are gone; no input brakes the spin.
  f.engine.time().SetTimeScale(1);
  f.Step();
  EXPECT_EQ(Reader()->modifierIndex, 0);
  EXPECT_EQ(f.Deaths()->explosions, 0);
  EXPECT_EQ(body->angularVelocity(), 0);
}

// Which way the ball is pushed by a key, with the remote upright and held sideways.
TEST(InputControllerRemote, SidewaysRemoteTurnsTheMoveAQuarterTurn) {
  gbtest::TempDataFolder folder;  // the setting is stored when set
  struct Case {
    const char* name;
    bool sideways;  // the user setting
    const char* gravity;
    Key key;
    int vxSign, vySign;  // sign of the speed across gravity after the push
  };
  const std::vector<Case> cases = {
      // (1, 0) moves the ball as (0, 1) would: up under east gravity, nothing under south.
      {"right, sideways, east gravity", true, "gravityEast", Key::D, 0, 1},
      {"right, sideways, south gravity", true, "gravitySouth", Key::D, 0, 0},
      // (0, 1) as (-1, 0): left under south gravity.
      {"up, sideways, south gravity", true, "gravitySouth", Key::W, -1, 0},
      {"up, sideways, east gravity", true, "gravityEast", Key::W, 0, 0},
      {"right, upright, south gravity", false, "gravitySouth", Key::D, 1, 0},
      {"right, upright, east gravity", false, "gravityEast", Key::D, 0, 0},
      {"up, upright, east gravity", false, "gravityEast", Key::W, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gbtest::BallFixture f;
    ASSERT_TRUE(f.Load(R"({"name": "Settings", "components": [{"type": "Settings"}]},)" +
                           Board(c.gravity, "[]") + "," + InputBall(),
                       0));
    ASSERT_TRUE(Settings::instance);
    Settings::instance->set_horizontalRemoteOrientation(c.sideways);
    f.engine.input()->Inject(E::KeyDown(c.key));
    f.Step(10);
    engine::Vec2 v = f.Body()->velocity();
    // Only the axis across gravity is pushed; along gravity the ball falls freely.
    bool south = std::string(c.gravity) == "gravitySouth";
    float across = south ? v.x : v.y;
    int acrossSign = south ? c.vxSign : c.vySign;
    if (acrossSign == 0)
      EXPECT_NEAR(across, 0, 1e-4f);
    else
      EXPECT_GT(across * acrossSign, 0.1f);
  }
}

TEST_F(InputControllerTest, PadStickMovesTheBallAndInsideTheDeadZoneItBrakes) {
  ASSERT_TRUE(f.Load(Board("gravitySouth", "[]") + "," + kFloor + "," + InputBall(), 60));
  ASSERT_TRUE(f.Ball()->GetIsOnGround());
  Inject({E::PadConnect(4, "Pad"), E::PadAxisMove(4, engine::PadAxis::LeftX, 1)});
  f.Step(20);
  EXPECT_GT(f.Body()->velocity().x, 0.5f);
  EXPECT_FLOAT_EQ(f.Ball()->currentMaxVelocity, f.Ball()->maxVelocity);

  // A stick resting just off centre reads (0, 0): the ball brakes its spin.
  Inject({E::PadAxisMove(4, engine::PadAxis::LeftX, -0.15f)});
  f.Body()->SetAngularVelocity(-200);
  f.Step();
  EXPECT_EQ(f.Body()->angularVelocity(), 0);
}

TEST_F(InputControllerTest, AnAssignedSetIsKeptAndABallWithoutOneGetsTheDebugSet) {
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene("[" + kFloor + "," + InputBall() + "]")));
  // As the player list does for a keyboard player, before the ball's first frame.
  Reader()->ballActions = BallActions::CreateWithKeyboardBindings();
  const BallActions* assigned = Reader()->ballActions.get();
  f.Step();
  EXPECT_EQ(Reader()->ballActions.get(), assigned);
  Tap({Key::Escape});  // the keyboard set restarts on Escape
  EXPECT_EQ(f.Deaths()->explosions, 1);

  gbtest::BallFixture g;
  ASSERT_TRUE(g.Load(InputBall()));
  const BallActions* fallback = g.Find("Ball")->GetComponent<InputController>()->ballActions.get();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->Restart->bindings().size(), 2u) << "the debug set";
}

// A board of [gravityNorth, jump]: the first press on the ground sets north gravity, the
// second jumps, a third (on the ground again) does nothing; after a reset the first
// modifier is next again.
TEST_F(InputControllerTest, ThreePressesSpendABoardOfTwo) {
  ASSERT_TRUE(f.Load(Board("gravitySouth", R"(["gravityNorth", "jump"])") + "," + kFloor + "," + kCeiling +
                         "," + InputBall(0, 0, R"("jumpForce": 200)"),
                     60));
  BallController* ball = f.Ball();
  ASSERT_TRUE(ball->GetIsOnGround());
  ASSERT_LT(ball->gravityVector.y, 0);

  Tap({Key::Space});
  EXPECT_EQ(Reader()->modifierIndex, 1);
  EXPECT_GT(ball->gravityVector.y, 0) << "north";
  f.Step(100);
  ASSERT_TRUE(ball->GetIsOnGround()) << "resting against the ceiling";
  EXPECT_NEAR(ball->transform().position().y, 2.0f, 0.05f);

  Tap({Key::Space});
  EXPECT_EQ(Reader()->modifierIndex, 2);
  EXPECT_LT(f.Body()->velocity().y, -1.0f) << "jumped away from the ceiling";
  f.Step(150);
  ASSERT_TRUE(ball->GetIsOnGround());
  ASSERT_NEAR(ball->transform().position().y, 2.0f, 0.05f);

  Tap({Key::Space});
  f.Step();
  EXPECT_EQ(Reader()->modifierIndex, 2);
  EXPECT_GT(ball->gravityVector.y, 0);
  EXPECT_NEAR(f.Body()->velocity().y, 0, 0.1f) << "no jump";

  ball->Reset();  // what every death and scene load does
  EXPECT_EQ(Reader()->modifierIndex, 0);
  EXPECT_LT(ball->gravityVector.y, 0) << "the starting modifier again";
  f.Step(100);
  ASSERT_TRUE(ball->GetIsOnGround());
  Tap({Key::Space});
  EXPECT_EQ(Reader()->modifierIndex, 1);
  EXPECT_GT(ball->gravityVector.y, 0);
}

// A press spends a modifier while the ball still counts as grounded: within the grace
// period after it lost the floor, not after it. A press that is not spent is not kept.
TEST(InputControllerGround, PressesInTheAirDuringAndAfterTheGracePeriod) {
  struct Case {
    int framesAfterLosingFloor;  // 0.02 s each; grace period 0.5 s
    bool spent;
  };
  for (const Case& c : std::vector<Case>{{5, true}, {30, false}}) {
    SCOPED_TRACE(c.framesAfterLosingFloor);
    gbtest::BallFixture f;
    ASSERT_TRUE(f.Load(Board("gravitySouth", R"(["sizeUp"])") + "," + kFloor + "," +
                           InputBall(0, 0, R"("ghostJumpTime": 0.5)"),
                       60));
    auto* reader = f.Find("Ball")->GetComponent<InputController>();
    ASSERT_TRUE(f.Ball()->GetIsOnGround());
    f.Find("Floor")->SetActive(false);
    f.Step(c.framesAfterLosingFloor);
    f.engine.input()->Inject(E::KeyDown(Key::Space));
    f.Step();
    EXPECT_EQ(reader->modifierIndex, c.spent ? 1 : 0);
    EXPECT_EQ(f.Ball()->GetIsOnGround(), c.spent) << "a size step ends the grace period too";
  }

  // Never grounded: a ball dropped from above cannot spend until it lands and is pressed
  // again.
  gbtest::BallFixture f;
  ASSERT_TRUE(f.Load(Board("gravitySouth", R"(["sizeUp"])") + "," + kFloor + "," + InputBall(0, 4), 1));
  auto* reader = f.Find("Ball")->GetComponent<InputController>();
  f.engine.input()->Inject(E::KeyDown(Key::Space));
  f.Step();
  f.engine.input()->Inject(E::KeyUp(Key::Space));
  EXPECT_EQ(reader->modifierIndex, 0);
  f.Step(80);
  ASSERT_TRUE(f.Ball()->GetIsOnGround());
  EXPECT_EQ(reader->modifierIndex, 0) << "the press in the air was not kept";
  f.engine.input()->Inject(E::KeyDown(Key::Space));
  f.Step();
  EXPECT_EQ(reader->modifierIndex, 1);
}

TEST_F(InputControllerTest, RestartFromRAndPadAction4NeverFromAltAndWithActionInOneFrame) {
  ASSERT_TRUE(
      f.Load(Board("gravitySouth", R"(["sizeUp", "sizeUp"])") + "," + kFloor + "," + InputBall(), 60));
  int expected = 0;
  Inject({E::KeyDown(Key::R)});
  f.Step();
  EXPECT_EQ(f.Deaths()->explosions, ++expected) << "R, on press";
  Inject({E::KeyUp(Key::R)});
  f.Step();
  // Alt is no restart: neither tapped alone nor held for a drag of the window (the usual
  // way to move a window on X11 desktops).
  for (Key alt : {Key::LeftAlt, Key::RightAlt}) {
    SCOPED_TRACE(std::string(engine::KeyName(alt)));
    Inject({E::KeyDown(alt)});
    f.Step(3);
    Inject({E::KeyUp(alt)});
    f.Step(2);
    Inject({E::KeyDown(alt)});
    f.Step();
    Inject({E::PointerDown(engine::PointerButton::Left)});
    f.Step();
    for (int i = 1; i <= 10; ++i) {
      Inject({E::PointerMove(100.0f + 20.0f * static_cast<float>(i), 100)});
      f.Step();
    }
    Inject({E::PointerUp(engine::PointerButton::Left)});
    f.Step();
    Inject({E::KeyUp(alt)});
    f.Step(2);
    EXPECT_EQ(f.Deaths()->explosions, expected);
  }
  Inject({E::PadConnect(9, "Pad")});
  f.Step();
  Inject({E::PadDown(9, engine::PadButton::Y)});
  f.Step();
  EXPECT_EQ(f.Deaths()->explosions, ++expected);
  Inject({E::PadUp(9, engine::PadButton::Y)});
  f.Step();

  // Escape is the pause button of this set, not a restart.
  Tap({Key::Escape});
  EXPECT_EQ(f.Deaths()->explosions, expected);

  // Both in one frame: the modifier is spent, then the ball dies.
  ASSERT_TRUE(f.Ball()->GetIsOnGround());
  Tap({Key::Space, Key::R});
  EXPECT_EQ(Reader()->modifierIndex, 1);
  EXPECT_EQ(f.Deaths()->explosions, expected + 1);
}

}  // namespace
}  // namespace game
