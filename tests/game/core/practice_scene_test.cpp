// The shipped practice scene, loaded from the content folder and played headless with
// the keyboard: what it holds, the game manager and ball it makes when opened on its
// own, rolling under the four gravities, the board's modifiers spent one by one, and the
// deaths that bring the ball back to the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/input/input.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/analytics.h"
#include "engine/render/camera.h"
#include "engine/render/screen_rect_renderer.h"
#include "game/ball/ball_controller.h"
#include "game/ball/input_controller.h"
#include "game/core/board_manager.h"
#include "game/core/game_manager.h"
#include "game/core/modifier_controller.h"
#include "game/core/multiplayer_controller.h"
#include "game/core/start_controller.h"
#include "game/effects/perlin_shake.h"
#include "game/progress/sfx_manager.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

using M = ballModifier;
using engine::InputEvent;
using engine::Key;

// Plays the shipped practice scene headless, one simulated frame at a time, and checks its state
// after each stretch of play. The fixture loads the scene and steps until the ball is in play,
// then keeps the ball and its input reader for the tests. The tests act through injected keys, by
// moving the body directly or by running a modifier on the ball, then step frames and read the
// result. Most waits are loops with a frame limit, so a ball that never lands or dies fails the
// test instead of hanging it.
class PracticeSceneTest : public ::testing::Test {
 protected:
  PracticeSceneTest() : f(gbtest::ShippedContent()) {}
  void SetUp() override {
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("Practice"));
    // The ball is created one frame after the load and shown twelve frames later, so 60 frames
    // also leave it time to land.
    f.Step(60);
    // A missing ball becomes null here, so the assertion below reports it and the test body does
    // not run.
    ball = f.Find("Ball") ? f.Find("Ball")->GetComponent<BallController>() : nullptr;
    ASSERT_NE(ball, nullptr);
    reader = ball->GetComponent<InputController>();
    ASSERT_NE(reader, nullptr);
  }
  // Advances frames + 1 frames: the extra step lets the release take effect, so two calls in a row
  // with the same key count as two separate presses.
  void Hold(Key k, int frames) {
    f.engine.input()->Inject(InputEvent::KeyDown(k));
    f.Step(frames);
    f.engine.input()->Inject(InputEvent::KeyUp(k));
    f.Step();
  }
  engine::Vec2 Position() const { return ball->transform().position().xy(); }

  // The debug game manager's save manager reads the data folder: never the real one.
  gbtest::TempDataFolder folder;
  // Members are constructed in order of declaration, so the temporary folder must stay above this
  // one: it then exists before the engine starts and outlives it.
  gbtest::CoreFixture f;
  BallController* ball = nullptr;
  InputController* reader = nullptr;
};

TEST_F(PracticeSceneTest, HoldsTheGameManagerTheBoardAndThePickups) {
  GameManager* gm = GameManager::instance.Get();
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(gm->FadeImg.Get(), nullptr);
  EXPECT_GE(gm->FadeImg->sortingOrder, 10000);
  EXPECT_NE(gm->audioSource.Get(), nullptr);
  ASSERT_NE(gm->sfxManager.Get(), nullptr);
  EXPECT_EQ(gm->sfxManager->audioSource.Get(), gm->audioSource.Get());  // the pitch reaches the sound

  BoardManager* board = BoardManager::instance.Get();
  ASSERT_NE(board, nullptr);
  std::set<M> kinds(board->modifierList.begin(), board->modifierList.end());
  // The set drops order and repeats, so this checks which kinds the board offers, not how many of
  // each.
  EXPECT_EQ(kinds, (std::set<M>{M::jump, M::sizeUp, M::sizeDown, M::gravityWest, M::gravityNorth,
                                M::gravityEast, M::gravitySouth, M::none}));

  auto pickups = f.engine.FindComponents<ModifierController>();
  EXPECT_GE(pickups.size(), 3u);
  for (ModifierController* p : pickups)
    EXPECT_FALSE(p->spriteRenderer->parts().empty()) << p->gameObject().name();

  ASSERT_NE(f.engine.FindWithTag("MainCamera"), nullptr);
  EXPECT_NE(f.engine.FindWithTag("MainCamera")->GetComponent<engine::Camera>(), nullptr);
  EXPECT_FALSE(f.engine.FindAllWithTag("Floor").empty());
  EXPECT_FALSE(f.engine.FindAllWithTag("Border").empty());
  EXPECT_TRUE(ball->GetIsOnGround());
}

