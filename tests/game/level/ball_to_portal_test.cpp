// Portal trips: the ball hidden and its double made at entry, the entry guard and the exact
// tag, the trip through a magic jar and out at its teleport location, the hand-overs that
// wait for the double's sound, the trip into a scene portal, the stand-still at time
// scale 0, and the grow-in effect of BallOutOfPortal.
#include "game/level/ball_to_portal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "game/ball/input_controller.h"
#include "game/level/ball_out_of_portal.h"
#include "game/level/end_controller.h"
#include "game/level/magic_jar.h"
#include "support/ball_fixture.h"
#include "support/shipped_content.h"

namespace gbtest {
namespace {

using game::BallController;
using game::BallToPortal;

// Silent test clips of known lengths (1000 samples a second).
void RegisterTestClip(const std::string& name, float seconds) {
  // The sample count is the length times the rate, so 0.1 s gives 100 samples and 2 s gives 2000.
  // The clip is registered under its name because the scene JSON refers to clips by name.
  engine::AudioClips::Register(
      engine::AudioClip::Make(name, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f)));
}

// The sounds a trip may wait for. portalClip is the AudioSource's own clip, which times the trip
// into a scene portal, while enterClip and exitClip time the two halves of a trip through a jar.
// By default each lasts 0.1 s, far less than a one-second phase, so a test that sets nothing sees
// the timing of the animation alone.
struct StandinOptions {
  std::string portalClip = "t_short";
  std::string enterClip = "t_short";
  std::string exitClip = "t_short";
  float pitch = 1;
};

// The references to "Standin" point at the template's own object, which carries the sprite and the
// audio source that BallToPortal drives. It has no body or collider, so physics does not move the
// double and the trip alone places it.
std::string StandinTemplate(const StandinOptions& s) {
  return SceneFixture::Template(R"({"name": "Standin", "components": [
      {"type": "SpriteRenderer", "shape": "Circle"},
      {"type": "AudioSource", "clip": ")" +
                                s.portalClip + R"(", "pitch": )" + std::to_string(s.pitch) + R"(},
      {"type": "BallToPortal", "spriteRenderer": "Standin", "audioSource": "Standin",
       "enterClip": ")" + s.enterClip +
                                R"(", "exitClip": ")" + s.exitClip + R"("}]})");
}

// A trigger under the ball, tagged `tag`, carrying `components` (JSON entries, leading comma).
std::string PortalObject(const std::string& tag, const std::string& components = "") {
  // The trigger covers x from -1 to 1 and y from -1.5 to -0.5. Its depth of 0.5 differs from the
  // depths of the ball and the exit, so a z copied from the portal would show up in a test.
  return R"({"name": "Portal", "tag": ")" + tag + R"(", "transform": {"position": [0, -1, 0.5]},
      "components": [{"type": "BoxCollider2D", "size": [2, 1], "isTrigger": true})" +
         components + "]}";
}
// The jar finds its way out by name, so a scene that uses this must also hold an object called
// "Exit", normally kExit.
const char* kJar = R"(, {"type": "MagicJar", "TeleportLocation": "Exit"})";
// The exit is far off in x and has a z of its own: x tells when the double has jumped, and z = 3
// tells whether the depth was wrongly taken over.
const char* kExit = R"({"name": "Exit", "transform": {"position": [10, 5, 3]}})";

// One portal scene: a board, the ball over a portal, and what a test adds.
class PortalScene {
 public:
  // The clips are registered on construction, before a test loads a scene or a template that names
  // them.
  PortalScene() {
    RegisterTestClip("t_short", 0.1f);
    RegisterTestClip("t_2s", 2.0f);
    RegisterTestClip("t_3s", 3.0f);
  }

