// The prompts that teach: G-1 shows the roll keys of the device in use; the first
// sideways gravity of a scene shows the keys that roll the ball now; a ball that has spent
// every card and rests away from the end is shown the restart button after 3 s.
#include "game/ui/hint_prompts.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/ui/gui_controller.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

struct HintPromptsTest : ::testing::Test {
  void Load(const char* scene) {
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow(scene));
    f.Step(30);  // the ball is placed
    ball = gbtest::FirstBall();
    ASSERT_NE(ball, nullptr);
    GUIController* hud = GUIController::instance.Get();
    ASSERT_NE(hud, nullptr);
    hints = hud->GetComponent<HintPrompts>();
    ASSERT_NE(hints, nullptr);
  }
  void Press(engine::Key key, int frames = 1) {
    f.engine.input()->Inject(engine::InputEvent::KeyDown(key));
    f.Step(frames);
    f.engine.input()->Inject(engine::InputEvent::KeyUp(key));
    f.Step();
  }
  gbtest::TempDataFolder data;
  gbtest::CoreFixture f{gbtest::ShippedContent()};
  BallController* ball = nullptr;
  HintPrompts* hints = nullptr;
};

TEST_F(HintPromptsTest, G1ShowsTheRollKeysOfTheDeviceInUse) {
  Load("G-1");
  engine::GameObject* roll = f.Find("Roll Prompt");
  ASSERT_NE(roll, nullptr);
  GameManager* gm = GameManager::instance.Get();
  struct Case {
    ControllerType device;
    const char* shown;
    const char* hidden;
  };
  const Case cases[] = {{ControllerType::Keyboard, "Roll Prompt/Keyboard", "Roll Prompt/Pad"},
                        {ControllerType::PS4, "Roll Prompt/Pad", "Roll Prompt/Keyboard"},
                        {ControllerType::OnScreen, "Roll Prompt/Touch", "Roll Prompt/Pad"}};
  for (const Case& c : cases) {
    gm->controllerTypeUsed = c.device;
    f.Step();
    EXPECT_TRUE(f.Find(c.shown)->activeInHierarchy()) << c.shown;
    EXPECT_FALSE(f.Find(c.hidden)->activeInHierarchy()) << c.hidden;
    EXPECT_TRUE(f.Find("Roll Prompt/Label")->activeInHierarchy());
  }
}

TEST_F(HintPromptsTest, TheFirstSidewaysGravityOfASceneShowsTheRollKeysOnce) {
  Load("G-3");  // a closed room: nothing kills the ball while it falls
  EXPECT_EQ(hints->sidewaysShown(), nullptr);
  ball->RunModifier(ballModifier::gravityEast, false);
  f.Step(30);  // falling east
  engine::GameObject* shown = hints->sidewaysShown();
  ASSERT_NE(shown, nullptr);
  EXPECT_LT(engine::Vec2::Distance(shown->transform().position().xy(), ball->transform().position().xy()),
            4.0f)
      << "beside the ball, which it follows";
  f.Step(static_cast<int>(hints->sidewaysTime * 60) - 30 + 2);
  EXPECT_EQ(hints->sidewaysShown(), nullptr) << "gone after its time";
  ball->RunModifier(ballModifier::gravitySouth, false);
  f.Step(60);
  ball->RunModifier(ballModifier::gravityWest, false);
  f.Step();
  EXPECT_EQ(hints->sidewaysShown(), nullptr) << "once per scene";
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("G-3"));
  f.Step(30);
  ball->RunModifier(ballModifier::gravityWest, false);
  f.Step();
  EXPECT_NE(hints->sidewaysShown(), nullptr) << "and again in the next scene";
}

TEST_F(HintPromptsTest, TheSidewaysPromptGoesWhenGravityPointsUpOrDownAgain) {
  // Turned back by a card, or by a death that starts the ball again under the level's
  // gravity: the keys it shows roll the ball no more.
  for (ballModifier back : {ballModifier::gravitySouth, ballModifier::gravityNorth}) {
    Load("G-3");
    ball->RunModifier(ballModifier::gravityWest, false);
    f.Step();
    ASSERT_NE(hints->sidewaysShown(), nullptr);
    f.Step(30);
    EXPECT_NE(hints->sidewaysShown(), nullptr) << "still sideways";
    ball->RunModifier(back, false);
    f.Step();
    EXPECT_EQ(hints->sidewaysShown(), nullptr) << "gone at once";
  }
}

TEST_F(HintPromptsTest, RestingWithEveryCardSpentShowsTheRestartPromptAfterThreeSeconds) {
  Load("G-1");
  f.Step(30);
  Press(engine::Key::Space);  // G-1's one card: the jump
  f.Step(60);                 // down again, rolling out
  int frames = 0;
  while (ball->_body->velocity().Length() >= hints->restSpeed && frames++ < 300) f.Step();
  f.Step(static_cast<int>(hints->restTime * 60) - 10);
  EXPECT_EQ(hints->restartShown(), nullptr) << "not before 3 s at rest";
  f.Step(12);
  engine::GameObject* shown = hints->restartShown();
  ASSERT_NE(shown, nullptr);
  EXPECT_GT(shown->transform().position().y, ball->transform().position().y) << "above the ball";
  Press(engine::Key::RightArrow, 30);  // moving on takes it away
  EXPECT_EQ(hints->restartShown(), nullptr);
}

TEST_F(HintPromptsTest, NoRestartPromptWithCardsLeftOrInAHub) {
  Load("G-1");
  f.Step(400);  // resting, the jump unspent
  EXPECT_EQ(hints->restartShown(), nullptr);
  Load("GreenOverWorld");
  Press(engine::Key::Space);
  f.Step(400);
  EXPECT_EQ(hints->restartShown(), nullptr);
}

}  // namespace
}  // namespace game
