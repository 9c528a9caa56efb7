// The jump buffer: an action pressed in the air is kept for the ball's jumpBufferTime and
// spent when the ball lands within it; a press that spends nothing gets the soft "not
// now" answer. Played on the shipped ball, dropped onto a floor, at 60 frames a second.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "game/ball/ball_controller.h"
#include "game/ball/ball_feedback.h"
#include "game/ball/input_controller.h"
#include "support/ball_fixture.h"
#include "support/shipped_content.h"

namespace game {
namespace {

using gbtest::BoxObject;

struct Drop {
  gbtest::BallFixture f{gbtest::ShippedContent()};
  BallController* ball = nullptr;

  // The shipped ball 2 units above a floor, a jump on the board; `buffer` < 0 keeps the
  // template's jumpBufferTime.
  explicit Drop(float buffer) {
    f.dt = 1.0f / 60;
    EXPECT_TRUE(f.Load(R"({"name": "Board", "components": [{"type": "BoardManager", "startingModifier": )"
                       R"("gravitySouth", "modifierList": ["jump"]}]}, )" +
                           BoxObject("Floor", "Floor", 0, -1, 40, 1) + ", " +
                           R"({"template": "ball", "name": "Ball", "transform": {"position": [0, 2]}})",
                       0));
    ball = f.Ball();
    if (ball && buffer >= 0) ball->jumpBufferTime = buffer;
  }
  int Spent() const { return ball->GetComponent<InputController>()->modifierIndex; }
  std::string Playing() const {
    engine::AudioSource* source = ball->GetComponent<BallFeedback>()->audioSource.Get();
    return source->isPlaying() && source->clip() ? source->clip()->name() : std::string();
  }
};

// The frame whose update first finds the dropped ball on the ground (frames from 1).
int LandingFrame() {
  Drop d(0);
  for (int frame = 1; frame <= 300; ++frame) {
    d.f.Step();
    if (d.ball->isOnGround) return frame;
  }
  return -1;
}

TEST(JumpBufferTest, TheShippedBallKeepsAPressForATenthOfASecond) {
  Drop d(-1);
  ASSERT_TRUE(d.ball);
  EXPECT_FLOAT_EQ(d.ball->jumpBufferTime, 0.1f);
  EXPECT_FLOAT_EQ(BallController().jumpBufferTime, 0) << "without the template a press in the air is lost";
}

TEST(JumpBufferTest, APressJustBeforeLandingJumpsOnLanding) {
  const int landing = LandingFrame();
  ASSERT_GT(landing, 10);
  struct Case {
    float buffer;
    int framesEarly;
    bool jumps;
  };
  const Case cases[] = {
      {0.1f, 1, true},
      {0.1f, 6, true},   // 0.1 s before: just within
      {0.1f, 7, false},  // 0.117 s: the press has run out
      {0, 1, false},     // no buffer: a press in the air is lost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("buffer " + std::to_string(c.buffer) + ", " + std::to_string(c.framesEarly) +
                 " frames early");
    Drop d(c.buffer);
    ASSERT_TRUE(d.ball);
    auto* sprite = d.ball->GetComponent<engine::SpriteRenderer>();
    const engine::Color rest = sprite->color;
    d.f.Step(landing - c.framesEarly - 1);
    d.f.engine.input()->Inject(engine::InputEvent::KeyDown(engine::Key::Space));
    d.f.Step();
    EXPECT_FALSE(d.ball->isOnGround) << "pressed in the air";
    d.f.engine.input()->Inject(engine::InputEvent::KeyUp(engine::Key::Space));
    // Up to the landing: nothing spent yet.
    d.f.Step(c.framesEarly - 1);
    EXPECT_EQ(d.Spent(), 0);
    d.f.Step();  // the landing frame
    EXPECT_TRUE(d.ball->isOnGround);
    EXPECT_EQ(d.Spent(), c.jumps ? 1 : 0);
    if (c.jumps) {
      EXPECT_EQ(d.Playing(), "jump");
      d.f.Step(10);
      EXPECT_GT(d.ball->transform().position().y, -0.2f) << "off the floor again";
    } else {
      EXPECT_EQ(d.Playing(), "not_now") << "the press that did nothing is answered";
      EXPECT_NE(sprite->color, rest) << "with a flash";
      d.f.Step(30);
      EXPECT_EQ(d.Spent(), 0) << "and never spent later";
      EXPECT_EQ(sprite->color, rest);
    }
  }
}

TEST(JumpBufferTest, ADeathForgetsAKeptPress) {
  const int landing = LandingFrame();
  Drop d(0.1f);
  d.f.Step(landing - 4);
  d.f.engine.input()->Inject(engine::InputEvent::KeyDown(engine::Key::Space));
  d.f.Step();
  d.f.engine.input()->Inject(engine::InputEvent::KeyUp(engine::Key::Space));
  d.ball->GetComponent<InputController>()->Reset();  // as a respawn does
  d.f.Step(10);
  EXPECT_TRUE(d.ball->isOnGround);
  EXPECT_EQ(d.Spent(), 0);
}

}  // namespace
}  // namespace game