  // Loads a board, the ball at (0, 1) over the portal, and `objects`; the ball falls in.
  void Load(const std::string& objects, const StandinOptions& standin = {}) {
    // The template has to be known by the time the ball is in play, since the ball's "ballStandin"
    // field refers to it by the name "standin".
    f.AddTemplate("standin", StandinTemplate(standin));
    // A failed assertion leaves only this helper, not the calling test. The ball pointer then
    // stays null, which is why StepUntilEntered checks it before each step.
    ASSERT_TRUE(f.Load(BoardObject() + ", " + objects + ", " +
                           BallObject({.y = 1, .controllerFields = R"("ballStandin": "standin")"}),
                       0));
    ball = f.Find("Ball");
    ASSERT_TRUE(ball);
  }
  // Steps until the ball is hidden (at most 100 frames); false if it never was.
  bool StepUntilEntered() {
    for (int i = 0; i < 100 && ball; ++i) {
      f.Step();
      if (!ball->activeSelf()) {
        // Taken after the step that hid the ball, so FramesSinceEntry is 0 at this moment and 1
        // after the next step.
        entryFrame = f.engine.time().frameCount();
        return true;
      }
    }
    return false;
  }
  // Looked up afresh on each call because the double does not exist before the entry. Until then
  // both this and Trip give null, so a test asserts them once before relying on them.
  engine::GameObject* Double() const { return f.Find("Standin"); }
  BallToPortal* Trip() const { return Double() ? Double()->GetComponent<BallToPortal>() : nullptr; }
  uint64_t FramesSinceEntry() const { return f.engine.time().frameCount() - entryFrame; }

  BallFixture f;
  engine::GameObject* ball = nullptr;
  uint64_t entryFrame = 0;
};

// Deriving from PortalScene gives a test one ready scene. Tests that loop over cases build a local
// PortalScene for each case instead, so no ball, double or frame count is carried over.
class PortalTripTest : public ::testing::Test, public PortalScene {};

TEST_F(PortalTripTest, EnteringHidesTheBallAndTheDoubleTakesItsPlaceAndSize) {
  Load(PortalObject("Portal", kJar) + ", " + kExit);
  // Scale and scaleTarget are set together so that both say 2 when the trip reads the ball's size.
  // A size other than 1 is needed to tell the ball's own scale from the unit scale.
  ball->transform().SetLocalScale({2, 2, 2});
  ball->GetComponent<BallController>()->scaleTarget = {2, 2, 2};
  ASSERT_TRUE(StepUntilEntered());
  ASSERT_TRUE(Double());
  EXPECT_TRUE(Double()->activeInHierarchy());
  BallToPortal* trip = Trip();
  ASSERT_TRUE(trip);
  EXPECT_EQ(trip->ball.Get(), ball);
  EXPECT_EQ(trip->portal.Get(), f.Find("Portal"));
  EXPECT_TRUE(trip->magicJar);
  EXPECT_FALSE(trip->endController);
  EXPECT_EQ(trip->startingScale, (engine::Vec3{2, 2, 2})) << "the ball's size, grown";
  EXPECT_LT(engine::Vec2::Distance(Double()->transform().position().xy(), ball->transform().position().xy()),
            1e-4f);
  EXPECT_EQ(Double()->transform().localRotation(), ball->transform().localRotation());
}

TEST_F(PortalTripTest, OnlyAnExactlyTaggedPortalTakesTheBallAndTheGuardKeepsItOut) {
  struct Case {
    const char* tag;
    bool guard;
    bool enters;
  } cases[] = {
      {"Portal", false, true}, {"portal", false, false}, {"Portal ", false, false}, {"Portal", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("tag '") + c.tag + "', guard " + (c.guard ? "set" : "clear"));
    PortalScene s;
    s.Load(PortalObject(c.tag, kJar) + ", " + kExit);
    // The guard is a static member shared by the balls, not part of one scene, so each case writes
    // it explicitly. It is written before the first step so that it already holds when the ball
    // reaches the trigger.
    BallController::canNotEnterPortal = c.guard;
    EXPECT_EQ(s.StepUntilEntered(), c.enters);
    // Where no entry is expected, StepUntilEntered has run its full 100 frames, which gives the
    // ball time to fall below the trigger's centre at y = -1.
    EXPECT_EQ(s.Double() != nullptr, c.enters) << "a double only for a trip";
    if (!c.enters) {
      EXPECT_LT(s.ball->transform().position().y, -1) << "the ball falls on through the trigger";
    }
  }
}

