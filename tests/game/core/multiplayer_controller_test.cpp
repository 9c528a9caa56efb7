// The player list: adding and removing balls against the template stack, the reset after
// a scene load, the kind of device used last, and the per-device players.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "game/ball/input_controller.h"
#include "support/spawn_fixture.h"

namespace gbtest {
namespace {

using engine::InputEvent;
using engine::Key;
using game::BallController;
using game::ControllerType;
using game::MultiplayerController;

// A player list that reads a device list given by the test and lets the test call the
// per-device operations.
class FakeDevicePlayers : public MultiplayerController {
 public:
  // The per-frame press flags in this list are the test's own: nothing in the engine sets or
  // clears them, so a test marks a pad as pressed here and DeviceKindTest::Frame clears the mark
  // again.
  std::vector<engine::InputDevice> devices;
  using MultiplayerController::AddBall;
  using MultiplayerController::ReturnWasPressed;
  using MultiplayerController::StartWasPressed;

 protected:
  std::vector<engine::InputDevice> Devices() const override { return devices; }
};

TEST(MultiplayerControllerTest, TheStackHandsOutTemplatesInOrderAndARemovedBallsTemplateComesBackFirst) {
  SpawnFixture f;
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[" + TestBoard() + ", " + TestStart(0, 0) + "]"), "Stack"));
  f.Step();
  MultiplayerController* players = f.Players();
  ASSERT_EQ(players->balls.size(), 1u);
  EXPECT_EQ(players->gameManager->controllerTypeUsed, ControllerType::Keyboard) << "no pad attached";

  BallController* second = players->AddDebugBall();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->sourceTemplate.name, "testBall2");
  EXPECT_EQ(second->gameObject().name(), "Ball 2");
  EXPECT_EQ(second->transform().position().xy(), (engine::Vec2{-50, 50})) << "at the template's own place";
  ASSERT_NE(second->inputController->ballActions, nullptr);
  EXPECT_FALSE(second->inputController->ballActions->device()) << "debug bindings: no device";

  // No template left: nothing is created and the list stays as it was.
  engine::LogCapture log;
  const size_t objects = f.engine.objectCount();
  EXPECT_EQ(players->AddDebugBall(), nullptr);
  EXPECT_EQ(players->balls.size(), 2u);
  EXPECT_EQ(f.engine.objectCount(), objects);

  BallController* first = f.FirstBall();
  players->RemoveBall(first);
  f.Step();
  EXPECT_EQ(f.Count("Ball"), 0) << "the removed ball's object is destroyed";
  ASSERT_EQ(players->balls.size(), 1u);
  EXPECT_EQ(players->balls[0].Get(), second);
  BallController* again = players->AddDebugBall();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->sourceTemplate.name, "testBall");
  EXPECT_EQ(players->balls.back().Get(), again) << "appended after the ball still in play";

  // Removing a ball that is not in the list leaves the list and the stack alone.
  players->RemoveBall(again);
  players->RemoveBall(again);
  EXPECT_EQ(players->spareBallTemplates.size(), 1u);
}

TEST(MultiplayerControllerTest, ResetGivesEveryBallTheStartingModifierAndRespawnsIt) {
  SpawnFixture f;
  // West gravity and a start away from the origin give the reset values that differ from the ones
  // set by hand further down.
  ASSERT_TRUE(
      f.LoadScene(SceneFixture::Scene("[" + TestBoard("gravityWest") + ", " + TestStart(1, 2) + "]"), "R"));
  f.Step();
  MultiplayerController* players = f.Players();
  players->AddDebugBall();
  // Lets the first spawn of both balls run out before the log capture starts, so the deaths
  // counted at the end are those of the reset alone.
  f.Step(kRespawnFrames + 1);
  engine::LogCapture log;
  for (auto& b : players->balls) {
    // Takes each ball away from both things the reset must restore: the gravity, and the start at
    // (1, 2).
    b->RunModifier(game::ballModifier::gravityNorth, false);
    b->transform().SetPosition(engine::Vec2{7, 7});
  }
  players->Reset();
  // Checked before any step: the modifier has to be back when Reset returns, while the position is
  // only due after the respawn frames.
  for (auto& b : players->balls) EXPECT_LT(b->gravityVector.x, 0);
  f.Step(kRespawnFrames);
  for (auto& b : players->balls) EXPECT_EQ(b->transform().position().xy(), (engine::Vec2{1, 2}));
  EXPECT_EQ(log.Count("You died"), 2) << "one respawn per ball";
}

