// The animation state machine through the frame loop: triggers that wait for a state
// that uses them, exit times, jumps to a state, cross-fades, events once per pass, clips
// on real time while the game is paused, the animated properties, and what the check
// refuses.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "support/scene_fixture.h"

namespace gbtest {
namespace {

// Sits beside the animator and receives its clip events: Ping counts them, Jump acts on the
// machine from within one. Clips reach both by the operation names declared here.
class AnimProbe : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<AnimProbe>& f) {
    f.Operation("Ping", &AnimProbe::Ping).Operation("Jump", &AnimProbe::Jump);
  }
  int pings = 0;
  void Ping() { ++pings; }
  // Bound to an event: jumps its own machine elsewhere from inside the event.
  void Jump(const std::string& state) { GetComponent<engine::Animator>()->Play(state); }
};

// Registers the probe before a test loads a scene, since the scenes name it by type. With dt at
// 0.05 s, Step(n) advances n * 0.05 s, and the expected values below are worked out from that.
struct AnimatorTest : ::testing::Test {
  AnimatorTest() {
    engine::ComponentRegistry::Get().Register<AnimProbe>("TestAnimProbe");
    f.dt = 0.05f;
  }
  // A scene of one object "A" with a sprite, a probe and an animator of `controller`.
  bool Load(const std::string& controller, const std::string& more = "") {
    // The controller text is spliced in as a JSON value. `more` lands after the component list but
    // still inside object "A", so it has to begin with a comma, as in `, "children": [...]`.
    return f.LoadScene(SceneFixture::Scene(R"([{"name": "A", "components": [
      {"type": "SpriteRenderer"}, {"type": "TestAnimProbe"},
      {"type": "Animator", "controller": )" +
                                           controller + "}]" + more + "}]"));
  }
  engine::Animator* anim() { return f.Find("A")->GetComponent<engine::Animator>(); }
  AnimProbe* probe() { return f.Find("A")->GetComponent<AnimProbe>(); }
  float X() { return f.Find("A")->transform().localPosition().x; }
  SceneFixture f;
};

// Idle (x = 0) -> "Go" -> Move (x 0 -> 1 over 0.5 s) -> by itself after one pass -> Rest.
const char* kMachine = R"({
  "clips": [{"name": "Still", "tracks": [{"property": "positionX", "keys": [[0, 0]]}]},
            {"name": "Move", "tracks": [{"property": "positionX", "keys": [[0, 0], [0.5, 1]]}]},
            {"name": "Hold", "tracks": [{"property": "positionX", "keys": [[0, 5]]}]}],
  "states": [{"name": "Idle", "clip": "Still", "transitions": [{"to": "Move", "trigger": "Go"}]},
             {"name": "Move", "clip": "Move", "transitions": [{"to": "Rest", "exitTime": 1}]},
             {"name": "Rest", "clip": "Hold", "transitions": [{"to": "Idle", "trigger": "Back"}]}],
  "triggers": ["Go", "Back"]})";

TEST_F(AnimatorTest, TriggersTransitionsAndExitTimes) {
  ASSERT_TRUE(Load(kMachine));
  f.Step(2);
  EXPECT_EQ(anim()->currentState(), "Idle");
  anim()->SetTrigger("Go");
  // The frame that takes the trigger already counts toward Move: this one and the next four make 5
  // * 0.05 = 0.25 s, half of the 0.5 s clip, hence x = 0.5.
  f.Step();
  EXPECT_EQ(anim()->currentState(), "Move");
  EXPECT_FALSE(anim()->IsTriggerSet("Go"));  // taken by the transition
  f.Step(4);                                 // 0.25 s into the move
  EXPECT_NEAR(X(), 0.5f, 1e-4);
  // An exit time of 1 means one full pass of the clip. Seven more frames bring Move to 0.6 s, past
  // its 0.5 s, so Rest has taken over and holds x at 5.
  f.Step(7);
  EXPECT_EQ(anim()->currentState(), "Rest");
  EXPECT_FLOAT_EQ(X(), 5);

  // "Back" set while no transition of the state takes it stays set, and is taken by
  // the first state that has a transition on it.
  anim()->Play("Move");
  anim()->SetTrigger("Back");
  // At 0.15 s Move has not reached its exit time, and its only transition does not ask for "Back",
  // so the trigger has to survive these frames.
  f.Step(3);
  EXPECT_EQ(anim()->currentState(), "Move");
  EXPECT_TRUE(anim()->IsTriggerSet("Back"));
  f.Step(10);  // Move -> Rest by exit time, then Rest -> Idle on the waiting trigger
  EXPECT_EQ(anim()->currentState(), "Idle");
  EXPECT_FALSE(anim()->IsTriggerSet("Back"));

  // Undeclared names log and change nothing.
  engine::LogCapture log;
  // The capture starts just above, so the counts of 1 cover these two calls alone.
  anim()->SetTrigger("Nope");
  anim()->Play("Nowhere");
  EXPECT_EQ(anim()->currentState(), "Idle");
  EXPECT_EQ(log.Count("Animator on \"A\": no trigger \"Nope\""), 1);
  EXPECT_EQ(log.Count("Animator on \"A\": no state \"Nowhere\""), 1);
}

