// Tweens through the frame loop: durations and speeds, delays, curves, loops, game time,
// names and stopping, completion callbacks, and targets that go away.
#include "engine/tween/tween_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/component_registry.h"
#include "support/scene_fixture.h"

namespace {

using engine::EaseType;
using engine::LoopType;
using engine::TweenParams;
using engine::Vec2;

// Ten frames make one second, so frame counts below read as tenths of a second.
constexpr float kDt = 0.1f;

struct TweenTest : ::testing::Test {
  engine::Engine e;
  // Members are initialised in the order they are declared. The engine must stay first, because
  // this line and the next one use it.
  engine::GameObject* o = e.CreateObject("Mover");
  engine::TweenSystem& tweens = *e.tweens();

  void Frames(int n) { e.RunFrames(n, kDt); }
  float X() const { return o->transform().position().x; }
  // With a linear curve the progress equals the elapsed share of the duration, so expected
  // positions can be worked out by hand.
  static TweenParams Linear(float duration) {
    TweenParams p;
    p.duration = duration;
    p.ease = EaseType::linear;
    return p;
  }
};

// Counts its completions; a callback owner the tests can destroy.
class Counter : public engine::Component {
 public:
  void Done() { ++calls; }
  int calls = 0;
};

TEST_F(TweenTest, MoveByDurationReachesTargetExactlyAndEnds) {
  o->transform().SetPosition(engine::Vec3{0, 0, 3});
  // Half way through, x is 10 * 0.5 = 5 and y is -4 * 0.5 = -2.
  tweens.MoveTo(*o, Vec2{10, -4}, Linear(1));
  Frames(5);
  EXPECT_NEAR(X(), 5, 1e-3);
  EXPECT_NEAR(o->transform().position().y, -2, 1e-3);
  Frames(5);
  // Compared exactly, not nearly: the last step has to set the target itself and leave no rounding
  // from the steps before.
  EXPECT_EQ(o->transform().position(), (engine::Vec3{10, -4, 3}));  // z untouched
  EXPECT_FALSE(tweens.HasTween(*o));
}

TEST_F(TweenTest, SpeedSetsTheDurationForMovesAndTurns) {
  TweenParams p = Linear(100);  // ignored: speed wins
  p.speed = 5;
  tweens.MoveTo(*o, Vec2{0, 10}, p);  // 10 units at 5 per second: 2 s
  engine::GameObject* spinner = e.CreateObject("Spinner");
  spinner->transform().SetLocalRotation(30);
  p.speed = 45;
  // The angle is relative to the start of 30, so the turn passes 30 - 45 = -15 half way and ends
  // at 30 - 90 = -60.
  tweens.RotateAdd(*spinner, -90, p);  // 90 degrees at 45 per second: 2 s
  Frames(10);
  EXPECT_NEAR(o->transform().position().y, 5, 1e-3);
  EXPECT_NEAR(spinner->transform().localRotation(), -15, 1e-3);
  Frames(10);
  EXPECT_FLOAT_EQ(o->transform().position().y, 10);
  EXPECT_FLOAT_EQ(spinner->transform().localRotation(), -60);
  EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
  TweenParams p = Linear(1);
  p.delay = 0.5f;
  tweens.MoveTo(*o, Vec2{10, 0}, p);
  // 0.4 s of the 0.5 s delay have passed, so nothing has moved yet.
  Frames(4);
  EXPECT_EQ(X(), 0);
  EXPECT_TRUE(tweens.HasTween(*o));        // a waiting tween counts as on the object
  o->transform().SetPosition(Vec2{2, 0});  // moved during the delay: the tween starts here
  Frames(6);                               // 0.5 s into the move (0.1 s of delay left, then 0.5 s)
  // The start is 2 and not 0, so half way is 2 + 8 * 0.5 = 6. A start read when MoveTo was called
  // would give 5.
  EXPECT_NEAR(X(), 6, 1e-3);
  Frames(5);
  EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(TweenTest, DefaultCurveIsEaseOutExpo) {
  TweenParams p;
  EXPECT_EQ(p.ease, EaseType::easeOutExpo);
  p.duration = 1;
  tweens.MoveTo(*o, Vec2{1, 0}, p);
  Frames(5);
  // The curve is 1 - 2^(-10t), which at t = 0.5 gives 1 - 1/32 = 0.96875.
  EXPECT_NEAR(X(), 1 - std::pow(2.0f, -5.0f), 1e-3);
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndHasItsMidValue) {
  // The cast needs the enum values to run from 0 to kEaseTypeCount - 1 without gaps.
  for (int i = 0; i < engine::kEaseTypeCount; ++i) {
    auto type = static_cast<EaseType>(i);
    SCOPED_TRACE(std::string(engine::EaseName(type)));
    // Both ends are compared exactly. The plain exponential formula misses them by 2^-10, so those
    // curves need their ends handled apart.
    EXPECT_EQ(engine::Ease(type, 0), 0);
    EXPECT_EQ(engine::Ease(type, 1), 1);
    EXPECT_EQ(engine::Ease(type, -3), 0);  // clamped
    EXPECT_EQ(engine::Ease(type, 7), 1);
    EaseType parsed;
    // A curve's name must parse back to the same curve, since scene files can name curves.
    ASSERT_TRUE(engine::ParseEase(engine::EaseName(type), parsed));
    EXPECT_EQ(parsed, type);
    // These curves are made of two mirrored halves that meet in the middle.
    if (engine::EaseName(type).starts_with("easeInOut")) {
      EXPECT_NEAR(engine::Ease(type, 0.5f), 0.5f, 1e-5);
    }
  }
  struct Mid {
    EaseType type;
    float t, value;
  };
  // Values from the usual formulas. For the bounce, 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625,
  // and easeInBounce is its mirror image, one minus that.
  const Mid mids[] = {
      {EaseType::linear, 0.3f, 0.3f},
      {EaseType::easeInQuad, 0.5f, 0.25f},
      {EaseType::easeOutQuad, 0.5f, 0.75f},
      {EaseType::easeInCubic, 0.5f, 0.125f},
      {EaseType::easeOutQuint, 0.5f, 1 - 1 / 32.0f},
      {EaseType::easeInSine, 0.5f, 1 - std::sqrt(0.5f)},
      {EaseType::easeOutExpo, 0.5f, 1 - 1 / 32.0f},
      {EaseType::easeInExpo, 0.5f, 1 / 32.0f},
      {EaseType::easeOutCirc, 0.5f, std::sqrt(0.75f)},
      {EaseType::easeOutBounce, 0.5f, 0.765625f},
      {EaseType::easeInBounce, 0.5f, 1 - 0.765625f},
      {EaseType::easeInOutQuad, 0.25f, 0.125f},
  };
  for (const Mid& m : mids) EXPECT_NEAR(engine::Ease(m.type, m.t), m.value, 1e-5) << engine::EaseName(m.type);
  // Back and elastic overshoot on the way.
  EXPECT_LT(engine::Ease(EaseType::easeInBack, 0.2f), 0);
  EXPECT_GT(engine::Ease(EaseType::easeOutBack, 0.8f), 1);
  EXPECT_GT(engine::Ease(EaseType::easeOutElastic, 0.1f), 1);
  EaseType unused;
  EXPECT_FALSE(engine::ParseEase("EaseOutExpo", unused));  // names are exact
}

TEST_F(TweenTest, LoopRestartsAndPingPongComesBackWithoutEverCompleting) {
  Counter* counter = o->AddComponent<Counter>();
  engine::GameObject* pinger = e.CreateObject("Pinger");
  TweenParams loop = Linear(1);
  loop.loop = LoopType::loop;
  loop.OnComplete(counter, &Counter::Done);
  tweens.MoveTo(*o, Vec2{10, 0}, loop);
  TweenParams ping = Linear(1);
  ping.loop = LoopType::pingPong;
  ping.OnComplete(counter, &Counter::Done);
  tweens.MoveTo(*pinger, Vec2{10, 0}, ping);

  // The frames are steps from one checkpoint to the next, not totals: 3, 12, 22 and 27 in sum. At
  // t = 1.2 the loop is 0.2 into its second run, at 2, while the ping-pong is 0.2 into its way
  // back, at 10 - 2 = 8.
  const struct {
    int frames;
    float loopX, pingX;
  } checkpoints[] = {{3, 3, 3}, {9, 2, 8}, {10, 2, 2}, {5, 7, 7}};  // t = 0.3, 1.2, 2.2, 2.7
  for (const auto& c : checkpoints) {
    Frames(c.frames);
    EXPECT_NEAR(X(), c.loopX, 1e-3);
    EXPECT_NEAR(pinger->transform().position().x, c.pingX, 1e-3);
  }
  // Both tweens share this counter, and passing the end of a cycle does not count as completing.
  EXPECT_EQ(counter->calls, 0);
  EXPECT_EQ(tweens.CountOn(*o), 1);
  EXPECT_EQ(tweens.CountOn(*pinger), 1);
}

TEST_F(TweenTest, LongFrameOverManyCyclesLandsOnTheRightPhase) {
  TweenParams ping = Linear(0.25f);
  ping.loop = LoopType::pingPong;
  tweens.MoveTo(*o, Vec2{10, 0}, ping);
  e.Frame(1.1f);  // four whole legs (forward, back, forward, back), then 0.1 s forward
  // The rest is 0.1 / 0.25 = 0.4 of a leg, so x is 4. Miscounting the legs by one would give 6,
  // the same point on the way back.
  EXPECT_NEAR(X(), 4, 1e-3);
}

TEST_F(TweenTest, StandsStillAtTimeScaleZero) {
  tweens.MoveTo(*o, Vec2{10, 0}, Linear(1));
  Frames(3);
  const float held = X();
  e.time().SetTimeScale(0);
  Frames(20);
  // Exact on purpose: a frame at time scale zero must not change the position at all.
  EXPECT_EQ(X(), held);
  e.time().SetTimeScale(1);
  Frames(2);
  // Only the 3 frames before and the 2 after count, so the 20 in between are not caught up.
  EXPECT_NEAR(X(), 5, 1e-3);
}

TEST_F(TweenTest, InactiveObjectStandsStill) {
  tweens.MoveTo(*o, Vec2{10, 0}, Linear(1));
  Frames(2);
  o->SetActive(false);
  Frames(5);
  // Two frames ran before the object went inactive, and the five that followed add nothing.
  EXPECT_NEAR(X(), 2, 1e-3);
  o->SetActive(true);
  Frames(1);
  // The tween goes on from where it stood, one tenth further, without making up for the inactive
  // time.
  EXPECT_NEAR(X(), 3, 1e-3);
}

TEST_F(TweenTest, NamesAndStopping) {
  engine::GameObject* other = e.CreateObject("Other");
  TweenParams move = Linear(1);
  move.name = "movement";
  TweenParams turn = Linear(1);
  turn.name = "rotation";
  tweens.MoveTo(*o, Vec2{10, 0}, move);
  tweens.RotateAdd(*o, 90, turn);
  tweens.MoveTo(*o, Vec2{-10, 0}, move);  // a second "movement"
  tweens.MoveTo(*other, Vec2{10, 0}, move);
  // Names are listed in the order the tweens were started, and the same name may appear twice.
  EXPECT_EQ(tweens.NamesOn(*o), (std::vector<std::string>{"movement", "rotation", "movement"}));
  std::vector<engine::TweenInfo> infos = tweens.TweensOn(*o);
  ASSERT_EQ(infos.size(), 3u);
  EXPECT_EQ(infos[1].kind, engine::TweenKind::rotate);

  Frames(2);
  EXPECT_TRUE(tweens.StopByName(*o, "movement"));  // the first one only
  // What is left shows that the earliest match went and the order of the others stayed.
  EXPECT_EQ(tweens.NamesOn(*o), (std::vector<std::string>{"rotation", "movement"}));
  EXPECT_FALSE(tweens.StopByName(*o, "nothing"));

  // The result is the number stopped: the turn and the second "movement".
  EXPECT_EQ(tweens.StopAll(*o), 2);
  const engine::Vec3 left = o->transform().position();
  const float turned = o->transform().localRotation();
  Frames(5);
  EXPECT_EQ(o->transform().position(), left);  // stopped tweens leave the object where it is
  EXPECT_EQ(o->transform().localRotation(), turned);
  EXPECT_FALSE(tweens.HasTween(*o));
  EXPECT_EQ(tweens.CountOn(*other), 1);  // another object's tweens are untouched
}

TEST_F(TweenTest, CallbackRunsOnceAndOnlyWhileItsComponentExists) {
  Counter* counter = o->AddComponent<Counter>();
  TweenParams p = Linear(0.3f);
  p.OnComplete(counter, &Counter::Done);
  tweens.MoveTo(*o, Vec2{1, 0}, p);
  Frames(10);
  // The tween ends after three frames, and the seven after that must not call again.
  EXPECT_EQ(counter->calls, 1);

  // Stopped: no call.
  engine::TweenId id = tweens.MoveTo(*o, Vec2{2, 0}, p);
  Frames(1);
  // Stopped by id after one of its three frames, so the end is never reached.
  tweens.Stop(id);
  Frames(10);
  EXPECT_EQ(counter->calls, 1);

  // The callback's component is destroyed before the end: the tween still runs, no call.
  engine::GameObject* listener = e.CreateObject("Listener");
  Counter* gone = listener->AddComponent<Counter>();
  TweenParams q = Linear(0.3f);
  q.OnComplete(gone, [gone] { ++gone->calls; });  // would touch freed memory if called
  tweens.MoveTo(*o, Vec2{5, 0}, q);
  // The tween is on o and its callback owner on Listener, so this removes the owner but not the
  // target. The counter must not be read afterwards, which is why only the position is checked.
  e.Destroy(listener);
  Frames(10);
  EXPECT_FLOAT_EQ(X(), 5);
}

TEST_F(TweenTest, CallbackMayReplaceItsOwnTween) {
  // A completion that starts the way back under the same name, as a gliding platform does.
  Counter* counter = o->AddComponent<Counter>();
  TweenParams out = Linear(0.2f);
  out.name = "movement";
  // This runs while the tweens are being updated, so stopping and starting tweens has to work from
  // inside a callback.
  out.OnComplete(counter, [this, counter] {
    ++counter->calls;
    tweens.StopByName(*o, "movement");  // harmless: the finished one is already gone
    TweenParams back = Linear(0.2f);
    back.name = "movement";
    tweens.MoveTo(*o, Vec2{0, 0}, back);
  });
  tweens.MoveTo(*o, Vec2{4, 0}, out);
  // Two frames finish the way out, and the callback starts the way back within the second of them.
  // Had the new tween already advanced in that frame, x would be 2 here.
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 4);  // the new tween waits for the next frame
  EXPECT_EQ(tweens.NamesOn(*o), (std::vector<std::string>{"movement"}));
  Frames(1);
  EXPECT_NEAR(X(), 2, 1e-3);
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 0);
  // The way back carries no callback of its own, so the count stays at one.
  EXPECT_EQ(counter->calls, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
  // The counter sits on an object of its own, so it outlives the target and can still be read at
  // the end.
  Counter* counter = e.CreateObject("Listener")->AddComponent<Counter>();
  TweenParams p = Linear(1);
  p.OnComplete(counter, &Counter::Done);
  tweens.MoveTo(*o, Vec2{10, 0}, p);
  tweens.RotateAdd(*o, 90, p);
  Frames(2);
  e.Destroy(o);
  // Well past the one second both tweens would have needed, so a late completion would show up in
  // the count.
  Frames(20);
  EXPECT_EQ(tweens.RunningCount(), 0u);
  EXPECT_EQ(counter->calls, 0);
}

TEST_F(TweenTest, ZeroDurationJumpsAndCompletes) {
  Counter* counter = o->AddComponent<Counter>();
  TweenParams p = Linear(0);
  p.loop = LoopType::loop;  // would never end if a zero-length cycle were repeated
  p.OnComplete(counter, &Counter::Done);
  tweens.MoveTo(*o, Vec2{3, 0}, p);
  TweenParams still;
  // The duration is distance divided by speed: 0 / 2 = 0 s, which leads to the same immediate end
  // as a duration of zero.
  still.speed = 2;
  tweens.MoveTo(*e.CreateObject("AtTarget"), Vec2{0, 0}, still);  // zero distance by speed
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 3);
  EXPECT_EQ(counter->calls, 1);
  // Covers both tweens: the looping one and the one that was already at its target are gone after
  // a single frame.
  EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, KinematicBodyFollowsTheTween) {
  auto* rb = o->AddComponent<engine::Rigidbody2D>();
  rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
  o->AddComponent<engine::BoxCollider2D>();
  tweens.MoveTo(*o, Vec2{4, 2}, Linear(0.5f));
  // The tween needs 5 frames. The other 3 leave time for the body and the transform to agree on
  // the final place.
  Frames(8);
  EXPECT_NEAR(rb->position().x, 4, 1e-4);
  EXPECT_NEAR(rb->position().y, 2, 1e-4);
  EXPECT_NEAR(X(), 4, 1e-4);
}