// A ball arriving in a scene meets it as a new ball meets its first frame: nothing of the
// last scene's spin, push, ground or size state reaches the new level's opening roll.
TEST(MultiplayerControllerTest, ResetOnArrivalForgetsTheLastScenesMotionState) {
  SpawnFixture f;
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[" + TestBoard() + ", " + TestStart(0, 0) + "]"), "Arrive"));
  f.Step(2 * kRespawnFrames + 2);
  BallController* ball = f.FirstBall();
  ASSERT_NE(ball, nullptr);
  ASSERT_TRUE(ball->gameObject().activeInHierarchy()) << "in play before the new scene";
  engine::Rigidbody2D* body = ball->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  body->SetAngularVelocity(-1389);
  body->SetVelocity(engine::Vec2{6, -3});
  ball->currentMaxVelocity = 10;
  ball->isOnGround = true;
  ball->ghostJumpTimer = 0;
  ball->sizeTimer = 0.4f;
  ball->lastX = 1;
  ball->lastY = -1;

  f.Players()->Reset();

  EXPECT_EQ(body->angularVelocity(), 0);
  EXPECT_EQ(body->velocity(), (engine::Vec2{0, 0}));
  EXPECT_EQ(ball->currentMaxVelocity, 0) << "no speed cap left from the last push";
  EXPECT_FALSE(ball->isOnGround) << "the landing in the new scene is a landing";
  EXPECT_EQ(ball->ghostJumpTimer, ball->ghostJumpTime) << "no grace left from the last ledge";
  EXPECT_EQ(ball->sizeTimer, 0);
  EXPECT_EQ(ball->lastX, 0);
  EXPECT_EQ(ball->lastY, 0);
  f.Step(kRespawnFrames + 1);
  EXPECT_EQ(body->angularVelocity(), 0) << "shown again without spin";
}

// The device kind from names: the lower-cased name is tested for the four texts in
// order, and everything else counts as an Xbox One pad.
TEST(MultiplayerControllerTest, DeviceNamesSortIntoKinds) {
  // The adapter row fixes the order of the tests: its name holds both "ps3" and "ps4", and the
  // result must be PS3. Xbox Series X, PS5 and the empty name match none of the texts and take the
  // Xbox One default.
  const struct {
    const char* name;
    ControllerType kind;
  } cases[] = {
      {"Xbox 360 Controller", ControllerType::XBOX360},
      {"XBOX 360 Wireless Receiver", ControllerType::XBOX360},
      {"Xbox One Controller", ControllerType::XBOXOne},
      {"Xbox One S Controller", ControllerType::XBOXOne},
      {"PS4 Controller", ControllerType::PS4},
      {"ps4 controller", ControllerType::PS4},
      {"PS3 Controller", ControllerType::PS3},
      {"Pad PS3/PS4 adapter", ControllerType::PS3},
      {"Xbox Series X Controller", ControllerType::XBOXOne},
      {"PS5 Controller", ControllerType::XBOXOne},
      {"Nintendo Switch Pro Controller", ControllerType::XBOXOne},
      {"Unknown", ControllerType::XBOXOne},
      {"", ControllerType::XBOXOne},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MultiplayerController::ControllerTypeForName(c.name), c.kind) << c.name;
}

class DeviceKindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* o = f.engine.CreateObject("Players");
    gm = o->AddComponent<game::GameManager>();
    players = o->AddComponent<FakeDevicePlayers>();
    ASSERT_EQ(gm->controllerTypeUsed, ControllerType::Keyboard) << "no pad attached";
  }
  // One frame with `events` injected (and released again the frame after).
  ControllerType Frame(std::vector<InputEvent> events) {
    for (const InputEvent& e : events) f.engine.input()->Inject(e);
    f.Step();
    const ControllerType kind = gm->controllerTypeUsed;
    for (engine::InputDevice& d : players->devices) d.anyButtonWasPressed = false;
    for (const InputEvent& e : events)
      if (e.type == InputEvent::Type::KeyDown) f.engine.input()->Inject(InputEvent::KeyUp(e.key));
    f.Step();
    return kind;
  }
  SpawnFixture f;
  game::GameManager* gm = nullptr;
  FakeDevicePlayers* players = nullptr;
};