TEST_F(PortalTripTest, ABallWithoutADoubleTemplateDoesNotVanish) {
  // This goes to the fixture's Load directly because the helper of PortalScene would give the ball
  // its "ballStandin" field, the very thing that must be absent here.
  ASSERT_TRUE(f.Load(
      BoardObject() + ", " + PortalObject("Portal", kJar) + ", " + kExit + ", " + BallObject({.y = 1}), 0));
  ball = f.Find("Ball");
  f.Step(60);
  EXPECT_TRUE(ball->activeSelf()) << "nothing could show it again";
}

TEST_F(PortalTripTest, ThroughAJarTheBallComesOutAtTheTeleportLocationAtItsOwnDepthWithItsVelocity) {
  Load(PortalObject("Portal", kJar) + ", " + kExit);
  ball->transform().SetLocalScale({2, 2, 2});
  ball->GetComponent<BallController>()->scaleTarget = {2, 2, 2};
  // The ball's depth of 0.25 differs from the portal's 0.5 and the exit's 3, so the check at the
  // end can tell which of the three was kept.
  ball->transform().SetPosition(engine::Vec3{0, 1, 0.25f});
  ASSERT_TRUE(StepUntilEntered());
  auto* body = ball->GetComponent<engine::Rigidbody2D>();
  // Read while the ball is already hidden, and compared exactly after the trip: any gravity or
  // damping applied to the hidden body would make the two differ.
  const engine::Vec2 entryVelocity = body->velocity();
  ASSERT_LT(entryVelocity.y, -1) << "it fell in";

  // Starts above any scale the double takes, so the first frame replaces it. The double goes from
  // 2 down to 0.5 and back to 2; shrinking to half of the ball's size instead would stop at 1.
  float smallest = 10;
  bool slidTowardJar = false;
  int frames = 0;
  // The limit only ends a trip that hangs. Two phases of about 50 frames with 0.1 s sounds are
  // over long before 400 frames.
  while (!ball->activeSelf() && frames < 400) {
    f.Step();
    ++frames;
    smallest = std::min(smallest, Double()->transform().localScale().x);
    // The hidden ball marks the entry point, above the jar's centre at y = -1. Remembering the
    // slide in a flag is necessary because the double has left for the exit by the time the loop
    // ends.
    if (Double()->transform().position().y < ball->transform().position().y - 0.5f) slidTowardJar = true;
    if (!ball->activeSelf()) {
      EXPECT_TRUE(Double()->activeSelf()) << "the double plays until the ball is back";
    }
  }
  ASSERT_TRUE(ball->activeSelf()) << "shown again";
  EXPECT_TRUE(slidTowardJar) << "the double slides to the jar's position";
  EXPECT_NEAR(smallest, 0.5f, 0.03f) << "half of the unit scale, not of the ball's";
  EXPECT_EQ(Double()->transform().localScale(), (engine::Vec3{2, 2, 2})) << "grown back to the ball's size";
  EXPECT_EQ(Double()->GetComponent<engine::SpriteRenderer>()->color.a, 1.0f);

  EXPECT_EQ(ball->transform().position(), (engine::Vec3{10, 5, 0.25f})) << "teleport x and y, its own z";
  EXPECT_EQ(Double()->transform().position().z, 0.25f) << "the double keeps its own z too";
  EXPECT_EQ(body->velocity(), entryVelocity) << "the body kept its velocity while hidden";
  EXPECT_FALSE(Double()->activeSelf()) << "the double switched itself off";
  EXPECT_FALSE(Double()->destroyed()) << "and stays in the scene";

  f.Step();
  // The ball leaves with its entry velocity, so its body has already moved a little after one
  // step. At 0.02 s a frame, 0.2 units allow for a speed of up to 10, while a body left behind at
  // the jar would be more than 10 units away.
  EXPECT_LT(engine::Vec2::Distance(body->position(), engine::Vec2{10, 5}), 0.2f)
      << "the body is where the ball is";
  // Further frames give a trigger contact left over from the entry the chance to hide the ball
  // again.
  f.Step(20);
  EXPECT_TRUE(ball->activeSelf()) << "no second trip";
}