TEST_F(AnimatorTest, PlayJumpsWithoutFadeAndCrossFadeBlends) {
  ASSERT_TRUE(Load(kMachine));
  f.Step();
  // Play changes the current state during the call, before another frame runs, which is why the
  // state and its zero time are checked at once. The position is checked after the next step, when
  // the clip has been applied.
  anim()->Play("Rest");
  EXPECT_EQ(anim()->currentState(), "Rest");
  EXPECT_FLOAT_EQ(anim()->stateTime(), 0);
  f.Step();
  EXPECT_FLOAT_EQ(X(), 5);  // at once: no fade
  EXPECT_FALSE(anim()->inTransition());

  anim()->CrossFade("Idle", 0.2f);  // 5 -> 0 over 0.2 s, linearly
  // Two frames are 0.1 s, half of the fade, so x is the even mix of 5 and 0. Two more complete the
  // 0.2 s, and the machine must then no longer report a transition.
  f.Step(2);
  EXPECT_TRUE(anim()->inTransition());
  EXPECT_NEAR(X(), 2.5f, 1e-4);
  f.Step(2);
  EXPECT_NEAR(X(), 0, 1e-4);
  EXPECT_FALSE(anim()->inTransition());
}

// A transition listed under "anyState" also applies while its own target is the current state.
// That is what lets a second hit restart the squash instead of waiting for the first to finish.
TEST_F(AnimatorTest, AnyStateTransitionRestartsTheStateOnEveryTrigger) {
  ASSERT_TRUE(Load(R"({
    "clips": [{"name": "Squash", "length": 0.5, "tracks": [{"property": "scaleY", "keys": [[0, 0.5], [0.5, 1]]}],
               "events": [{"time": 0, "operation": "Ping"}]}],
    "states": [{"name": "Idle"}, {"name": "Hit", "clip": "Squash", "transitions": [{"to": "Idle", "exitTime": 1}]}],
    "anyState": [{"to": "Hit", "trigger": "Hit"}],
    "triggers": ["Hit"]})"));
  f.Step();
  anim()->SetTrigger("Hit");
  f.Step(4);
  anim()->SetTrigger("Hit");  // again, mid-way: starts over
  f.Step();
  EXPECT_EQ(anim()->currentState(), "Hit");
  // 0.2 s of the first squash had passed. A state time of 0.05 s shows that the second trigger
  // began again from zero; carrying on would have given 0.25 s.
  EXPECT_NEAR(anim()->stateTime(), 0.05f, 1e-5);
  // The event at time 0 runs on each entry, so two entries give two pings.
  EXPECT_EQ(probe()->pings, 2);
  // One second is twice the clip's length, enough for the exit time to lead back to Idle.
  f.Step(20);
  EXPECT_EQ(anim()->currentState(), "Idle");
  EXPECT_FLOAT_EQ(f.Find("A")->transform().localScale().y, 1);
}

