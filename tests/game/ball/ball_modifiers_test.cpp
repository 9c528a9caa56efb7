// Modifiers run by the ball: size steps and their animation, gravity modifiers with and
// without the gravity-change sound.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio_clips.h"
#include "game/core/game_manager.h"
#include "game/progress/sfx_manager.h"
#include "support/ball_fixture.h"

namespace gbtest {
namespace {

using engine::Vec2;
using engine::Vec3;
using game::BallController;
using game::ballModifier;

// The distance is left squared, so limits are squared too: 1e-10 means within 1e-5 of the target.
float SqrDistance(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// A ball floating without gravity, so that only its size changes.
class BallSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.Load(BallObject()));
    ball = f.Ball();
    ASSERT_TRUE(ball);
  }
  Vec3 Scale() const { return ball->transform().localScale(); }
  BallFixture f;
  BallController* ball = nullptr;
};

// Each step multiplies the distance left by a factor that drops by 0.02 a step: 0.98, 0.96 and so
// on, down to 0 at the 50th. Starting 1 away from the target, about 0.305 is left after 10 steps,
// a scale near 1.695, inside the loose bounds checked there.
TEST_F(BallSizeTest, GrowingTakesFiftyStepsAndSlowsDown) {
  ball->ghostJumpTimer = 0;
  ball->RunModifier(ballModifier::sizeUp, true);
  EXPECT_EQ(ball->scaleTarget, (Vec3{2, 2, 2}));
  EXPECT_FLOAT_EQ(ball->sizeTimer, 1);
  EXPECT_FLOAT_EQ(ball->ghostJumpTimer, ball->ghostJumpTime) << "a size step ends the grace period";
  EXPECT_EQ(Scale(), Vec3::One()) << "nothing changes before the physics step";

  f.Step(1);
  EXPECT_NEAR(Scale().x, 1.02f, 1e-5);
  EXPECT_NEAR(Scale().z, 1.02f, 1e-5);
  f.Step(1);
  EXPECT_NEAR(Scale().x, 2 + (1.02f - 2) * 0.96f, 1e-5);
  f.Step(8);
  EXPECT_GT(Scale().x, 1.5f);
  EXPECT_LT(Scale().x, 1.99f) << "10 steps: on the way";
  f.Step(40);
  EXPECT_LT(SqrDistance(Scale(), ball->scaleTarget), 1e-10f) << "there by the 50th step";
  const float timer = ball->sizeTimer;
  f.Step(10);
  EXPECT_FLOAT_EQ(ball->sizeTimer, timer) << "at rest the timer stands still";
  EXPECT_LT(SqrDistance(Scale(), ball->scaleTarget), 1e-10f);
}

TEST_F(BallSizeTest, StepsCompoundFromTheTargetAndRestartTheTimer) {
  // No step runs between these three calls, so the scale stays 1 while the target goes to 2, 4 and
  // back to 2: the calls multiply or divide the target itself.
  ball->ScaleUp();
  ball->ScaleUp();
  EXPECT_EQ(ball->scaleTarget, (Vec3{4, 4, 4}));
  ball->ScaleDown();
  EXPECT_EQ(ball->scaleTarget, (Vec3{2, 2, 2}));

  // Brings the target back in line with the scale, which is still 1, so the next growth runs from
  // 1 to 2.
  ball->scaleTarget = Vec3::One();
  ball->ScaleUp();
  f.Step(10);
  const float midway = Scale().x;
  ASSERT_GT(midway, 1.5f);
  // The scale is now about 1.695. Halving the target of 2 gives 1, while halving the current scale
  // would give about 0.85.
  ball->RunModifier(ballModifier::sizeDown, false);
  EXPECT_EQ(ball->scaleTarget, Vec3::One()) << "from the previous target, not the current scale";
  EXPECT_FLOAT_EQ(ball->sizeTimer, 1);
  f.Step(1);
  // The restarted timer begins again at the factor 0.98, so a distance of about 0.695 shrinks to
  // 0.681. A timer that ran on would use 0.78 here.
  EXPECT_NEAR(Scale().x, 1 + (midway - 1) * 0.98f, 1e-5) << "heads back from where it is";
  f.Step(49);
  EXPECT_LT(SqrDistance(Scale(), Vec3::One()), 1e-10f);

  ball->sizeScale = 3;
  ball->ScaleUp();
  ball->ScaleDown();
  EXPECT_EQ(ball->scaleTarget, Vec3::One());
}