// Easing and loop modes written in a scene file.
class EaseHolder : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<EaseHolder>& f) {
    // Both enums go through a plain Field with no name table given here, unlike the probe's mode,
    // so the names come from the engine's own support for these types.
    f.Field("easeType", &EaseHolder::easeType).Field("loopType", &EaseHolder::loopType);
  }
  EaseType easeType = EaseType::linear;
  LoopType loopType = LoopType::none;
};

TEST(TweenFields, CurvesAndLoopModesReadFromSceneFilesByNameOrNumber) {
  // The scene uses the registered name and not the class name, and the registration has to come
  // before the scene is loaded.
  engine::ComponentRegistry::Get().Register<EaseHolder>("TestEaseHolder");
  gbtest::SceneFixture f;
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
    {"name": "A", "components": [{"type": "TestEaseHolder", "easeType": "easeInOutBack", "loopType": "pingPong"}]},
    {"name": "B", "components": [{"type": "TestEaseHolder", "easeType": 17, "loopType": 1}]}])")));
  auto* a = f.Find("A")->GetComponent<EaseHolder>();
  auto* b = f.Find("B")->GetComponent<EaseHolder>();
  EXPECT_EQ(a->easeType, EaseType::easeInOutBack);
  EXPECT_EQ(a->loopType, LoopType::pingPong);
  // The scene wrote 17 here and 1 for the loop type. These numbers are the enum values, so
  // reordering either enum would change what such scene files mean.
  EXPECT_EQ(b->easeType, EaseType::easeOutExpo);
  EXPECT_EQ(b->loopType, LoopType::loop);
  // A curve name that does not exist fails the load instead of falling back to the default.
  EXPECT_FALSE(f.LoadScene(gbtest::SceneFixture::Scene(
      R"([{"name": "C", "components": [{"type": "TestEaseHolder", "easeType": "easeSideways"}]}])")));
}

}  // namespace