TEST_F(AnimatorTest, EventsRunOncePerPass) {
  // A looping clip of 0.5 s with events at its start, middle and end, and a one-shot
  // clip whose end event must not repeat while it holds its end.
  ASSERT_TRUE(Load(R"({
    "clips": [{"name": "Spin", "length": 0.5, "loop": true,
               "events": [{"time": 0, "operation": "Ping"}, {"time": 0.25, "operation": "Ping"},
                          {"time": 0.5, "operation": "Ping"}]},
              {"name": "Once", "length": 0.3, "events": [{"time": 0.3, "operation": "Ping"}]}],
    "states": [{"name": "Loop", "clip": "Spin"}, {"name": "Once", "clip": "Once"}]})"));
  f.Step(40);  // 2 s: four rounds, the fifth just begun
  // Each finished round runs three events, the one at 0.5 s included, and the fifth round has
  // already run its event at time 0: 13 in all.
  EXPECT_EQ(probe()->pings, 4 * 3 + 1);
  // For a looping clip the normalized time counts completed rounds and does not fall back to 0 at
  // each wrap.
  EXPECT_NEAR(anim()->normalizedTime(), 4.0f, 1e-3);

  // One long frame crossing two rounds still runs each event once per round.
  probe()->pings = 0;
  // Playing the state that is already current starts it over, so its event at time 0 runs again.
  // Continuing from the fifth round would give a different count from the seven expected below.
  anim()->Play("Loop");
  f.engine.Frame(1.1f);  // rounds 1 and 2 complete, 0.1 s into round 3
  EXPECT_EQ(probe()->pings, 3 + 3 + 1);

  probe()->pings = 0;
  anim()->Play("Once");
  // 1.5 s is five times the clip's length. A one-shot clip stays at normalized time 1, so its end
  // is reached once and its end event runs once.
  f.Step(30);
  EXPECT_EQ(probe()->pings, 1);
  EXPECT_FLOAT_EQ(anim()->normalizedTime(), 1);
}

TEST_F(AnimatorTest, AnEventMayJumpItsOwnMachine) {
  ASSERT_TRUE(Load(R"({
    "clips": [{"name": "Fuse", "length": 0.2, "loop": true,
               "events": [{"time": 0.1, "operation": "Jump", "argument": "Done"},
                          {"time": 0.15, "operation": "Ping"}]},
              {"name": "Mark", "tracks": [{"property": "positionX", "keys": [[0, 3]]}]}],
    "states": [{"name": "Lit", "clip": "Fuse"}, {"name": "Done", "clip": "Mark"}]})"));
  // Events run in time order, so Jump at 0.1 s comes first and leaves the state. Ping at 0.15 s
  // belongs to the clip just left and must be dropped, although the frame's time has passed it.
  // The new state's x = 3 is already applied in this same frame.
  f.engine.Frame(0.18f);  // passes both events in one frame: the jump ends the pass
  EXPECT_EQ(anim()->currentState(), "Done");
  EXPECT_EQ(probe()->pings, 0);
  EXPECT_FLOAT_EQ(X(), 3);
}

