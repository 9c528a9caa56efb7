// The camera shake: its frame-by-frame values, the fade-out, the exact return to the
// rest position, interruption, game time, the tuning flag, and the ball's landing shake.
#include "game/effects/perlin_shake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/fx/perlin_noise.h"
#include "support/ball_fixture.h"

namespace gbtest {
namespace {

using game::PerlinShake;
using State = game::PerlinShake::State;

constexpr float kDt = 1 / 60.0f;

struct ShakeScene {
  engine::Engine e;
  engine::GameObject* holder = e.CreateObject("Holder");
  engine::GameObject* cam = e.CreateObject("Camera");
  PerlinShake* shake = nullptr;

  ShakeScene() {
    cam->transform().SetParent(&holder->transform());
    holder->transform().SetPosition(engine::Vec3{10, 10, 0});
    cam->transform().SetLocalPosition(engine::Vec3{1, 2, -10});
    shake = holder->AddComponent<PerlinShake>();
    shake->_transform = engine::Ref<engine::GameObject>(cam);
    e.RunFrames(1, kDt);  // the shake's first step reads the last frame's time
  }
  engine::Vec3 Local() const { return cam->transform().localPosition(); }
};

TEST(PerlinShakeTest, FollowsTheNoiseWithTheDamperThenRestsExactly) {
  ShakeScene s;
  const engine::Vec3 rest = s.Local();
  engine::Random expectRandom = s.e.random();  // the same draw the shake is about to make
  const float randomStart = expectRandom.Range(-1000.0f, 1000.0f);
  const float duration = 0.2f, speed = 15, magnitude = 0.15f;
  s.shake->PlayShake(duration, speed, magnitude);
  EXPECT_EQ(s.shake->currentState, State::shakning);
  EXPECT_EQ(s.shake->duration, duration);

  // Step k (the first runs at once) has seen k frames of time.
  float elapsed = 0;
  int displacedSteps = 0;
  float largestLate = 0;
  while (true) {
    if (elapsed >= duration) break;
    elapsed += kDt;
    const float pc = elapsed / duration;
    const float damper = 1 - std::clamp(2 * pc - 1, 0.0f, 1.0f);
    const float alpha = randomStart + speed * pc;
    const float x = 2 * engine::PerlinNoise(alpha, 0) - 1, y = 2 * engine::PerlinNoise(0, alpha) - 1;
    const engine::Vec3 got = s.Local();
    EXPECT_NEAR(got.x, rest.x + x * magnitude * damper, 1e-5) << "step at " << elapsed;
    EXPECT_NEAR(got.y, rest.y + y * magnitude * damper, 1e-5) << "step at " << elapsed;
    EXPECT_EQ(got.z, rest.z);
    // Never more than the magnitude per axis; in the second half no more than the damper allows.
    EXPECT_LE(std::fabs(got.x - rest.x), magnitude * damper + 1e-5f);
    EXPECT_LE(std::fabs(got.y - rest.y), magnitude * damper + 1e-5f);
    if (got != rest) ++displacedSteps;
    if (pc > 0.9f) largestLate = std::max(largestLate, std::fabs(got.x - rest.x) + std::fabs(got.y - rest.y));
    EXPECT_EQ(s.shake->currentState, State::shakning);
    s.e.RunFrames(1, kDt);
  }
  EXPECT_GE(displacedSteps, 10);
  EXPECT_LT(largestLate, 0.2f * magnitude * 2);  // faded nearly out at the end
  EXPECT_EQ(s.Local(), rest);                    // exactly back
  EXPECT_EQ(s.shake->currentState, State::normal);
  EXPECT_FALSE(s.shake->IsSequenceRunning("Shake"));
  s.e.RunFrames(5, kDt);
  EXPECT_EQ(s.Local(), rest);
  EXPECT_EQ(s.holder->transform().position(), (engine::Vec3{10, 10, 0}));  // only the local position moved
}

TEST(PerlinShakeTest, AnInterruptingShakeRestsWhereTheInterruptedOneHadGot) {
  ShakeScene s;
  const engine::Vec3 original = s.Local();
  s.shake->PlayShake(1, 5, 0.5f);
  s.e.RunFrames(10, kDt);
  const engine::Vec3 reached = s.Local();
  ASSERT_NE(reached, original);
  s.shake->PlayShake(0.2f, 10, 0.1f);
  s.e.RunFrames(8, kDt);
  EXPECT_EQ(s.shake->currentState, State::shakning);
  s.e.RunFrames(10, kDt);  // past the second shake's 0.2 s, well short of the first one's 1 s
  EXPECT_EQ(s.shake->currentState, State::normal);
  EXPECT_EQ(s.Local(), reached);
  s.e.RunFrames(60, kDt);
  EXPECT_EQ(s.Local(), reached);  // the first shake does not come back
}

TEST(PerlinShakeTest, TwoShakesInOneFrameRunOnlyTheSecond) {
  ShakeScene s;
  s.shake->PlayShake(1, 5, 0.5f);
  s.shake->PlayShake(0.1f, 5, 0.05f);
  EXPECT_EQ(s.shake->duration, 0.1f);
  s.e.RunFrames(8, kDt);  // 0.13 s: the second is over, the first would still run
  EXPECT_EQ(s.shake->currentState, State::normal);
  EXPECT_FALSE(s.shake->IsSequenceRunning("Shake"));
}

TEST(PerlinShakeTest, AtTimeScaleZeroTheShakeHoldsItsDisplacement) {
  ShakeScene s;
  const engine::Vec3 rest = s.Local();
  s.shake->PlayShake(0.2f, 15, 0.15f);
  s.e.RunFrames(4, kDt);
  const engine::Vec3 held = s.Local();
  ASSERT_NE(held, rest);
  s.e.time().SetTimeScale(0);
  s.e.RunFrames(30, kDt);
  EXPECT_EQ(s.Local(), held);
  EXPECT_EQ(s.shake->currentState, State::shakning);
  s.e.time().SetTimeScale(1);
  s.e.RunFrames(12, kDt);
  EXPECT_EQ(s.Local(), rest);
  EXPECT_EQ(s.shake->currentState, State::normal);
}

TEST(PerlinShakeTest, CommonShakeTheTestFlagAndTheInstance) {
  ShakeScene s;
  EXPECT_EQ(PerlinShake::instance.Get(), s.shake);
  s.shake->CommonShake();
  EXPECT_EQ(s.shake->duration, 1);
  EXPECT_EQ(s.shake->speed, 50);
  EXPECT_FLOAT_EQ(s.shake->magnitude, 0.07f);
  s.e.RunFrames(70, kDt);
  EXPECT_EQ(s.shake->currentState, State::normal);

  s.shake->duration = 0.3f;
  s.shake->test = true;
  s.e.RunFrames(1, kDt);
  EXPECT_FALSE(s.shake->test);
  EXPECT_EQ(s.shake->currentState, State::shakning);
  EXPECT_EQ(s.shake->duration, 0.3f);

  // The shaker made last is the instance; without a _transform it shakes its own object.
  engine::GameObject* other = s.e.CreateObject("Other");
  auto* second = other->AddComponent<PerlinShake>();
  EXPECT_EQ(PerlinShake::instance.Get(), second);
  second->PlayShake(0.5f, 10, 1);
  s.e.RunFrames(3, kDt);
  EXPECT_NE(other->transform().localPosition(), (engine::Vec3{}));
}

TEST(PerlinShakeTest, ABallLandingShakesTheCamera) {
  BallFixture f;
  const std::string shaker =
      R"({"name": "Shaker", "components": [{"type": "PerlinShake", "_transform": "Shaker/Cam"}],
          "children": [{"name": "Cam"}]})";
  ASSERT_TRUE(f.Load(shaker + ", " + BoardObject("gravitySouth") + ", " +
                         BoxObject("Floor", "Floor", 0, -1.5f, 10, 1) + ", " + BallObject({.y = 0.2f}),
                     1));
  PerlinShake* shake = PerlinShake::instance.Get();
  ASSERT_NE(shake, nullptr);
  game::BallController* ball = f.Ball();
  bool landed = false;
  for (int i = 0; i < 100 && !landed; ++i) {
    f.Step(1);
    landed = ball->isOnGround;
  }
  ASSERT_TRUE(landed);
  EXPECT_EQ(shake->currentState, State::shakning);
  EXPECT_FLOAT_EQ(shake->duration, 0.2f);
  EXPECT_FLOAT_EQ(shake->speed, 10);
  EXPECT_FLOAT_EQ(shake->magnitude, 0.1f);
  f.Step(15);  // 0.3 s
  EXPECT_EQ(shake->currentState, State::normal);
  EXPECT_EQ(f.Find("Shaker/Cam")->transform().localPosition(), (engine::Vec3{}));
}

}  // namespace
}  // namespace gbtest

namespace gbtest {
namespace {

TEST(PerlinShakeTest, AShakenObjectThatGoesAwayIsNotReplacedByTheShakersOwn) {
  ShakeScene s;
  s.shake->PlayShake(1, 10, 1);
  s.e.RunFrames(2, kDt);
  s.e.Destroy(s.cam);
  s.e.RunFrames(5, kDt);
  s.shake->PlayShake(0.5f, 10, 1);
  s.e.RunFrames(5, kDt);
  EXPECT_EQ(s.holder->transform().position(), (engine::Vec3{10, 10, 0}));
}

}  // namespace
}  // namespace gbtest
