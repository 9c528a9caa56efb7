// The three deaths of a ball: the ball hidden, the death object where it was, the
// analytics event, and the ball back at the start 0.2 s later, reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/analytics.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_system.h"
#include "game/effects/perlin_shake.h"
#include "game/level/death_controller.h"
#include "support/spawn_fixture.h"
#include "support/temp_data_folder.h"

namespace gbtest {
namespace {

using engine::AnalyticsEvent;
using engine::Vec2;
using game::BallController;
using game::DeathController;

class AnalyticsFile {
 public:
  AnalyticsFile() { engine::Analytics::SetFileOutput(true); }
  ~AnalyticsFile() { engine::Analytics::SetFileOutput(false); }
  TempDataFolder folder;
};

// A level opened on its own, its board starting with north gravity, the ball in play at
// the start (2, 1) and moved away from it.
class DeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        f.LoadScene(SceneFixture::Scene("[" + TestBoard("gravityNorth") + ", " + TestStart(2, 1) +
                                        R"(, {"name": "Shaker", "components": [{"type": "PerlinShake"}]}])"),
                    "Level 1"));
    shake = game::PerlinShake::instance.Get();
    ASSERT_NE(shake, nullptr);
    f.Step(1 + kRespawnFrames + 1);  // shown, and its first frame (which finds its body) run
    ball = f.FirstBall();
    ASSERT_TRUE(ball && ball->gameObject().activeSelf());
    death = ball->deathController.Get();
    body = ball->GetComponent<engine::Rigidbody2D>();
    ASSERT_TRUE(death && body);
    ASSERT_EQ(death->ballController.Get(), ball);
    ASSERT_EQ(death->_body.Get(), body);
  }

  // Puts the ball somewhere else, moving, spinning, grown, tinted and under east gravity.
  void Disturb() {
    body->SetPosition(Vec2{-5, 4});
    body->SetRotation(40);
    body->SetVelocity(Vec2{3, -2});
    body->SetAngularVelocity(200);
    ball->RunModifier(game::ballModifier::gravityEast, false);
    ball->transform().SetLocalScale(engine::Vec3{2, 2, 1});
    ball->spriteRenderer->color = engine::Color{1, 0, 0, 1};
    f.Step();
    // A tween still running on the ball (a sticky platform's or a portal's).
    f.engine.tweens()->MoveTo(ball->gameObject(), Vec2{9, 9}, engine::TweenParams{.duration = 10});
  }

  AnalyticsFile analytics;
  SpawnFixture f;
  BallController* ball = nullptr;
  DeathController* death = nullptr;
  engine::Rigidbody2D* body = nullptr;
  game::PerlinShake* shake = nullptr;
};

bool ShakingAsADeathOrSpawnDoes(const game::PerlinShake& s) {
  return s.currentState == game::PerlinShake::State::shakning && s.duration == 0.2f && s.speed == 15 &&
         s.magnitude == 0.15f;
}

TEST_F(DeathTest, EachDeathHidesTheBallLeavesItsObjectReportsAndRespawnsTheBallReset) {
  struct Kind {
    const char* type;
    void (DeathController::*die)();
    const char* deathObject;
  };
  const std::vector<Kind> kinds = {{"explosion", &DeathController::ExplosionDeath, "testExplosion"},
                                   {"border", &DeathController::BorderDeath, "testBorder"},
                                   {"laser", &DeathController::LaserDeath, "testLaser"}};
  engine::LogCapture log;
  std::vector<AnalyticsEvent> expected;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.type);
    Disturb();
    shake->PlayShake(0, 1, 1);  // a shake that is over at once
    ASSERT_EQ(shake->currentState, game::PerlinShake::State::normal);
    const engine::Vec3 where = ball->transform().position();
    log.Clear();
    (death->*k.die)();
    EXPECT_TRUE(ShakingAsADeathOrSpawnDoes(*shake));

    EXPECT_FALSE(ball->gameObject().activeSelf());
    ASSERT_EQ(f.Count(k.deathObject), 1);
    engine::GameObject* left = f.engine.Find(k.deathObject);
    EXPECT_EQ(left->transform().position(), where);
    EXPECT_EQ(left->transform().rotation(), 0);
    EXPECT_EQ(left->transform().parent(), nullptr);
    expected.push_back(AnalyticsEvent{"death", {{"scene", "Level 1"}, {"type", k.type}}});
    EXPECT_EQ(engine::Analytics::ReadFile(), expected);

    // Already reset while hidden: no tweens, still, starting modifier, normal size and colour.
    EXPECT_FALSE(f.engine.tweens()->HasTween(ball->gameObject()));
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(body->rotation(), 0);
    EXPECT_GT(ball->gravityVector.y, 0);
    EXPECT_EQ(ball->gravityVector.x, 0);
    EXPECT_EQ(ball->transform().localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(ball->spriteRenderer->color, engine::Color::White());

    f.Step(kRespawnFrames - 1);
    EXPECT_FALSE(ball->gameObject().activeSelf());
    EXPECT_EQ(log.Count("You died"), 0);
    shake->PlayShake(0, 1, 1);
    f.Step();
    EXPECT_TRUE(ShakingAsADeathOrSpawnDoes(*shake)) << "the spawn shakes again";
    EXPECT_TRUE(ball->gameObject().activeSelf());
    EXPECT_EQ(ball->transform().position().xy(), (Vec2{2, 1}));
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(body->angularVelocity(), 0) << "the spin it died with is gone";
    EXPECT_EQ(log.Count("You died"), 1);
    f.engine.Destroy(left);
  }
}