TEST_F(BallSizeTest, NormalSizeSetsScaleOneAtOnceAndKeepsTheTarget) {
  ball->ScaleUp();
  f.Step(5);
  ball->ghostJumpTimer = 0;
  // Five steps leave the scale near 1.268, so the change to 1 shows. No step follows, so the
  // checks see only what the call itself did.
  ball->NormalSize();
  EXPECT_EQ(Scale(), Vec3::One());
  EXPECT_EQ(ball->scaleTarget, (Vec3{2, 2, 2}));
  EXPECT_FLOAT_EQ(ball->ghostJumpTimer, ball->ghostJumpTime);
}

// A game manager with an audio source, and its gravity-change sound player.
const std::string kGame =
    R"({"name": "Game", "components": [{"type": "AudioSource"}, {"type": "GameManager", "sfxManager": "Sounds"}]},
       {"name": "Sounds", "components": [{"type": "AudioSource"},
          {"type": "SFXManager", "audioSource": "Sounds",
           "gravityChangeSFX": ["gravity_change_1", "gravity_change_2", "gravity_change_3"]}]})";

// Two audio sources let the tests tell the effects apart: pitchSource, on the game manager's
// object, takes the new pitch, while sound, used by the SFX manager, plays the gravity clips. The
// board starts the ball with west gravity.
class BallGravityModifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.Load(kGame + ", " + BoardObject("gravityWest") + ", " + BallObject()));
    ball = f.Ball();
    ASSERT_TRUE(ball);
    ASSERT_TRUE(game::GameManager::instance);
    pitchSource = game::GameManager::instance->audioSource.Get();
    sfx = f.Find("Sounds")->GetComponent<game::SFXManager>();
    ASSERT_TRUE(pitchSource && sfx && sfx->audioSource);
    sound = sfx->audioSource.Get();
  }
  BallFixture f;
  BallController* ball = nullptr;
  engine::AudioSource* pitchSource = nullptr;
  game::SFXManager* sfx = nullptr;
  engine::AudioSource* sound = nullptr;
};

TEST_F(BallGravityModifierTest, WithoutSoundOnlyThePitchChanges) {
  EXPECT_EQ(ball->gravityVector, (Vec2{-9.81f, 0})) << "the starting modifier at creation";
  EXPECT_FLOAT_EQ(pitchSource->pitch(), 1);
  EXPECT_FALSE(sound->isPlaying());

  ball->ghostJumpTimer = 0;
  ball->RunModifier(ballModifier::gravityNorth, false);
  EXPECT_EQ(ball->gravityVector, (Vec2{0, 9.81f}));
  EXPECT_FLOAT_EQ(ball->ghostJumpTimer, ball->ghostJumpTime);
  // The range includes 1, the pitch before the call, so only the inequality below shows that it
  // changed.
  EXPECT_GE(pitchSource->pitch(), 0.9f);
  EXPECT_LE(pitchSource->pitch(), 1.1f);
  EXPECT_NE(pitchSource->pitch(), 1);
  EXPECT_FALSE(sound->isPlaying()) << "no gravity sound";
  EXPECT_FALSE(pitchSource->isPlaying()) << "the pitch only";

  // The reset runs the level's starting modifier the same way.
  const float before = pitchSource->pitch();
  ball->Reset();
  EXPECT_EQ(ball->gravityVector, (Vec2{-9.81f, 0}));
  EXPECT_NE(pitchSource->pitch(), before) << "a new pitch each time";
  EXPECT_FALSE(sound->isPlaying());
}

