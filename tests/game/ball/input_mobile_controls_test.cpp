// The touch-screen controls and the scene-file form of the input reader.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/ball/input_controller.h"
#include "game/ball/mobile_controls.h"
#include "game/core/board_manager.h"
#include "support/ball_fixture.h"

namespace game {
namespace {

// The scene has a board with two modifiers so that the later Action call would have something to
// spend. "Other" is not named by the controls and shows that only the two linked objects are
// hidden.
TEST(MobileControls, HidesItsButtonsBeforeItsFirstFrameAndItsActionLeavesTheBoard) {
  gbtest::BallFixture f;
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
      {"name": "Board", "components": [{"type": "BoardManager", "modifierList": ["jump", "sizeUp"]}]},
      {"name": "Left"}, {"name": "Right"}, {"name": "Other"},
      {"name": "Controls", "components": [{"type": "MobileControls", "leftButton": "Left", "rightButton": "Right"}]}])")));
  EXPECT_TRUE(f.Find("Left")->activeSelf()) << "not before its first frame";
  f.Step();
  EXPECT_FALSE(f.Find("Left")->activeSelf());
  EXPECT_FALSE(f.Find("Right")->activeSelf());
  EXPECT_TRUE(f.Find("Other")->activeSelf());

  auto* controls = f.Find("Controls")->GetComponent<MobileControls>();
  // Action is called directly, with no touch behind it; the list must still hold both entries
  // afterwards.
  controls->Action();
  EXPECT_EQ(BoardManager::instance->modifierList.size(), 2u);

  // Without a board (or buttons) nothing happens either.
  ASSERT_TRUE(f.LoadScene(
      gbtest::SceneFixture::Scene(R"([{"name": "Controls", "components": [{"type": "MobileControls"}]}])"),
      "Bare"));
  f.Step();
  // Loading "Bare" took the first scene's board away, so the Action below runs with no board and
  // no linked buttons. Returning normally is all it has to do.
  EXPECT_FALSE(BoardManager::instance);
  f.Find("Controls")->GetComponent<MobileControls>()->Action();
}

// A sets two fields and B sets none. A's minSwipeDistY and all of B therefore show what a field
// holds when the scene file leaves it out, such as 2 for minTouchDist against A's 3.
TEST(InputControllerFields, AuthoredSwipeValuesAndConstructionValues) {
  gbtest::BallFixture f;
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
      {"name": "A", "components": [{"type": "InputController", "minSwipeDistX": 1.5, "minTouchDist": 3}]},
      {"name": "B", "components": [{"type": "InputController"}]}])")));
  auto* a = f.Find("A")->GetComponent<InputController>();
  auto* b = f.Find("B")->GetComponent<InputController>();
  EXPECT_EQ(a->minSwipeDistX, 1.5f);
  EXPECT_EQ(a->minSwipeDistY, 0);
  EXPECT_EQ(a->minTouchDist, 3);
  EXPECT_EQ(b->minTouchDist, 2);
  EXPECT_EQ(b->modifierIndex, 0);
  // An input reader without a ball on its object reads its set and does nothing with it.
  f.engine.input()->Inject(engine::InputEvent::KeyDown(engine::Key::Space));
  // There is no board in this scene either, so the press has nothing to spend and the index stays
  // at 0.
  f.Step(2);
  EXPECT_EQ(b->modifierIndex, 0);
}

}  // namespace
}  // namespace game