TEST_F(DeathTest, TheRestartButtonAndABorderStripAreExplosionDeaths) {
  // The restart key of the debug bindings.
  f.engine.input()->Inject(engine::InputEvent::KeyDown(engine::Key::R));
  f.Step();
  f.engine.input()->Inject(engine::InputEvent::KeyUp(engine::Key::R));
  f.Step();
  EXPECT_FALSE(ball->gameObject().activeSelf());
  EXPECT_EQ(f.Count("testExplosion"), 1);
  f.Step(kRespawnFrames);
  ASSERT_TRUE(ball->gameObject().activeSelf());

  // A "Border" strip in the ball's way (north gravity pulls it up into the strip).
  engine::GameObject* strip = f.engine.CreateObject("Strip");
  strip->SetTag("Border");
  strip->transform().SetPosition(Vec2{2, 2.5f});
  strip->AddComponent<engine::BoxCollider2D>()->SetSize(Vec2{4, 0.5f});
  for (int i = 0; i < 120 && ball->gameObject().activeSelf(); ++i) f.Step();
  EXPECT_FALSE(ball->gameObject().activeSelf());
  EXPECT_EQ(f.Count("testExplosion"), 2);
  const std::vector<AnalyticsEvent> events = engine::Analytics::ReadFile();
  ASSERT_EQ(events.size(), 2u);
  for (const AnalyticsEvent& e : events) EXPECT_EQ(e.values[1].second, "explosion");
}

TEST_F(DeathTest, AfterASceneLoadTheEventNamesTheSceneTheBallDiedIn) {
  // The ball and the game manager are carried over into a hub; the death happens there.
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[" + TestBoard() + ", " + TestStart(-3, 0, "Hub Start") + "]"),
                          "GreenOverWorld"));
  f.Step(1 + kRespawnFrames + 1);
  ASSERT_EQ(f.FirstBall(), ball) << "the same ball";
  ASSERT_TRUE(ball->gameObject().activeSelf());
  ASSERT_LT(Vec2::Distance(ball->transform().position().xy(), Vec2{-3, 0}), 0.1f) << "at the hub's start";
  death->BorderDeath();
  const std::vector<AnalyticsEvent> events = engine::Analytics::ReadFile();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (AnalyticsEvent{"death", {{"scene", "GreenOverWorld"}, {"type", "border"}}}));
}

// A ball is inactive from its creation until its first placement 0.2 s later, so it has
// had no frame yet: its death controller must know its body from creation on.
TEST(DeathResetTest, ASceneLoadBeforeTheBallsFirstFrameStillHandsItToTheNewStart) {
  SpawnFixture f;
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[" + TestBoard() + ", " + TestStart(0, 0) + "]"), "Early"));
  f.Step();
  BallController* ball = f.FirstBall();
  ASSERT_NE(ball, nullptr);
  ASSERT_FALSE(ball->gameObject().activeSelf());
  EXPECT_NE(ball->deathController->_body.Get(), nullptr) << "known from creation";
  // The next scene loads before the first placement: the old start point goes with its
  // scene, and the new one must take the ball.
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[" + TestBoard() + ", " + TestStart(5, 3) + "]"), "Next"));
  f.Step(kRespawnFrames + 2);
  ASSERT_EQ(f.FirstBall(), ball);
  EXPECT_TRUE(ball->gameObject().activeSelf());
  EXPECT_EQ(ball->transform().position().x, 5);
  EXPECT_NEAR(ball->transform().position().y, 3, 0.05) << "placed there a frame ago";
}

TEST(DeathResetTest, ADeathBeforeTheBallsFirstFrameHandsItBackAgain) {
  SpawnFixture f;
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[" + TestBoard() + ", " + TestStart(0, 0) + "]"), "Early"));
  f.Step();
  BallController* ball = f.FirstBall();
  ASSERT_NE(ball, nullptr);
  engine::LogCapture log;
  ball->deathController->BorderDeath();
  f.Step(3 * kRespawnFrames);
  EXPECT_EQ(log.Count("You died"), 2) << "the first placement, then the one after the death";
  EXPECT_TRUE(ball->gameObject().activeSelf());
}

}  // namespace
}  // namespace gbtest