TEST_F(BallGravityModifierTest, WithSoundAGravityChangePlaysUnlessOneIsStillPlaying) {
  ball->RunModifier(ballModifier::gravityWest, true);
  EXPECT_EQ(ball->gravityVector, (Vec2{-9.81f, 0})) << "the same gravity again";
  ASSERT_TRUE(sound->isPlaying()) << "the sound plays all the same";
  const std::set<std::string> variants = {"gravity_change_1", "gravity_change_2", "gravity_change_3"};
  EXPECT_TRUE(variants.count(sound->clip()->name()));

  f.Step(3);
  // The playhead must have left 0, or a restart could not be told from a skipped sound. Only the
  // sound is skipped: gravity still turns east.
  const double playhead = sound->time();
  ASSERT_GT(playhead, 0);
  ball->RunModifier(ballModifier::gravityEast, true);
  EXPECT_EQ(ball->gravityVector, (Vec2{9.81f, 0}));
  EXPECT_GE(sound->time(), playhead) << "skipped, not restarted";

  while (sound->isPlaying()) f.Step(1);
  ball->RunModifier(ballModifier::gravitySouth, true);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_EQ(sound->time(), 0);
}

TEST_F(BallGravityModifierTest, NoneAndUnnamedValuesDoNothing) {
  // North differs from the board's west, so running the starting modifier by mistake would show in
  // the vector.
  ball->NorthGravity();
  ball->ghostJumpTimer = 0.3f;
  const float pitch = pitchSource->pitch();
  for (ballModifier m : {ballModifier::none, static_cast<ballModifier>(7), static_cast<ballModifier>(40)}) {
    ball->RunModifier(m, true);
    EXPECT_EQ(ball->gravityVector, (Vec2{0, 9.81f}));
    EXPECT_EQ(ball->scaleTarget, Vec3::One());
    EXPECT_FLOAT_EQ(ball->ghostJumpTimer, 0.3f);
    EXPECT_FLOAT_EQ(pitchSource->pitch(), pitch);
    EXPECT_FALSE(sound->isPlaying());
  }
}

TEST_F(BallGravityModifierTest, AJumpModifierJumpsWithoutASound) {
  engine::Rigidbody2D* body = f.Body();
  // The scene has no floor, so ground contact is set by hand. With the body at rest, its speed
  // along positive x after one step comes from the jump, less the pull of west gravity.
  ball->isOnGround = true;
  ball->currentMaxVelocity = 100;
  body->SetVelocity({0, 0});
  ball->RunModifier(ballModifier::jump, true);
  f.Step(1);
  EXPECT_GT(body->velocity().x, 20) << "away from west gravity";
  EXPECT_FALSE(sound->isPlaying());
}

TEST(SFXManagerTest, PicksEveryVariantAndPlaysNothingWithoutAny) {
  BallFixture f;
  ASSERT_TRUE(f.Load(kGame));
  auto* sfx = f.Find("Sounds")->GetComponent<game::SFXManager>();
  ASSERT_TRUE(sfx);
  std::set<std::string> heard;
  for (int i = 0; i < 60; ++i) {
    sfx->PlayChangeInGravitySFX();
    ASSERT_TRUE(sfx->audioSource->isPlaying());
    heard.insert(sfx->audioSource->clip()->name());
    // A request made during a sound is skipped, so without this stop the later rounds would not
    // pick a new clip. If the three are equally likely, 60 rounds miss one with a chance below one
    // in a billion.
    sfx->audioSource->Stop();
  }
  EXPECT_EQ(heard.size(), 3u);

  sfx->gravityChangeSFX.clear();
  // Removes the clip left by the loop, so the source has nothing old to play when the list is
  // empty.
  sfx->audioSource->SetClip(nullptr);
  sfx->PlayChangeInGravitySFX();
  EXPECT_FALSE(sfx->audioSource->isPlaying());
}

TEST(SFXManagerTest, TheGravityChangeClipsAreMadeInCode) {
  WithBallComponents();
  for (const char* name : game::SFXManager::GravityChangeClipNames()) {
    SCOPED_TRACE(name);
    auto clip = engine::AudioClips::Get(name);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->length(), 0.2);
    EXPECT_LT(clip->length(), 0.5);
  }
}

}  // namespace
}  // namespace gbtest