// Frames from entry until the double is put at the teleport location (J) and until the
// ball is shown again (S), for several sound lengths and pitches. Each hand-over waits
// for the longer of its phase (about 1 s = 50 frames) and its sound.
TEST_F(PortalTripTest, EachJarHandOverWaitsForTheSoundToEnd) {
  // With 50 frames to a phase, the cases make different sides win. A 3 s enter sound ends at frame
  // 1 + 150 = 151 and holds back the jump. With a 2 s exit sound and a jump at frame 50, the sound
  // ends at 50 - 1 + 100 = 149, later than the phase at 100. At pitch 2 the 3 s sound lasts 1.5 s
  // and ends at frame 76, and the 2 s one lasts 1 s, so the second phase is the longer by one
  // frame.
  struct Case {
    const char* enter;
    float enterSeconds;
    const char* exit;
    float exitSeconds;
    float pitch;
  } cases[] = {{"t_short", 0.1f, "t_short", 0.1f, 1},
               {"t_3s", 3, "t_short", 0.1f, 1},
               {"t_short", 0.1f, "t_2s", 2, 1},
               {"t_3s", 3, "t_2s", 2, 2}};
  const float phaseFrames = 1.0f / f.dt;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enter) + " / " + c.exit + " at pitch " + std::to_string(c.pitch));
    PortalScene s;
    s.Load(PortalObject("Portal", kJar) + ", " + kExit,
           {.enterClip = c.enter, .exitClip = c.exit, .pitch = c.pitch});
    ASSERT_TRUE(s.StepUntilEntered());
    // Zero stands for "not seen yet". That is unambiguous because the first reading comes after a
    // step, when at least one frame has passed since entry.
    uint64_t jumped = 0, shown = 0;
    for (int i = 0; i < 600 && !shown; ++i) {
      s.f.Step();
      // The double stays near x = 0 while it slides into the jar and is then put at x = 10 in one
      // go, so x > 9 marks the frame of the jump. Only the first such frame is kept.
      if (!jumped && s.Double()->transform().position().x > 9) jumped = s.FramesSinceEntry();
      if (s.ball->activeSelf()) shown = s.FramesSinceEntry();
    }
    ASSERT_TRUE(jumped && shown);
    // The enter sound starts one frame after entry; the exit sound one frame before the jump.
    const float enterEnds = 1 + c.enterSeconds / c.pitch / f.dt;
    // The assertion above guarantees that jumped is at least 1, so the unsigned subtraction cannot
    // wrap round.
    const float exitEnds = jumped - 1 + c.exitSeconds / c.pitch / f.dt;
    EXPECT_GE(jumped, std::max(phaseFrames, enterEnds))
        << "out of the jar no earlier than the enter sound ends";
    // The five frames of slack cover the steps between a sound or phase ending and the trip acting
    // on it, and still catch a trip that waits for the phase and the sound one after the other in
    // the long cases.
    EXPECT_LE(jumped, std::max(phaseFrames, enterEnds) + 5);
    EXPECT_GE(shown, std::max(jumped + phaseFrames, exitEnds)) << "shown no earlier than the exit sound ends";
    EXPECT_LE(shown, std::max(jumped + phaseFrames, exitEnds) + 5);
  }
}