// Builds its own fixture because the shared one has already stepped past the frames that matter
// here, those between the load and the ball's first appearance.
TEST(PracticeSceneOnItsOwnTest, MakesItsGameManagerAndShowsTheBallAtTheStartAFrameAndAFifthOfASecondLater) {
  gbtest::TempDataFolder folder;
  gbtest::CoreFixture f(gbtest::ShippedContent());
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("Practice"));
  GameManager* gm = GameManager::instance.Get();
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->gameObject().persistent());
  ASSERT_NE(gm->multiplayerController.Get(), nullptr);
  EXPECT_NE(gm->gameSaveManager.Get(), nullptr);
  EXPECT_NE(gm->stats.Get(), nullptr);
  EXPECT_EQ(f.engine.FindAllWithTag("Ball", true).size(), 0u) << "the scene brings no ball of its own";
  StartController* start = StartController::instance.Get();
  ASSERT_NE(start, nullptr);

  f.Step();
  ASSERT_EQ(gm->multiplayerController->balls.size(), 1u);
  BallController* ball = gm->multiplayerController->balls[0].Get();
  EXPECT_EQ(ball->sourceTemplate.name, "ball");
  EXPECT_FALSE(ball->gameObject().activeSelf());
  // A fifth of a second is 12 frames at 60 per second: after 11 the ball must still be hidden, and
  // the single step that follows shows it.
  f.Step(11);
  EXPECT_FALSE(ball->gameObject().activeSelf());
  f.Step();
  EXPECT_TRUE(ball->gameObject().activeSelf());
  // Read in the very frame the ball appears, before gravity has had time to move it off the spawn
  // point.
  EXPECT_EQ(ball->transform().position().xy(), start->spawnPosition.xy());
  EXPECT_NE(f.engine.Find("Spawn In"), nullptr);
}

TEST_F(PracticeSceneTest, TheBorderStripLeavingTheViewAndTheRestartKeyBringTheBallBack) {
  engine::Analytics::SetFileOutput(true);
  PerlinShake* shake = PerlinShake::instance.Get();
  ASSERT_NE(shake, nullptr);
  auto* body = ball->GetComponent<engine::Rigidbody2D>();
  const engine::Vec2 start = StartController::instance->spawnPosition.xy();
  const struct {
    const char* name;
    const char* type;
    const char* deathObject;
  } cases[] = {{"border strip", "explosion", "Ball Explosion"},
               {"out of the view", "border", "Ball Border"},
               {"restart key", "explosion", "Ball Explosion"}};
  // Grows by one event per case and is compared with the whole file, so after the second case it
  // holds explosion, then border. A death logged twice or of the wrong type fails the comparison.
  std::vector<engine::AnalyticsEvent> expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.Step(200);  // earlier death objects are gone by now
    ASSERT_TRUE(ball->gameObject().activeSelf());
    // Two cases share the same death object name, so a leftover from an earlier death would
    // satisfy the check after this one.
    ASSERT_EQ(f.engine.Find(c.deathObject), nullptr);
    shake->PlayShake(0, 1, 1);
    const std::string name = c.name;
    if (name == "border strip") {
      body->SetPosition(engine::Vec2{8.5f, -5});  // drops onto the red strip
    } else if (name == "out of the view") {
      body->SetPosition(engine::Vec2{-3, -30});  // below the room, under south gravity
    } else {
      f.engine.input()->Inject(InputEvent::KeyDown(Key::R));
      f.Step();
      f.engine.input()->Inject(InputEvent::KeyUp(Key::R));
    }
    // Stops in the frame the ball is hidden. Stepping a fixed 60 frames would run past the
    // respawn, which comes only 12 frames later.
    for (int i = 0; i < 60 && ball->gameObject().activeSelf(); ++i) f.Step();
    ASSERT_FALSE(ball->gameObject().activeSelf());
    EXPECT_NE(f.engine.Find(c.deathObject), nullptr);
    EXPECT_EQ(shake->currentState, PerlinShake::State::shakning);
    expected.push_back({"death", {{"scene", "Practice"}, {"type", c.type}}});
    EXPECT_EQ(engine::Analytics::ReadFile(), expected);
    f.Step(12);
    EXPECT_TRUE(ball->gameObject().activeSelf());
    EXPECT_EQ(Position(), start);
    EXPECT_LT(ball->gravityVector.y, 0) << "the board's starting modifier again";
  }
  engine::Analytics::SetFileOutput(false);
}