TEST_F(DeviceKindTest, AnyKeyAndTheMouseMeanKeyboard) {
  players->devices = {{1, "PS4 Controller", false}};  // attached, not pressed
  for (Key k : {Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow, Key::Escape, Key::R,
                Key::Space, Key::Return, Key::W, Key::LeftShift, Key::Keypad0}) {
    gm->controllerTypeUsed = ControllerType::PS4;
    EXPECT_EQ(Frame({InputEvent::KeyDown(k)}), ControllerType::Keyboard) << engine::KeyName(k);
  }
  // Nothing pressed: the kind stays.
  gm->controllerTypeUsed = ControllerType::PS4;
  EXPECT_EQ(Frame({}), ControllerType::PS4);
  // The mouse's first move only says where it is; later moves and clicks are a hand on it.
  EXPECT_EQ(Frame({InputEvent::PointerMove(300, 200)}), ControllerType::PS4);
  EXPECT_EQ(Frame({InputEvent::PointerMove(310, 200)}), ControllerType::Keyboard);
  gm->controllerTypeUsed = ControllerType::PS4;
  EXPECT_EQ(Frame({InputEvent::PointerDown(engine::PointerButton::Left)}), ControllerType::Keyboard);
  f.engine.input()->Inject(InputEvent::PointerUp(engine::PointerButton::Left));
  players->devices.clear();
}

TEST_F(DeviceKindTest, APadPressedAfterAKeyWinsAndATouchWinsOverBoth) {
  engine::LogCapture log;
  // Only the second pad is pressed, together with W in the same frame, so the result shows that
  // pads are looked at after the keys.
  players->devices = {{1, "Xbox 360 Controller", false}, {2, "PS4 Controller", true}};
  EXPECT_EQ(Frame({InputEvent::KeyDown(Key::W)}), ControllerType::PS4);
  EXPECT_EQ(log.Count("ps4 controller"), 1) << "the pressed pad's name, lower case";
  EXPECT_EQ(log.Count("xbox 360 controller"), 0) << "a pad without a press is not looked at";

  // Two pads pressed in one frame: the later one in the list decides.
  players->devices = {{2, "PS4 Controller", true}, {1, "Xbox 360 Controller", true}};
  // The Xbox pad has the lower id but stands last, so the list position decides and not the id.
  EXPECT_EQ(Frame({}), ControllerType::XBOX360);

  players->devices = {{1, "PS3 Controller", true}};
  // All three sources act in one frame: the key alone would give Keyboard and the pad PS3, but the
  // touch has the last word.
  EXPECT_EQ(Frame({InputEvent::KeyDown(Key::Space), InputEvent::TouchBegin(1, 10, 10)}),
            ControllerType::OnScreen);
  players->devices.clear();
}

TEST(DeviceKindPadTest, TheEnginesPadListIsReadWithItsFamiliesAndNames) {
  SpawnFixture f;
  engine::GameObject* o = f.engine.CreateObject("Players");
  game::GameManager* gm = o->AddComponent<game::GameManager>();
  o->AddComponent<MultiplayerController>();
  engine::Input& input = *f.engine.input();
  input.Inject(InputEvent::PadConnect(4, "PS4 Controller"));
  input.Inject(InputEvent::PadConnect(5, "Xbox 360 Controller"));
  f.Step();
  EXPECT_EQ(gm->controllerTypeUsed, ControllerType::XBOX360) << "a pad plugged in is in the player's hands";
  input.Inject(InputEvent::PadDown(4, engine::PadButton::A));
  f.Step();
  EXPECT_EQ(gm->controllerTypeUsed, ControllerType::PS4);
  input.Inject(InputEvent::PadUp(4, engine::PadButton::A));
  input.Inject(InputEvent::PadDown(5, engine::PadButton::Start));
  f.Step();
  EXPECT_EQ(gm->controllerTypeUsed, ControllerType::XBOX360);
  input.Inject(InputEvent::PadAxisMove(4, engine::PadAxis::LeftX, 0.3f));
  f.Step();
  EXPECT_EQ(gm->controllerTypeUsed, ControllerType::XBOX360) << "a stick barely off centre is drift";
  input.Inject(InputEvent::PadAxisMove(4, engine::PadAxis::LeftX, 1));
  f.Step();
  EXPECT_EQ(gm->controllerTypeUsed, ControllerType::PS4) << "a stick pushed is the pad in use";
  input.Inject(InputEvent::PadAxisMove(4, engine::PadAxis::LeftX, 0));
  // The family SDL reports wins over the name; the name decides where it says nothing.
  input.Inject(InputEvent::PadConnect(6, "Wireless Controller", engine::PadFamily::PS5));
  f.Step();
  EXPECT_EQ(gm->controllerTypeUsed, ControllerType::PS4);
  input.Inject(InputEvent::PadConnect(7, "PS3 Controller", engine::PadFamily::Other));
  f.Step();
  EXPECT_EQ(gm->controllerTypeUsed, ControllerType::PS3);
  // Every pad unplugged: the keyboard is what is left.
  for (int id : {4, 5, 6, 7}) input.Inject(InputEvent::PadDisconnect(id));
  f.Step();
  EXPECT_EQ(gm->controllerTypeUsed, ControllerType::Keyboard);
}