// A listener for OnEnterPortal that notes the frame of each call. The length of the list is the
// number of calls and its first entry is the time of the hand-over, so one object checks both.
class EntryWitness : public engine::Component {
 public:
  void Seen() { frames.push_back(engine().time().frameCount()); }
  std::vector<uint64_t> frames;
};

TEST_F(PortalTripTest, IntoAScenePortalTheDoubleHandsOverOnceTheEntrySoundHasEnded) {
  const std::string endController = R"(, {"type": "UniqueId", "uniqueId": "p1"},
      {"type": "EndController", "particleEffect": "Burst"})";
  const std::string burst = R"({"name": "Burst", "active": false})";
  for (auto [clip, seconds] :
       {std::pair{"t_short", 0.1f}, std::pair{"t_2s", 2.0f}, std::pair{"t_3s", 3.0f}}) {
    SCOPED_TRACE(clip);
    PortalScene s;
    s.Load(PortalObject("Portal", endController) + ", " + burst, {.portalClip = clip});
    auto* end = s.f.Find("Portal")->GetComponent<game::EndController>();
    auto* witness = s.f.Find("Burst")->AddComponent<EntryWitness>();
    // Added before the ball moves, so a hand-over that came too early would be recorded as well
    // and fail the lower bound below.
    end->OnEnterPortal.Add(witness, &EntryWitness::Seen);
    ASSERT_TRUE(s.StepUntilEntered());
    EXPECT_EQ(s.Trip()->endController.Get(), end);
    s.f.Step(2);
    EXPECT_TRUE(s.f.Find("Burst")->activeSelf()) << "the scene portal's effect starts with the trip";
    while (witness->frames.empty() && s.FramesSinceEntry() < 400) s.f.Step();
    // Exactly one call is asserted before frames[0] is read, which also covers the case where the
    // wait above ran into its 400-frame limit with an empty list.
    ASSERT_EQ(witness->frames.size(), 1u);
    const float handOver = static_cast<float>(witness->frames[0] - s.entryFrame);
    // The later of the one-second shrink and the sound, in frames. At 0.02 s a frame, the 0.1 s
    // clip gives max(50, 5) = 50, the 2 s clip 100 and the 3 s clip 150.
    const float due = std::max(1.0f / s.f.dt, seconds / s.f.dt);
    EXPECT_GE(handOver, due) << "after the shrink and after the sound";
    EXPECT_LE(handOver, due + 5);
    EXPECT_TRUE(s.Trip()->loadNextLevel);
    EXPECT_FALSE(s.Double()->activeSelf()) << "the double is switched off";
    EXPECT_FALSE(s.ball->activeSelf()) << "the next scene's start point shows the ball";
    s.f.Step(5);
    EXPECT_EQ(witness->frames.size(), 1u) << "handed over once";
  }
}

TEST_F(PortalTripTest, APortalWithNeitherJarNorScenePortalLeavesTheBallHidden) {
  Load(PortalObject("Portal"));
  ASSERT_TRUE(StepUntilEntered());
  // Four seconds of game time, well past the one-second shrink and the 0.1 s sound, so what
  // follows is the final state of the trip and not a passing one.
  f.Step(200);
  EXPECT_TRUE(Trip()->loadNextLevel);
  EXPECT_TRUE(Double()->activeSelf()) << "nobody to hand over to";
  EXPECT_FALSE(ball->activeSelf());
  EXPECT_NEAR(Double()->transform().localScale().x, 0.5f, 1e-4f);
  EXPECT_EQ(Double()->GetComponent<engine::SpriteRenderer>()->color.a, 0.0f) << "faded out";
  EXPECT_LT(engine::Vec2::Distance(Double()->transform().position().xy(), engine::Vec2{0, -1}), 0.01f)
      << "at the portal";
}

