// A ball rolling through pickups while modifiers of the board are still unspent: the
// picked-up modifiers are spent after the authored ones, a "none" uses up its press, and
// taken pickups stay taken when the ball is reset.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/input/input.h"
#include "game/ball/ball_controller.h"
#include "game/ball/input_controller.h"
#include "game/core/board_manager.h"
#include "game/core/modifier_controller.h"
#include "support/core_fixture.h"

namespace game {
namespace {

using M = ballModifier;
using Mods = std::vector<ballModifier>;
using engine::InputEvent;
using engine::Key;

// Every box is 30 wide and centred on x = 5, so it spans x from -10 to 20. At y = -1 its top is at
// -0.5, where a ball of radius 0.5 rests with its centre at y = 0.
std::string Box(const std::string& name, float y) {
  return R"({"name": ")" + name + R"(", "tag": "Floor", "transform": {"position": [5, )" + std::to_string(y) +
         R"(]}, "components": [{"type": "BoxCollider2D", "size": [30, 1]}]})";
}

// The trigger sits at y = 0, the height of a ball resting on the floor, so rolling along is enough
// to touch it.
std::string Pickup(const std::string& name, const std::string& modifier, float x) {
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + R"(, 0]},
             "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.8, 0.8]},
                            {"type": "ModifierIcon"},
                            {"type": "ModifierController", "modifier": ")" +
         modifier + R"("}]})";
}

// No jumpBufferTime is set, so it keeps its default of 0 and a press in the air is lost.
const char* kBall = R"({"name": "Ball", "tag": "Ball", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0, "angularDrag": 0},
    {"type": "CircleCollider2D", "radius": 0.5, "friction": 0.5},
    {"type": "AudioSource"},
    {"type": "DeathController"},
    {"type": "BallController", "audioSource": "Ball", "jumpForce": 200},
    {"type": "InputController"}]})";

class BoardPickupBallTest : public ::testing::Test {
 protected:
  // The release gets a frame of its own, so that the next Tap is a new press and not a key still
  // held.
  void Tap(Key k) {
    f.engine.input()->Inject(InputEvent::KeyDown(k));
    f.Step();
    f.engine.input()->Inject(InputEvent::KeyUp(k));
    f.Step();
  }

  gbtest::CoreFixture f;
};

TEST_F(BoardPickupBallTest, PickupsAreSpentAfterTheUnspentModifiers) {
  f.dt = 0.02f;  // one physics step a frame
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(
      R"([{"name": "Board", "components": [{"type": "BoardManager", "modifierList": ["gravityNorth", "jump"]}]},)" +
      Box("Floor", -1) + "," + Box("Ceiling", 3) + "," + Pickup("Grow", "sizeUp", 2.5f) + "," +
      Pickup("Nothing", "none", 5) + "," + kBall + "]")));
  f.Step(60);
  BoardManager* board = BoardManager::instance.Get();
  auto* ball = f.Find("Ball")->GetComponent<BallController>();
  auto* reader = f.Find("Ball")->GetComponent<InputController>();
  ASSERT_TRUE(ball->GetIsOnGround());

  // Roll right through both pickups.
  f.engine.input()->Inject(InputEvent::KeyDown(Key::D));
  // At x = 6 the ball's left edge is at 5.5, past the last trigger, which ends at 5.4. The limit
  // of 400 frames (8 s) keeps a stuck ball from looping forever, and the assertion below tells the
  // two endings apart.
  for (int i = 0; i < 400 && ball->transform().position().x < 6; ++i) f.Step();
  f.engine.input()->Inject(InputEvent::KeyUp(Key::D));
  ASSERT_GE(ball->transform().position().x, 6);
  f.Step(100);
  EXPECT_FALSE(f.Find("Grow")->activeSelf());
  EXPECT_FALSE(f.Find("Nothing")->activeSelf());
  EXPECT_EQ(board->modifierList, (Mods{M::gravityNorth, M::jump, M::sizeUp, M::none}));
  // Collecting only appends to the list; the index moves on a press.
  EXPECT_EQ(reader->modifierIndex, 0);

  // Each tap waits for ground contact, as a press in the air would spend nothing and shift every
  // later index.
  ASSERT_TRUE(ball->GetIsOnGround());
  Tap(Key::Space);
  EXPECT_GT(ball->gravityVector.y, 0) << "north";
  f.Step(100);
  ASSERT_TRUE(ball->GetIsOnGround());
  Tap(Key::Space);
  EXPECT_EQ(reader->modifierIndex, 2) << "jumped";
  // Gravity still points north, so the jump leaves the ceiling and has to come back to it.
  f.Step(150);
  ASSERT_TRUE(ball->GetIsOnGround());
  Tap(Key::Space);
  EXPECT_EQ(reader->modifierIndex, 3);
  EXPECT_EQ(ball->scaleTarget, (engine::Vec3{2, 2, 2})) << "the picked-up sizeUp";
  f.Step(100);
  ASSERT_TRUE(ball->GetIsOnGround());
  engine::Vec2 gravity = ball->gravityVector;
  Tap(Key::Space);  // the "none": the press is used up, nothing happens
  EXPECT_EQ(reader->modifierIndex, 4);
  EXPECT_EQ(ball->scaleTarget, (engine::Vec3{2, 2, 2}));
  EXPECT_EQ(ball->gravityVector, gravity);
  // All four entries are spent, so a fifth press neither moves the index past the end nor wraps
  // it.
  Tap(Key::Space);
  EXPECT_EQ(reader->modifierIndex, 4);

  // A reset (as after a death) starts the list over; the pickups stay taken.
  ball->Reset();
  f.Step(100);
  EXPECT_EQ(reader->modifierIndex, 0);
  // Still four entries: the reset rewinds the index without dropping the collected modifiers or
  // adding them again.
  EXPECT_EQ(board->modifierList.size(), 4u);
  EXPECT_FALSE(f.Find("Grow")->activeSelf());
  EXPECT_FALSE(f.Find("Nothing")->activeSelf());
}

}  // namespace
}  // namespace game