// Before any input, the kind is the device the player holds: the keyboard without a pad,
// the first pad's kind with one.
TEST(DeviceKindPadTest, BeforeAnyInputTheKindIsTheKeyboardOrTheAttachedPad) {
  EXPECT_EQ(MultiplayerController::DeviceAtRest({}), ControllerType::Keyboard);
  EXPECT_EQ(MultiplayerController::DeviceAtRest(
                {{3, "Sony Interactive Entertainment Wireless Controller", false, engine::PadFamily::PS4}}),
            ControllerType::PS4);
  EXPECT_EQ(
      MultiplayerController::DeviceAtRest({{3, "Xbox 360 Controller", false}, {4, "PS4 Controller", false}}),
      ControllerType::XBOX360);
}

TEST(PerDevicePlayersTest, StartAddsAndRemovesAPadsBallAndReturnTheKeyboardBall) {
  SpawnFixture f;
  ASSERT_TRUE(f.LoadScene(
      SceneFixture::Scene("[" + TestGameManagerObject() + ", " + TestBoard() + ", " + TestStart(2, 3) + "]"),
      "P"));
  // The game manager's object holds the plain player list; use a fake one on its own.
  engine::GameObject* o = f.engine.CreateObject("Fake");
  FakeDevicePlayers* players = o->AddComponent<FakeDevicePlayers>();
  players->ballTemplates = {engine::TemplateRef{"testBall"}, engine::TemplateRef{"testBall2"}};
  // Templates are taken from the back: the pad's ball gets testBall and the keyboard's ball, added
  // second, gets testBall2.
  players->spareBallTemplates = {engine::TemplateRef{"testBall2"}, engine::TemplateRef{"testBall"}};

  // No frame is stepped from here on, so each result below must hold as soon as the call returns.
  players->StartWasPressed(9);
  ASSERT_EQ(players->balls.size(), 1u);
  BallController* padBall = players->balls[0].Get();
  EXPECT_TRUE(padBall->gameObject().activeSelf()) << "at once, without the respawn";
  EXPECT_EQ(padBall->transform().position().xy(), (engine::Vec2{2, 3}));
  EXPECT_EQ(padBall->inputController->ballActions->device(), std::optional<int32_t>(9));

  players->ReturnWasPressed();
  ASSERT_EQ(players->balls.size(), 2u);
  BallController* keyBall = players->balls[1].Get();
  EXPECT_EQ(keyBall->sourceTemplate.name, "testBall2");
  EXPECT_FALSE(keyBall->inputController->ballActions->device());

  // The same device id again removes that pad's ball instead of adding another. The keyboard ball
  // moves from index 1 to index 0.
  players->StartWasPressed(9);
  ASSERT_EQ(players->balls.size(), 1u);
  EXPECT_EQ(players->balls[0].Get(), keyBall);
  players->ReturnWasPressed();
  EXPECT_TRUE(players->balls.empty());
  // testBall went back first and testBall2 after it, so testBall2 is at the back and would be
  // handed out next.
  EXPECT_EQ(players->spareBallTemplates.back().name, "testBall2") << "the last removed is on top";
}

}  // namespace
}  // namespace gbtest