TEST_F(PortalTripTest, AtTimeScaleZeroTheTripStandsStillAndGoesOnAfter) {
  Load(PortalObject("Portal", kJar) + ", " + kExit);
  ASSERT_TRUE(StepUntilEntered());
  // About 0.4 s into the one-second shrink, so the pause falls in the middle of the phase and both
  // scale and alpha have values that could still change.
  f.Step(20);
  ASSERT_LT(Double()->transform().localScale().x, 0.95f) << "shrinking";
  f.engine.time().SetTimeScale(0);
  // The frame after the pause still shows the progress counted in the frame before it.
  f.Step();
  const engine::Vec3 scale = Double()->transform().localScale();
  const engine::Vec3 position = Double()->transform().position();
  const float alpha = Double()->GetComponent<engine::SpriteRenderer>()->color.a;
  // Six seconds of frames, longer than a whole jar trip would take, so a trip that counted real
  // time or frames would be finished by now.
  f.Step(300);
  EXPECT_EQ(Double()->transform().localScale(), scale);
  EXPECT_EQ(Double()->transform().position(), position);
  EXPECT_EQ(Double()->GetComponent<engine::SpriteRenderer>()->color.a, alpha);
  EXPECT_FALSE(Trip()->animateOutOfPortal);
  EXPECT_FALSE(ball->activeSelf());
  f.engine.time().SetTimeScale(1);
  // Some 30 frames of the first phase and 50 of the second remain, so 150 is enough for a trip
  // that resumes.
  for (int i = 0; i < 150 && !ball->activeSelf(); ++i) f.Step();
  EXPECT_TRUE(ball->activeSelf()) << "the trip goes on where it stood";
  EXPECT_EQ(ball->transform().position().xy(), (engine::Vec2{10, 5}));
}

TEST_F(PortalTripTest, AJarMustNameItsTeleportLocationAndOneWhoseLocationIsGoneLetsTheBallOutAtTheJar) {
  {
    // Without a way out the ball would come out inside the jar and be taken in again.
    engine::LogCapture log;
    EXPECT_FALSE(f.Load(BoardObject() + ", " + PortalObject("Portal", R"(, {"type": "MagicJar"})"), 0));
    const std::string problem =
        ": object \"Portal\": component \"MagicJar\": field \"TeleportLocation\": required, but not set";
    // Only the end of the line is compared, which leaves the text in front of the object's name
    // free. The count of 1 also demands that the problem is reported once and not repeated.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [&](const std::string& l) { return l.ends_with(problem); }),
              1);
  }
  Load(PortalObject("Portal", kJar) + ", " + kExit);
  // The exit is destroyed after the load because the load itself insists on a valid location. This
  // leaves a jar whose reference was good and then lost its object during play.
  f.engine.Destroy(f.Find("Exit"));
  ASSERT_TRUE(StepUntilEntered());
  for (int i = 0; i < 150 && !ball->activeSelf(); ++i) f.Step();
  ASSERT_TRUE(ball->activeSelf()) << "not left hidden";
  EXPECT_LT(engine::Vec2::Distance(ball->transform().position().xy(), engine::Vec2{0, -1}), 0.05f);
}