TEST_F(PracticeSceneTest, TheBallRollsBrakesAndSpendsTheBoardOneByOne) {
  BoardManager* board = BoardManager::instance.Get();
  const float start = Position().x;
  Hold(Key::RightArrow, 30);
  EXPECT_GT(Position().x, start + 1) << "rolled right";
  f.Step(90);
  auto* body = ball->GetComponent<engine::Rigidbody2D>();
  EXPECT_LT(std::abs(body->velocity().x), 0.2f) << "braked";
  ASSERT_TRUE(ball->GetIsOnGround());

  // The board's list is spent in order, one press each, while the ball is on the ground.
  for (size_t i = 0; i < board->modifierList.size(); ++i) {
    // The modifier just spent may have thrown the ball up or turned gravity, so it gets up to 200
    // frames to land before the next press.
    for (int wait = 0; wait < 200 && !ball->GetIsOnGround(); ++wait) f.Step();
    ASSERT_TRUE(ball->GetIsOnGround())
        << i << " at " << Position().x << "," << Position().y << " g " << ball->gravityVector.x << ","
        << ball->gravityVector.y << " scale " << ball->transform().localScale().x << " v "
        << ball->GetComponent<engine::Rigidbody2D>()->velocity().y;
    Hold(Key::Space, 1);
    // The index counts the modifiers spent: the press at i = 0 takes it to 1.
    EXPECT_EQ(reader->modifierIndex, static_cast<int>(i + 1)) << i;
    // Gives the modifier time to act; right after lift-off the ball still counts as grounded, and
    // the wait above would end too early.
    f.Step(60);
  }
  // One press more than the list holds: the index must stay at the list's size.
  Hold(Key::Space, 1);
  EXPECT_EQ(reader->modifierIndex, static_cast<int>(board->modifierList.size()));
}

TEST_F(PracticeSceneTest, TheBallRollsUnderEachGravity) {
  // Each gravity puts the ball on another side of the room; rolling there moves it along
  // that side.
  const struct {
    M gravity;
    Key roll;
    // Unit vector of the direction in which the key should move the ball.
    engine::Vec2 along;
  } cases[] = {
      {M::gravityNorth, Key::LeftArrow, {-1, 0}},
      {M::gravityEast, Key::DownArrow, {0, -1}},
      {M::gravityWest, Key::UpArrow, {0, 1}},
      {M::gravitySouth, Key::RightArrow, {1, 0}},
  };
  for (const auto& c : cases) {
    // Applied straight to the ball, so the order of the board's list plays no part.
    ball->RunModifier(c.gravity, false);
    f.Step(70);  // past the grace period that keeps it grounded after lift-off
    for (int wait = 0; wait < 300 && !ball->GetIsOnGround(); ++wait) f.Step();
    ASSERT_TRUE(ball->GetIsOnGround())
        << static_cast<int>(c.gravity) << " at " << Position().x << "," << Position().y;
    // Taken after the landing, so the fall across the room does not count as rolling.
    engine::Vec2 before = Position();
    Hold(c.roll, 30);
    // The dot product keeps only movement along the expected direction. Under north gravity, a
    // roll from x = 2 to x = 0.8 gives -1.2 * -1 = 1.2 and passes, while the same roll to the
    // right gives -1.2 and fails.
    EXPECT_GT(engine::Vec2::Dot(Position() - before, c.along), 0.5f)
        << static_cast<int>(c.gravity) << " from " << before.x << "," << before.y << " to " << Position().x
        << "," << Position().y;
    // Lets the ball slow down with no key held before gravity turns again.
    f.Step(60);
  }
}

}  // namespace
}  // namespace game
