// What the player sees and hears of the shipped ball's actions: the jump's sound and dust,
// dust and a drawn-only squash on a hard landing, the grow and shrink sounds, the answer
// to a press with nothing left, and the sound of a pickup adding a card.
#include "game/ball/ball_feedback.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/ball/input_controller.h"
#include "game/core/board_manager.h"
#include "support/ball_fixture.h"
#include "support/shipped_content.h"

namespace game {
namespace {

using gbtest::BoxObject;

// Plays the shipped ball in a small scene and checks the sounds, dust, squash and colour flash
// that its actions produce. Load builds the board, floor and ball and keeps pointers to the parts
// under test, so it must run before anything else in a test. Tests then act through Press, Move or
// RunModifier, step the engine, and read the result with Playing and Count. Many of these effects
// are short-lived, so the number of steps between an action and its check matters.
class BallFeedbackTest : public ::testing::Test {
 protected:
  // The shipped ball on a floor at y -1, with `modifiers` on the board.
  void Load(const std::string& modifiers, float y = 0.3f, const std::string& extra = "") {
    // With this step, 60 steps are one second in the tests below.
    f.dt = 1.0f / 60;
    ASSERT_TRUE(f.Load(R"({"name": "Board", "components": [{"type": "BoardManager", "startingModifier": )"
                       R"("gravitySouth", "modifierList": )" +
                       modifiers + "}]}, " + BoxObject("Floor", "Floor", 0, -1, 400, 1) + ", " +
                       R"({"template": "ball", "name": "Ball", "transform": {"position": [0, )" +
                       std::to_string(y) + "]}}" + extra));
    ball = f.Ball();
    ASSERT_TRUE(ball);
    feedback = ball->GetComponent<BallFeedback>();
    ASSERT_TRUE(feedback);
    source = feedback->audioSource.Get();
    ASSERT_TRUE(source);
    ASSERT_NE(source, ball->audioSource.Get()) << "never cuts the bounce sound";
  }
  // Empty when the source is stopped or has no clip, so comparing with "" checks for silence.
  std::string Playing() const {
    return source->isPlaying() && source->clip() ? source->clip()->name() : std::string();
  }
  // Compares whole names, so "Dust" does not count "Jump Dust". Destroyed objects can still be in
  // the engine's list and are skipped.
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& o : f.engine.objects())
      if (!o->destroyed() && o->name() == name) ++n;
    return n;
  }
  // Takes two steps, one for the press and one for the release, so that the next call is a new key
  // press.
  void Press(engine::Key key) {
    f.engine.input()->Inject(engine::InputEvent::KeyDown(key));
    f.Step();
    f.engine.input()->Inject(engine::InputEvent::KeyUp(key));
    f.Step();
  }

  gbtest::BallFixture f{gbtest::ShippedContent()};
  BallController* ball = nullptr;
  BallFeedback* feedback = nullptr;
  engine::AudioSource* source = nullptr;
};

TEST_F(BallFeedbackTest, AJumpSoundsAndRaisesDustThatGoesAway) {
  Load(R"(["jump"])");
  // Gives the ball time to drop onto the floor, since only a grounded ball jumps.
  f.Step(60);
  ASSERT_TRUE(ball->isOnGround);
  EXPECT_EQ(Count("Jump Dust"), 0);
  Press(engine::Key::Space);
  EXPECT_EQ(Playing(), "jump");
  ASSERT_EQ(Count("Jump Dust"), 1);
  f.Step(60);
  EXPECT_EQ(Count("Jump Dust"), 0) << "the puff removes itself";
}

TEST_F(BallFeedbackTest, AHardLandingRaisesDustAndSquashesOnlyWhatIsDrawn) {
  Load("[]", 6);  // dropped from six metres
  engine::RenderSystem* render = f.engine.render();
  ASSERT_TRUE(render);
  float deepest = 0;
  bool dust = false;
  for (int i = 0; i < 90; ++i) {
    f.Step();
    // The squash comes and goes within the loop, so its peak is recorded step by step.
    deepest = std::max(deepest, feedback->squash());
    dust = dust || Count("Dust") > 0;
    if (feedback->squash() > 0) {
      EXPECT_TRUE(render->DrawDeformFor(ball->gameObject()));
      // Ground rays scale with the transform, so a squash written there would change play as well
      // as looks.
      EXPECT_EQ(ball->transform().localScale(), (engine::Vec3{1, 1, 1})) << "the transform stays round";
    }
  }
  EXPECT_TRUE(dust);
  EXPECT_GT(deepest, 0.05f);
  EXPECT_LE(deepest, feedback->maxSquash);
  EXPECT_EQ(feedback->squash(), 0) << "round again";
  EXPECT_FALSE(render->DrawDeformFor(ball->gameObject()));
  EXPECT_EQ(Count("Dust"), 0);

  // Rolling along the floor raises nothing.
  for (int i = 0; i < 60; ++i) {
    ball->Move({1, 0});
    f.Step();
    // Checked on every step, because a short puff could be gone by the end of the loop.
    EXPECT_EQ(Count("Dust"), 0);
    EXPECT_EQ(feedback->squash(), 0);
  }
}

TEST_F(BallFeedbackTest, SpentSizeStepsRiseAndFallButAResetIsSilent) {
  Load(R"(["sizeUp", "sizeDown"])");
  f.Step(60);
  Press(engine::Key::Space);
  EXPECT_EQ(Playing(), "grow");
  f.Step(70);
  Press(engine::Key::Space);
  EXPECT_EQ(Playing(), "shrink");
  // Lets the shrink sound finish, so that the silence checked below belongs to the reset.
  f.Step(70);
  ball->RunModifier(ballModifier::sizeUp, false);  // as a starting modifier would be
  EXPECT_EQ(Playing(), "");
}

TEST_F(BallFeedbackTest, APressWithNothingLeftBuzzesAndFlashesTheBall) {
  Load(R"(["none"])");
  f.Step(60);
  auto* sprite = ball->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(sprite);
  // Taken before any press, as the colour the flash must return to.
  const engine::Color rest = sprite->color;
  Press(engine::Key::Space);  // spends the one card: no answer
  EXPECT_EQ(Playing(), "");
  EXPECT_EQ(sprite->color, rest);
  Press(engine::Key::Space);  // nothing left
  EXPECT_EQ(Playing(), "empty");
  EXPECT_NE(sprite->color, rest);
  // The first press moved the index from 0 to 1, and the empty press left it there.
  EXPECT_EQ(ball->GetComponent<InputController>()->modifierIndex, 1) << "nothing is spent";
  f.Step(30);
  EXPECT_EQ(sprite->color, rest) << "the flash fades back";
}

TEST_F(BallFeedbackTest, APickupAddingACardSounds) {
  // The extra text starts with a comma because Load appends it straight after the ball's object.
  Load("[]", 0.3f,
       R"(, {"name": "Pickup", "transform": {"position": [1.5, -0.1]}, "components": [
             {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": true},
             {"type": "ModifierController", "modifier": "jump"}]})");
  f.Step(30);
  // Stops on the step that adds the card, while its sound is still playing; the limit of 40 steps
  // ends the loop if the pickup is never reached.
  for (int i = 0; i < 40 && BoardManager::instance->modifierList.empty(); ++i) {
    ball->Move({1, 0});
    f.Step();
  }
  ASSERT_EQ(BoardManager::instance->modifierList.size(), 1u);
  EXPECT_EQ(Playing(), "card");
}

}  // namespace
}  // namespace game