// A jar whose way out is the jar itself, or a point inside its own trigger, would take the
// ball in again at once and for ever: refused like a missing one. A way out beside the
// trigger, or inside a trigger of another object, is fine.
TEST_F(PortalTripTest, AJarWhoseWayOutTakesTheBallInAgainIsRefused) {
  const std::string self =
      ": object \"Portal\": component \"MagicJar\": field \"TeleportLocation\": is the jar itself, which "
      "would take the ball in again at once";
  const std::string inside =
      ": object \"Portal\": component \"MagicJar\": field \"TeleportLocation\": lies inside the jar's own "
      "trigger, which would take the ball in again at once";
  // In the second case the exit at (0.9, -1.4) lies within x -1 to 1 and y -1.5 to -0.5. In the
  // third the jar is turned by 90 degrees: the child is 1.5 along the box's own long axis, less
  // than half of its width of 4. A check that ignored the box's rotation would test a box only 1
  // high and miss the point at (3, 1.5).
  struct Case {
    // The circle case needs the collider's offset: its centre is at (5, 0), and the exit at (5.5,
    // 0.5) is about 0.71 away, inside the radius of 1. The exit at x = 1.1 is only 0.1 beyond the
    // box's edge and must load, as must the one in the middle of a trigger that belongs to the
    // exit itself.
    std::string objects;  // the jar's portal (a 2 x 1 trigger at (0, -1)) and what else the scene holds
    const std::string* problem;  // null: loads
  } cases[] = {
      {PortalObject("Portal", R"(, {"type": "MagicJar", "TeleportLocation": "Portal"})"), &self},
      {PortalObject("Portal", kJar) + R"(, {"name": "Exit", "transform": {"position": [0.9, -1.4]}})",
       &inside},
      // A child of the jar: its position is the jar's plus its own.
      {R"({"name": "Portal", "tag": "Portal", "transform": {"position": [3, 0], "rotation": 90},
          "components": [{"type": "BoxCollider2D", "size": [4, 1], "isTrigger": true},
                         {"type": "MagicJar", "TeleportLocation": "Portal/Out"}],
          "children": [{"name": "Out", "transform": {"position": [1.5, 0]}}]})",
       &inside},
      {R"({"name": "Portal", "tag": "Portal", "components": [
          {"type": "CircleCollider2D", "radius": 1, "isTrigger": true, "offset": [5, 0]},
          {"type": "MagicJar", "TeleportLocation": "Exit"}]}, {"name": "Exit", "transform": {"position": [5.5, 0.5]}})",
       &inside},
      {PortalObject("Portal", kJar) + R"(, {"name": "Exit", "transform": {"position": [1.1, -1]}})", nullptr},
      {PortalObject("Portal", kJar) + R"(, {"name": "Exit", "transform": {"position": [9, 9]},
          "components": [{"type": "BoxCollider2D", "size": [3, 3], "isTrigger": true}]})",
       nullptr},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    EXPECT_EQ(f.Load(BoardObject() + ", " + c.objects, 0), c.problem == nullptr) << c.objects;
    // A scene that loads has no message to look for, and the null pointer must not reach the
    // comparison below.
    if (!c.problem) continue;
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [&](const std::string& l) { return l.ends_with(*c.problem); }),
              1)
        << c.objects;
  }
}

// --- BallOutOfPortal --------------------------------------------------------------

TEST_F(PortalTripTest, BallOutOfPortalGrowsInDuringItsFirstSecondOnlyAndSoundsEachTimeItIsEnabled) {
  // Two effects that differ in whether "portal" is set: the one with a portal grows in, the other
  // must keep its authored scale of 0.3.
  ASSERT_TRUE(f.Load(R"({"name": "Portal"}, {"name": "Effect", "components": [
      {"type": "SpriteRenderer"}, {"type": "AudioSource", "clip": "t_short"},
      {"type": "BallOutOfPortal", "portal": "Portal"}]},
      {"name": "Idle", "transform": {"scale": 0.3}, "components": [
      {"type": "SpriteRenderer"}, {"type": "AudioSource", "clip": "t_short"}, {"type": "BallOutOfPortal"}]})",
                     0));
  engine::GameObject* effect = f.Find("Effect");
  auto* sound = effect->GetComponent<engine::AudioSource>();
  auto* sprite = effect->GetComponent<engine::SpriteRenderer>();
  EXPECT_TRUE(sound->isPlaying()) << "plays when enabled";
  f.Step(25);
  // Half a second in, the growth from 0.5 to 1 is half done: 0.5 + 0.5 * 0.5 = 0.75. Alpha runs
  // from 0 to 1 over the same second and so stands at 0.5.
  EXPECT_NEAR(effect->transform().localScale().x, 0.75f, 0.02f);
  EXPECT_EQ(effect->transform().localScale().z, 0.0f);
  EXPECT_NEAR(sprite->color.a, 0.5f, 0.03f);
  // Brings the total to 55 frames, or 1.1 s, just past the end of the growth.
  f.Step(30);
  EXPECT_NEAR(effect->transform().localScale().x, 1.0f, 0.02f);
  EXPECT_NEAR(sprite->color.a, 1.0f, 0.03f);

  // A scale outside the range of the growth, so that a second grow-in after the object is switched
  // off and on would visibly overwrite it.
  effect->transform().SetLocalScale({0.4f, 0.4f, 1});
  effect->SetActive(false);
  effect->SetActive(true);
  EXPECT_TRUE(sound->isPlaying()) << "plays again";
  f.Step(25);
  EXPECT_EQ(effect->transform().localScale().x, 0.4f) << "no second grow-in";
  EXPECT_EQ(f.Find("Idle")->transform().localScale().x, 0.3f) << "without a portal nothing grows";
}

