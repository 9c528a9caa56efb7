/*
 * Checks the per-frame state that Input builds from raw events: keys, pointer, pads, touches,
 * focus and quit. Events queue through Inject or come from an InputSource, and BeginFrame applies
 * them in order, the source's before the injected ones. Flags for presses, releases and other
 * changes describe the frame just run and clear in the next, while held state, positions and axes
 * carry on. Queries therefore follow the frame call, and a tap inside one frame still has to leave
 * its trace.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using E = InputEvent;

// Runs one frame with the given events injected.
void Frame(Input& in, std::initializer_list<InputEvent> events = {}) {
  for (const InputEvent& e : events) in.Inject(e);
  in.BeginFrame();
}

struct KeyCase {
  const char* name;
  std::vector<std::vector<InputEvent>> frames;
  // Per frame: down, up, held of Space after the frame's events.
  std::vector<std::array<bool, 3>> expected;
};

TEST(InputKeys, DownUpHeldAcrossFrames) {
  const Key k = Key::Space;
  // Down and up record that an edge happened during the frame, so both can be true at once, while
  // held is the state after the last event. For press, release, press the key starts up and ends
  // down, so all three are true. An event that does not change the key sets nothing, which covers
  // repeated downs as well as an up of a released key.
  const std::vector<KeyCase> cases = {
      {"press, hold, release",
       {{E::KeyDown(k)}, {}, {E::KeyUp(k)}, {}},
       {{{true, false, true}}, {{false, false, true}}, {{false, true, false}}, {{false, false, false}}}},
      {"tap within one frame",
       {{E::KeyDown(k), E::KeyUp(k)}, {}},
       {{{true, true, false}}, {{false, false, false}}}},
      {"release and press again within one frame",
       {{E::KeyDown(k)}, {E::KeyUp(k), E::KeyDown(k)}, {}},
       {{{true, false, true}}, {{true, true, true}}, {{false, false, true}}}},
      {"press, release, press within one frame",
       {{E::KeyDown(k), E::KeyUp(k), E::KeyDown(k)}, {E::KeyUp(k)}},
       {{{true, true, true}}, {{false, true, false}}}},
      {"repeated downs of a held key are not new presses",
       {{E::KeyDown(k)}, {E::KeyDown(k)}, {E::KeyDown(k), E::KeyDown(k)}},
       {{{true, false, true}}, {{false, false, true}}, {{false, false, true}}}},
      {"up of a released key is nothing",
       {{E::KeyUp(k)}, {E::KeyDown(k)}},
       {{{false, false, false}}, {{true, false, true}}}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    for (size_t f = 0; f < c.frames.size(); ++f) {
      for (const InputEvent& e : c.frames[f]) in.Inject(e);
      in.BeginFrame();
      SCOPED_TRACE("frame " + std::to_string(f));
      EXPECT_EQ(in.GetKeyDown(k), c.expected[f][0]);
      EXPECT_EQ(in.GetKeyUp(k), c.expected[f][1]);
      EXPECT_EQ(in.GetKey(k), c.expected[f][2]);
      // Space is the one key these cases touch, so the global flag has to equal Space's down flag.
      EXPECT_EQ(in.anyKeyDown(), c.expected[f][0]);
      EXPECT_FALSE(in.GetKey(Key::Return));  // other keys are untouched
    }
  }
}

TEST(InputKeys, KeysAreIndependentAndNoneIsIgnored) {
  Input in;
  Frame(in, {E::KeyDown(Key::W), E::KeyDown(Key::LeftArrow), E::KeyDown(Key::None)});
  Frame(in, {E::KeyUp(Key::W)});
  EXPECT_TRUE(in.GetKeyUp(Key::W));
  EXPECT_TRUE(in.GetKey(Key::LeftArrow));
  EXPECT_FALSE(in.GetKeyUp(Key::LeftArrow));
  EXPECT_FALSE(in.GetKey(Key::None));
  // LeftArrow is still held, but the flag counts new presses, and this frame has just a release.
  EXPECT_FALSE(in.anyKeyDown());
}

TEST(InputPointer, PositionAndButtons) {
  Input in;
  Frame(in, {E::PointerMove(10, 20), E::PointerDown(PointerButton::Left), E::PointerMove(30, 40)});
  EXPECT_EQ(in.pointerPosition(), Vec2(30, 40));
  EXPECT_TRUE(in.GetPointerButtonDown(PointerButton::Left));
  EXPECT_TRUE(in.GetPointerButton(PointerButton::Left));
  EXPECT_FALSE(in.GetPointerButton(PointerButton::Right));
  Frame(in, {E::PointerUp(PointerButton::Left), E::PointerDown(PointerButton::Right),
             E::PointerUp(PointerButton::Right)});
  EXPECT_TRUE(in.GetPointerButtonUp(PointerButton::Left));
  EXPECT_FALSE(in.GetPointerButton(PointerButton::Left));
  EXPECT_TRUE(in.GetPointerButtonDown(PointerButton::Right));
  EXPECT_TRUE(in.GetPointerButtonUp(PointerButton::Right));
  EXPECT_EQ(in.pointerPosition(), Vec2(30, 40));  // stays where it was last moved
}

TEST(InputPads, HotPlugByInstanceIdWithNames) {
  Input in;
  Frame(in, {E::PadConnect(3, "Xbox 360 Controller"), E::PadConnect(7, "PS4 Controller")});
  ASSERT_EQ(in.pads().size(), 2u);
  EXPECT_EQ(in.pads()[0].instanceId(), 3);
  EXPECT_EQ(in.pads()[0].name(), "Xbox 360 Controller");
  EXPECT_EQ(in.pads()[1].name(), "PS4 Controller");
  EXPECT_TRUE(in.pads()[0].connectedThisFrame());
  ASSERT_NE(in.FindPad(7), nullptr);
  EXPECT_EQ(in.FindPad(7)->name(), "PS4 Controller");
  EXPECT_EQ(in.FindPad(4), nullptr);

  Frame(in, {E::PadDown(7, PadButton::Start), E::PadDown(3, PadButton::A), E::PadUp(3, PadButton::A)});
  EXPECT_FALSE(in.FindPad(7)->connectedThisFrame());
  EXPECT_TRUE(in.FindPad(7)->GetButtonDown(PadButton::Start));
  EXPECT_TRUE(in.FindPad(7)->GetButton(PadButton::Start));
  EXPECT_TRUE(in.FindPad(3)->GetButtonDown(PadButton::A));  // a tap counts as pressed this frame
  EXPECT_TRUE(in.FindPad(3)->GetButtonUp(PadButton::A));
  EXPECT_FALSE(in.FindPad(3)->GetButton(PadButton::A));

  // Unplugging pad 3 leaves pad 7 with its state; events for the unplugged id are dropped.
  Frame(in, {E::PadDisconnect(3), E::PadDown(3, PadButton::B)});
  ASSERT_EQ(in.pads().size(), 1u);
  EXPECT_EQ(in.pads()[0].instanceId(), 7);
  EXPECT_TRUE(in.pads()[0].GetButton(PadButton::Start));
  EXPECT_FALSE(in.pads()[0].GetButtonDown(PadButton::Start));
  EXPECT_EQ(in.FindPad(3), nullptr);

  // A pad plugged in (again) comes last and starts released; an empty name reads "Unknown".
  Frame(in, {E::PadDisconnect(7), E::PadConnect(7, "")});
  ASSERT_EQ(in.pads().size(), 1u);
  EXPECT_EQ(in.pads()[0].name(), "Unknown");
  EXPECT_FALSE(in.pads()[0].GetButton(PadButton::Start));
  // Start was held on the old pad 7, but unplugging throws that state away instead of releasing
  // it, so no release edge appears.
  EXPECT_FALSE(in.pads()[0].GetButtonUp(PadButton::Start));
  // Pad 7 is still connected here. A second connect for its id counts as plugging in again: the
  // old entry goes, and the new one is listed after pad 8 with the new name.
  Frame(in, {E::PadConnect(8, "Second"), E::PadConnect(7, "Replugged")});
  ASSERT_EQ(in.pads().size(), 2u);
  EXPECT_EQ(in.pads()[0].instanceId(), 8);
  EXPECT_EQ(in.pads()[1].name(), "Replugged");
}

TEST(InputPads, AnyButtonDownAndAxes) {
  Input in;
  Frame(in, {E::PadConnect(0, "A"), E::PadConnect(1, "B")});
  EXPECT_FALSE(in.anyPadButtonDown());

  Frame(in, {E::PadDown(1, PadButton::DPadLeft), E::PadAxisMove(0, PadAxis::LeftX, -0.75f),
             E::PadAxisMove(0, PadAxis::LeftY, 2.0f), E::PadAxisMove(0, PadAxis::TriggerLeft, -0.5f),
             E::PadAxisMove(0, PadAxis::TriggerRight, 0.25f)});
  EXPECT_TRUE(in.anyPadButtonDown());
  EXPECT_FALSE(in.FindPad(0)->anyButtonDown());  // axes are not buttons
  EXPECT_TRUE(in.FindPad(1)->anyButtonDown());
  const Pad& p = *in.FindPad(0);
  EXPECT_FLOAT_EQ(p.GetAxis(PadAxis::LeftX), -0.75f);
  EXPECT_FLOAT_EQ(p.GetAxis(PadAxis::LeftY), 1.0f);        // clamped
  EXPECT_FLOAT_EQ(p.GetAxis(PadAxis::TriggerLeft), 0.0f);  // triggers do not go below 0
  EXPECT_FLOAT_EQ(p.GetAxis(PadAxis::TriggerRight), 0.25f);
  // No dead zone is applied here, unlike in the two-axis actions: x is still -0.75, and LeftY,
  // clamped from 2 to 1, becomes -1.
  EXPECT_EQ(p.leftStick(), Vec2(-0.75f, -1.0f));  // y up: stick pulled towards the player

  Frame(in);  // held buttons and axes stay, the frame flags clear
  EXPECT_FALSE(in.anyPadButtonDown());
  EXPECT_TRUE(in.FindPad(1)->GetButton(PadButton::DPadLeft));
  EXPECT_FLOAT_EQ(in.FindPad(0)->GetAxis(PadAxis::LeftX), -0.75f);
}

TEST(InputTouches, Phases) {
  Input in;
  Frame(in, {E::TouchBegin(5, 100, 200)});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).id, 5);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(100, 200));

  Frame(in);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  // The list follows the order in which fingers touched down, so touch 5 keeps index 0 when touch
  // 6 joins and also when both end.
  Frame(in, {E::TouchMove(5, 110, 210), E::TouchBegin(6, 1, 2)});
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(110, 210));
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);

  Frame(in, {E::TouchEnd(5, 120, 220), E::TouchCancel(6, 3, 4)});
  ASSERT_EQ(in.touchCount(), 2);  // still listed in the frame they end
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(120, 220));
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Canceled);

  Frame(in, {E::TouchMove(5, 0, 0), E::TouchEnd(9, 0, 0)});  // fingers that are not down: ignored
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTouches, TapWithinOneFrameShowsBothPhases) {
  Input in;
  // A touch has one phase per frame, so unlike a key it cannot show its start and end together.
  // The end is held back to the next frame: this one reads Began at the moved position (12, 12),
  // the next reads Ended at (15, 15), and the one after lists no touch.
  Frame(in, {E::TouchBegin(1, 10, 10), E::TouchMove(1, 12, 12), E::TouchEnd(1, 15, 15)});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(12, 12));
  Frame(in);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(15, 15));
  Frame(in);
  EXPECT_EQ(in.touchCount(), 0);

  // The same id touching again in the frame it lifted is a new touch in the next frame,
  // and the events after it keep their order.
  Frame(in, {E::TouchBegin(2, 0, 0)});
  Frame(in,
        {E::TouchEnd(2, 1, 1), E::TouchBegin(2, 50, 50), E::TouchMove(2, 60, 60), E::TouchBegin(3, 7, 7)});
  // The old touch 2 takes this frame to end, so its new begin and the move that follows wait for
  // the next one. Touch 3 is not held up and begins now, which puts it ahead of the new touch 2 in
  // the list.
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(1).id, 3);
  Frame(in);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).id, 3);
  EXPECT_EQ(in.GetTouch(1).id, 2);
  // The waiting begin and move are applied in the same frame, so the phase is Began while the
  // position is already the moved one.
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(1).position, Vec2(60, 60));
}

TEST(InputFocus, GainedLostAndQuit) {
  Input in;
  Frame(in);
  EXPECT_TRUE(in.hasFocus());
  EXPECT_FALSE(in.focusGained());
  Frame(in, {E::FocusGained()});  // already focused: no change
  EXPECT_FALSE(in.focusGained());
  Frame(in, {E::FocusLost()});
  EXPECT_TRUE(in.focusLost());
  EXPECT_FALSE(in.hasFocus());
  Frame(in);
  EXPECT_FALSE(in.focusLost());
  EXPECT_FALSE(in.hasFocus());
  // The window is out of focus when this frame starts, so all three events are real changes: both
  // edge flags are set, and the last event decides hasFocus.
  Frame(in, {E::FocusGained(), E::FocusLost(), E::FocusGained()});
  EXPECT_TRUE(in.focusGained());
  EXPECT_TRUE(in.focusLost());
  EXPECT_TRUE(in.hasFocus());

  EXPECT_FALSE(in.quitRequested());
  Frame(in, {E::Quit()});
  EXPECT_TRUE(in.quitRequested());
  Frame(in);
  EXPECT_FALSE(in.quitRequested());
}

// A stand-in for the device layer: a list of pads it reports as attached, plus queued
// events per frame, as later tests of device handling use it.
class FakeDevices : public InputSource {
 public:
  std::vector<std::pair<int32_t, std::string>> attach;
  std::vector<InputEvent> next;
  int polls = 0;
  // Connects go out before the queued events, because a button event for a pad that is not yet
  // connected would be dropped. Both lists are emptied, so what a test sets up is delivered once,
  // at the next poll.
  void Poll(std::vector<InputEvent>& out) override {
    for (auto& [id, name] : attach) out.push_back(InputEvent::PadConnect(id, name));
    attach.clear();
    for (auto& e : next) out.push_back(e);
    next.clear();
    ++polls;
  }
};

TEST(InputSources, SourceEventsComeBeforeInjectedOnes) {
  Input in;
  auto fake = std::make_unique<FakeDevices>();
  // SetSource takes ownership, so the test keeps a plain pointer to fill the lists and read the
  // count. It must not be used once the source is replaced at the end.
  FakeDevices* devices = fake.get();
  in.SetSource(std::move(fake));
  devices->attach = {{11, "Wireless Controller"}, {12, "Xbox One Controller"}};
  devices->next = {E::KeyDown(Key::R), E::PadDown(12, PadButton::Y)};
  // Injected before BeginFrame polls the source, yet applied after the source's events. The result
  // shows the order: down then up leaves both edges set and the key released, while up then down
  // would ignore the up and leave R held.
  in.Inject(E::KeyUp(Key::R));
  in.BeginFrame();
  EXPECT_EQ(devices->polls, 1);
  ASSERT_EQ(in.pads().size(), 2u);
  EXPECT_EQ(in.pads()[1].name(), "Xbox One Controller");
  EXPECT_TRUE(in.pads()[1].GetButtonDown(PadButton::Y));
  EXPECT_TRUE(in.GetKeyDown(Key::R));  // down from the source, up injected after it
  EXPECT_TRUE(in.GetKeyUp(Key::R));
  EXPECT_FALSE(in.GetKey(Key::R));

  in.SetSource(nullptr);  // injected events keep working without a source
  Frame(in, {E::KeyDown(Key::Escape)});
  EXPECT_TRUE(in.GetKeyDown(Key::Escape));
}

}  // namespace
}  // namespace engine