TEST_F(AnimatorTest, RealTimeClipsPlayWhileTheGameIsPaused) {
  // This text is a printf format whose single %s receives the realTime value. A literal percent
  // sign added to the JSON would have to be doubled.
  const char* moving = R"({
    "clips": [{"name": "M", "loop": false, "realTime": %s,
               "tracks": [{"property": "positionX", "keys": [[0, 0], [1, 1]]}]}],
    "states": [{"name": "S", "clip": "M"}]})";
  char real[512], game[512];
  // snprintf cuts off whatever exceeds the 512 bytes, which would leave broken JSON, so a longer
  // controller needs larger buffers.
  snprintf(real, sizeof real, moving, "true");
  snprintf(game, sizeof game, moving, "false");
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(std::string(R"([
    {"name": "Real", "components": [{"type": "Animator", "controller": )") +
                                              real + R"(}]},
    {"name": "Game", "components": [{"type": "Animator", "controller": )" +
                                              game + "}]}]")));
  // A time scale of 0 is the pause: the real-time clip still moves through 0.5 s of its one-second
  // ramp while the other stays at its first key.
  f.engine.time().SetTimeScale(0);
  f.Step(10);  // 0.5 s of real time
  EXPECT_NEAR(f.Find("Real")->transform().localPosition().x, 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(f.Find("Game")->transform().localPosition().x, 0);
  f.engine.time().SetTimeScale(1);
  // The game-time clip resumes from where it stood: four frames give 0.2, and the 0.5 s spent
  // paused are not caught up.
  f.Step(4);
  EXPECT_NEAR(f.Find("Game")->transform().localPosition().x, 0.2f, 1e-4);
}

// Several tracks of one clip drive objects below the animator, each found by its path. Colour keys
// may be hex strings or number lists, and the easing name stands on the key being approached.
TEST_F(AnimatorTest, AnimatesChildrenColourAlphaAndActive) {
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(R"([{"name": "Pad", "components": [
      {"type": "Animator", "controller": {
        "clips": [{"name": "Break", "tracks": [
          {"target": "Pad/Top", "property": "color", "keys": [[0, "#ffffff"], [1, [1, 0, 0]]]},
          {"target": "Pad/Top", "property": "alpha", "keys": [[0, 1], [1, 0.5, "easeInQuad"]]},
          {"target": "Pad/Top", "property": "rotation", "keys": [[0, 0], [1, 90]]},
          {"target": "Pad/Top", "property": "scale", "keys": [[0, [1, 1]], [1, [2, 0.5]]]},
          {"target": "Pad/Body", "property": "active", "keys": [[0, true], [0.6, false]]}]}],
        "states": [{"name": "B", "clip": "Break"}]}}],
    "children": [{"name": "Top", "components": [{"type": "SpriteRenderer"}]}, {"name": "Body"}]}])")));
  f.Step(10);  // 0.5 s
  auto* top = f.Find("Pad/Top");
  const engine::Color c = top->GetComponent<engine::SpriteRenderer>()->color;
  // White to red at half way: green has fallen from 1 to 0.5 while red is 1 at both ends.
  EXPECT_NEAR(c.g, 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(c.r, 1);
  // Alpha has its own track and must keep that value although the colour track drives the same
  // sprite. The eased progress is 0.5 * 0.5 = 0.25, so alpha is 1 - 0.5 * 0.25 = 0.875.
  EXPECT_NEAR(c.a, 1 - 0.5f * 0.25f, 1e-4);  // easeInQuad at half way
  EXPECT_NEAR(top->transform().localRotation(), 45, 1e-3);
  EXPECT_NEAR(top->transform().localScale().x, 1.5f, 1e-4);
  // An "active" track switches at its key and does not blend: at 0.5 s the key at 0.6 s is still
  // ahead, and three more frames reach 0.65 s.
  EXPECT_TRUE(f.Find("Pad/Body")->activeSelf());
  f.Step(3);
  EXPECT_FALSE(f.Find("Pad/Body")->activeSelf());
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillUntilEnabled) {
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(R"([{"name": "A", "components": [
    {"type": "Animator", "enabled": false, "controller": {
      "clips": [{"name": "M", "tracks": [{"property": "positionY", "keys": [[0, 0], [1, -2]]}]}],
      "states": [{"name": "S", "clip": "M"}]}}]}])")));
  f.Step(10);
  // The entry state is not entered while the animator is disabled, so there is no current state to
  // name.
  EXPECT_EQ(anim()->currentState(), "");
  EXPECT_FLOAT_EQ(f.Find("A")->transform().localPosition().y, 0);
  anim()->SetEnabled(true);
  // The 0.5 s spent disabled do not count: ten enabled frames cover half of the way to -2.
  f.Step(10);
  EXPECT_NEAR(f.Find("A")->transform().localPosition().y, -1, 1e-4);

  // Rewind: still again, and from the entry state's start once enabled.
  anim()->Rewind();
  // Rewind disables the animator and clears its state but leaves the object where the clip put it,
  // so y is still -1 five frames later.
  EXPECT_FALSE(anim()->enabled());
  EXPECT_EQ(anim()->currentState(), "");
  f.Step(5);
  EXPECT_NEAR(f.Find("A")->transform().localPosition().y, -1, 1e-4);
  anim()->SetEnabled(true);
  f.Step(2);
  // Two frames from the start give -2 * 0.1 = -0.2; resuming at the old 0.5 s would have given
  // -1.2.
  EXPECT_NEAR(f.Find("A")->transform().localPosition().y, -0.2f, 1e-4);
}