// --- The game's templates ---------------------------------------------------------

TEST(PortalTemplatesTest, TheBallTemplateTripsThroughTheJarTemplateAndComesOutAtItsExit) {
  engine::EngineConfig config;
  config.assetsRoot = gbtest::ShippedAssets();
  BallFixture f{config};
  // This test steps at 60 frames a second, so the frame limits below mean 2 s for the fall and 10
  // s in total.
  f.dt = 1.0f / 60;
  ASSERT_TRUE(f.Load(BoardObject() + R"(, {"name": "Jar Exit", "transform": {"position": [8, 2]}},
      {"template": "magicJar", "name": "Jar", "transform": {"position": [0, -1]},
       "overrides": {"MagicJar": {"TeleportLocation": "Jar Exit"}}},
      {"template": "portal", "name": "Gate", "transform": {"position": [20, 0]}},
      {"template": "ball", "name": "Ball", "transform": {"position": [0, 1]}})",
                     0));
  engine::GameObject* ball = f.Find("Ball");
  ASSERT_TRUE(ball);
  // The test needs only the fall into the jar, so input handling is switched off if the template
  // has it.
  if (auto* input = ball->GetComponent<game::InputController>()) input->SetEnabled(false);
  EXPECT_TRUE(f.Find("Gate")->CompareTag("Portal"));
  EXPECT_TRUE(f.Find("Jar")->CompareTag("Portal"));
  int frames = 0;
  while (ball->activeSelf() && frames++ < 120) f.Step();
  // The counter runs on into the next loop, so the limit of 600 there includes the frames spent on
  // the fall.
  ASSERT_FALSE(ball->activeSelf()) << "fell into the jar";
  engine::GameObject* standin = f.Find("Ball Standin");
  ASSERT_TRUE(standin);
  auto* trip = standin->GetComponent<BallToPortal>();
  // The clips are checked for being set before they are compared, since two missing ones would
  // make the comparison say nothing about the template.
  ASSERT_TRUE(trip && trip->enterClip && trip->exitClip);
  EXPECT_NE(trip->enterClip, trip->exitClip);
  EXPECT_EQ(trip->audioSource.Get(), standin->GetComponent<engine::AudioSource>());
  EXPECT_TRUE(trip->audioSource->clip()) << "the scene portal trip has its own sound";
  EXPECT_FALSE(standin->GetComponent<engine::Rigidbody2D>()) << "the double neither falls nor touches";
  while (!ball->activeSelf() && frames++ < 600) f.Step();
  ASSERT_TRUE(ball->activeSelf());
  EXPECT_EQ(ball->transform().position().xy(), (engine::Vec2{8, 2}));
  EXPECT_FALSE(standin->activeSelf());
}

}  // namespace
}  // namespace gbtest