// One refused controller: a label for test output, the JSON, and a piece of the message that the
// log has to contain.
struct BadMachine {
  const char* name;
  const char* controller;
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadMachine. Without it a case would be printed as the raw bytes of its pointers.
void PrintTo(const BadMachine& c, std::ostream* os) {
  *os << c.name;
}

class AnimatorRefusal : public AnimatorTest, public ::testing::WithParamInterface<BadMachine> {};

TEST_P(AnimatorRefusal, NamesFileObjectFieldAndTheMissingName) {
  engine::LogCapture log;
  // The child "Bare" is there for the row that targets an object without a colour; the other rows
  // do not refer to it.
  EXPECT_FALSE(Load(GetParam().controller, R"(, "children": [{"name": "Bare"}])"));
  const std::string prefix = R"(scenes/Test.json: object "A": component "Animator": field "controller": )";
  bool found = false;
  // rfind from position 0 matches only at the start of a line. Prefix and message must therefore
  // meet in one line, though other text may stand between them.
  for (const std::string& l : log.Lines())
    found |= l.rfind(prefix, 0) == 0 && l.find(GetParam().message) != std::string::npos;
  EXPECT_TRUE(found) << "wanted: " << prefix << "..." << GetParam().message
                     << "\ngot: " << (log.Lines().empty() ? "" : log.Lines()[0]);
}

// Each row breaks one rule. Keys are counted from 0 and their first element is the time, so [0, 1]
// holds one value where "position" takes two. "Explode" fails because operations are looked up on
// the animator's own object, whose probe declares only Ping and Jump.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorRefusal,
    ::testing::Values(
        BadMachine{"missing_state",
                   R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
                   "transition from \"A\": no state \"B\""},
        BadMachine{"missing_clip", R"({"states": [{"name": "A", "clip": "Gone"}]})",
                   "state \"A\": no clip \"Gone\""},
        BadMachine{"undeclared_trigger",
                   R"({"states": [{"name": "A"}], "anyState": [{"to": "A", "trigger": "Hit"}]})",
                   "transition from any state to \"A\": trigger \"Hit\" is not among the declared triggers"},
        BadMachine{"missing_entry", R"({"states": [{"name": "A"}], "entry": "B"})", "entry: no state \"B\""},
        BadMachine{"state_twice", R"({"states": [{"name": "A"}, {"name": "A"}]})",
                   "state \"A\" is named twice"},
        BadMachine{"undeclared_operation",
                   R"({"clips": [{"name": "C", "events": [{"time": 0, "operation": "Explode"}]}],
                       "states": [{"name": "A", "clip": "C"}]})",
                   "operation \"Explode\": no component of its own object declares it"},
        BadMachine{
            "missing_target",
            R"({"clips": [{"name": "C", "tracks": [{"target": "A/Gone", "property": "alpha", "keys": [[0, 1]]}]}],
                       "states": [{"name": "A", "clip": "C"}]})",
            "dangling reference: no object \"A/Gone\""},
        BadMachine{
            "target_without_colour",
            R"({"clips": [{"name": "C", "tracks": [{"target": "A/Bare", "property": "color", "keys": [[0, "#ff0000"]]}]}],
                       "states": [{"name": "A", "clip": "C"}]})",
            "track \"color\": the target has no component with a colour"},
        BadMachine{
            "keys_out_of_order",
            R"({"clips": [{"name": "C", "tracks": [{"property": "positionX", "keys": [[1, 0], [0.5, 1]]}]}],
                       "states": [{"name": "A", "clip": "C"}]})",
            "key 1 comes before the key ahead of it"},
        BadMachine{"key_of_wrong_size",
                   R"({"clips": [{"name": "C", "tracks": [{"property": "position", "keys": [[0, 1]]}]}],
                       "states": [{"name": "A", "clip": "C"}]})",
                   "key 0 has 1 values, the property takes 2"},
        BadMachine{
            "event_after_end",
            R"({"clips": [{"name": "C", "length": 0.5, "events": [{"time": 0.7, "operation": "Ping"}]}],
                       "states": [{"name": "A", "clip": "C"}]})",
            "clip \"C\": an event at 0.700000 s is after its end (0.500000 s)"},
        BadMachine{"transition_without_condition",
                   R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
                   "needs a \"trigger\" or an \"exitTime\""}));

}  // namespace
}  // namespace gbtest
