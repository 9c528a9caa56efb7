/*
 * Feeds hand-written key, pointer, pad and focus events into an Input and checks what player
 * actions, two-axis actions and the device list report frame by frame. Events go in through
 * Inject, and BeginFrame then updates the action sets registered with that Input, so an action is
 * read after BeginFrame and describes the frame just begun. Held keys, buttons and stick positions
 * carry over from frame to frame without being sent again, so a test sends changes and lets state
 * build up. Many tests run a table of cases, with a fresh Input for each case so that nothing held
 * leaks into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_devices.h"
#include "engine/input/player_action_set.h"

namespace engine {
namespace {

using E = InputEvent;

// Runs one whole frame: the events are injected in list order before BeginFrame, so they all count
// as happening in the same frame. With no events the frame still advances, which is how a press
// turns into a hold.
void Frame(Input& in, std::initializer_list<InputEvent> events = {}) {
  for (const InputEvent& e : events) in.Inject(e);
  in.BeginFrame();
}

// A set with one action "Jump" on Space and pad action 1, registered with `in`.
struct OneAction {
  explicit OneAction(Input& in) : set(&in), jump(set.CreatePlayerAction("Jump")) {
    jump.AddDefaultBinding(Key::Space);
    jump.AddDefaultBinding(PadControl::Action1);
  }
  // The set must stay declared before the reference: members are initialized in declaration order,
  // and jump refers to an action that set creates and owns.
  PlayerActionSet set;
  PlayerAction& jump;
};

TEST(PlayerActionState, PressedThisFrameAcrossFrames) {
  struct Case {
    const char* name;
    // One inner list per frame, its events in the order they arrive. An empty list is a frame in
    // which nothing changes, and expected needs an entry for it too, because both are indexed by
    // the same frame number.
    std::vector<std::vector<InputEvent>> frames;
    // Per frame: WasPressed, IsPressed, WasReleased.
    std::vector<std::array<bool, 3>> expected;
  };
  // Edges belong to the action as a whole, not to its bindings. In the two-binding case Space goes
  // down in frame 1 and the pad button in frame 2; letting go of Space in frame 3 is no release,
  // because the pad still holds the action until frame 4. A tap inside one frame reads as pressed
  // for that frame and reports its release in the next, so a quick tap is not lost.
  const std::vector<Case> cases = {
      {"key press, hold, release",
       {{E::KeyDown(Key::Space)}, {}, {E::KeyUp(Key::Space)}, {}},
       {{{true, true, false}}, {{false, true, false}}, {{false, false, true}}, {{false, false, false}}}},
      {"a tap within one frame is a press of that frame",
       {{E::KeyDown(Key::Space), E::KeyUp(Key::Space)}, {}},
       {{{true, true, false}}, {{false, false, true}}}},
      {"a second binding going down while the first is held is no new press",
       {{E::PadConnect(1, "Pad")},
        {E::KeyDown(Key::Space)},
        {E::PadDown(1, PadButton::A)},
        {E::KeyUp(Key::Space)},
        {E::PadUp(1, PadButton::A)}},
       {{{false, false, false}},
        {{true, true, false}},
        {{false, true, false}},
        {{false, true, false}},
        {{false, false, true}}}},
      {"pad button of any pad",
       {{E::PadConnect(1, "Pad one"), E::PadConnect(2, "Pad two")}, {E::PadDown(2, PadButton::A)}, {}},
       {{{false, false, false}}, {{true, true, false}}, {{false, true, false}}}},
      {"unbound keys and buttons do nothing",
       {{E::PadConnect(1, "Pad"), E::KeyDown(Key::Return), E::PadDown(1, PadButton::B)}},
       {{{false, false, false}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    // Declared after the Input, so the set is destroyed first while the Input it is registered
    // with still exists.
    OneAction a(in);
    for (size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      for (const InputEvent& e : c.frames[f]) in.Inject(e);
      in.BeginFrame();
      EXPECT_EQ(a.jump.WasPressed(), c.expected[f][0]);
      EXPECT_EQ(a.jump.IsPressed(), c.expected[f][1]);
      EXPECT_EQ(a.jump.WasReleased(), c.expected[f][2]);
      // Buttons and keys are digital: the value is exactly 1 while pressed and 0 otherwise, so an
      // exact comparison is right here.
      EXPECT_EQ(a.jump.value(), c.expected[f][1] ? 1.0f : 0.0f);
    }
  }
}

// A key bound to fire on release (Alt for a restart) fires in the frame it is let go,
// and only when nothing else was pressed while it was held: Alt+Tab or Alt+F4 never do.
TEST(PlayerActionBindings, AReleaseBindingFiresWhenItsKeyIsLetGoAlone) {
  struct Case {
    const char* name;
    std::vector<std::vector<InputEvent>> frames;
    std::vector<bool> fired;  // WasPressed per frame
  };
  const Key alt = Key::LeftAlt;
  // Spoiling sticks until Alt is let go: in the Tab case Tab is already up a frame before Alt, and
  // the release still does not fire. What counts is something going down during the hold, so an
  // arrow key held from before leaves the tap intact. Losing focus spoils it as well, even though
  // the key-up arrives after focus returns.
  const std::vector<Case> cases = {
      {"alone: on release, not on press",
       {{E::KeyDown(alt)}, {}, {E::KeyUp(alt)}, {}},
       {false, false, true, false}},
      {"a tap within one frame", {{E::KeyDown(alt), E::KeyUp(alt)}, {}}, {true, false}},
      {"the other Alt key counts the same",
       {{E::KeyDown(Key::RightAlt)}, {E::KeyUp(Key::RightAlt)}},
       {false, true}},
      {"with Tab while held: none",
       {{E::KeyDown(alt)}, {E::KeyDown(Key::Tab)}, {E::KeyUp(Key::Tab)}, {E::KeyUp(alt)}},
       {false, false, false, false}},
      {"with F4 in the same frame: none",
       {{E::KeyDown(alt), E::KeyDown(Key::F4)}, {E::KeyUp(alt)}},
       {false, false}},
      {"with Enter let go together: none",
       {{E::KeyDown(alt)}, {E::KeyDown(Key::Return)}, {E::KeyUp(Key::Return), E::KeyUp(alt)}},
       {false, false, false}},
      {"a mouse drag while held (Alt+drag moves the window): none",
       {{E::KeyDown(alt)},
        {E::PointerDown(PointerButton::Left)},
        {E::PointerMove(40, 30)},
        {E::PointerUp(PointerButton::Left)},
        {E::KeyUp(alt)}},
       {false, false, false, false, false}},
      {"the window lost its focus while held: none",
       {{E::KeyDown(alt)}, {E::FocusLost()}, {E::FocusGained(), E::KeyUp(alt)}},
       {false, false, false}},
      {"a key already held before Alt does not spoil it",
       {{E::KeyDown(Key::RightArrow)}, {E::KeyDown(alt)}, {E::KeyUp(alt)}},
       {false, false, true}},
      {"a spoilt tap does not spoil the next one",
       {{E::KeyDown(alt), E::KeyDown(Key::Tab)},
        {E::KeyUp(alt), E::KeyUp(Key::Tab)},
        {E::KeyDown(alt)},
        {E::KeyUp(alt)}},
       {false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    PlayerActionSet set(&in);
    PlayerAction& restart = set.CreatePlayerAction("Restart");
    // One tap binding covers both Alt keys, which is why the case using the right Alt expects the
    // same result as the left.
    restart.AddDefaultBinding(InputBinding::ForKeyTap(Key::LeftAlt, Key::RightAlt));
    // An ordinary press binding sits beside the tap binding on the same action. No case presses R,
    // so each expected press must come from the Alt binding.
    restart.AddDefaultBinding(Key::R);
    for (size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      for (const InputEvent& e : c.frames[f]) in.Inject(e);
      in.BeginFrame();
      EXPECT_EQ(restart.WasPressed(), c.fired[f]);
    }
  }
}

TEST(PlayerActionBindings, EachPadControlReadsItsButtonOrStickDirection) {
  struct Case {
    PadControl control;
    InputEvent event;  // on pad 7
  };
  const std::vector<Case> cases = {
      {PadControl::Action1, E::PadDown(7, PadButton::A)},
      {PadControl::Action2, E::PadDown(7, PadButton::B)},
      {PadControl::Action3, E::PadDown(7, PadButton::X)},
      {PadControl::Action4, E::PadDown(7, PadButton::Y)},
      {PadControl::Start, E::PadDown(7, PadButton::Start)},
      {PadControl::DPadUp, E::PadDown(7, PadButton::DPadUp)},
      {PadControl::DPadDown, E::PadDown(7, PadButton::DPadDown)},
      {PadControl::DPadLeft, E::PadDown(7, PadButton::DPadLeft)},
      {PadControl::DPadRight, E::PadDown(7, PadButton::DPadRight)},
      {PadControl::Button0, E::PadDown(7, PadButton::A)},
      // Stick y is positive DOWN as SDL reports it.
      {PadControl::LeftStickUp, E::PadAxisMove(7, PadAxis::LeftY, -1)},
      {PadControl::LeftStickDown, E::PadAxisMove(7, PadAxis::LeftY, 1)},
      {PadControl::LeftStickLeft, E::PadAxisMove(7, PadAxis::LeftX, -1)},
      {PadControl::LeftStickRight, E::PadAxisMove(7, PadAxis::LeftX, 1)},
      {PadControl::LeftShoulder, E::PadDown(7, PadButton::LeftShoulder)},
      {PadControl::RightShoulder, E::PadDown(7, PadButton::RightShoulder)},
      {PadControl::Back, E::PadDown(7, PadButton::Back)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PadControlName(c.control)));
    Input in;
    PlayerActionSet set(&in);
    // One action per control, so that each shows whether the event reached it.
    std::vector<PlayerAction*> byControl;
    // The cast relies on the controls being numbered from 0 up to kPadControlCount without gaps.
    // The same index later finds the action again in byControl.
    for (int i = 0; i < kPadControlCount; ++i) {
      auto control = static_cast<PadControl>(i);
      PlayerAction& a = set.CreatePlayerAction(std::string(PadControlName(control)));
      a.AddDefaultBinding(control);
      byControl.push_back(&a);
    }
    Frame(in, {E::PadConnect(7, "Pad")});
    Frame(in, {c.event});
    for (int i = 0; i < kPadControlCount; ++i) {
      auto control = static_cast<PadControl>(i);
      // PadButton::Count marks a control that reads no button, such as a stick direction. Without
      // the first test two stick directions would compare equal and be expected to fire together.
      // For a press of A, both Action1 and Button0 are expected; for left stick y at -1,
      // LeftStickUp alone.
      bool sameButton = PadControlButton(control) != PadButton::Count &&
                        PadControlButton(control) == PadControlButton(c.control);
      bool expected = control == c.control || sameButton;
      EXPECT_EQ(byControl[i]->IsPressed(), expected) << PadControlName(control);
      EXPECT_EQ(byControl[i]->WasPressed(), expected) << PadControlName(control);
    }
  }
  // Action 1 and button 0 are the same physical button on the standard pad.
  EXPECT_EQ(PadControlButton(PadControl::Button0), PadButton::A);
  EXPECT_EQ(PadControlButton(PadControl::LeftStickLeft), PadButton::Count);
  // Each button a control reads maps back to it; A to action 1, not button 0.
  for (int b = 0; b < kPadButtonCount; ++b) {
    const auto button = static_cast<PadButton>(b);
    const std::optional<PadControl> c = PadControlForButton(button);
    // These three buttons have no control bound to them, so the lookup must give an empty optional
    // rather than some default control.
    if (button == PadButton::Guide || button == PadButton::LeftStick || button == PadButton::RightStick) {
      EXPECT_FALSE(c) << PadButtonName(button);
      continue;
    }
    // An assert rather than an expect, because the next lines dereference the optional and must
    // not run when it is empty.
    ASSERT_TRUE(c) << PadButtonName(button);
    EXPECT_EQ(PadControlButton(*c), button);
    EXPECT_NE(*c, PadControl::Button0);
  }
}

TEST(PlayerActionBindings, EitherOfTwoKeysAndNoDuplicates) {
  Input in;
  PlayerActionSet set(&in);
  PlayerAction& alt = set.CreatePlayerAction("Alt");
  alt.AddDefaultBinding(InputBinding::ForKey(Key::LeftAlt, Key::RightAlt));
  alt.AddDefaultBinding(InputBinding::ForKey(Key::LeftAlt, Key::RightAlt));
  alt.AddDefaultBinding(Key::R);
  alt.AddDefaultBinding(Key::R);
  // Four bindings were added but two remain, the Alt pair and R, since adding an equal binding
  // again has no effect.
  EXPECT_EQ(alt.bindings().size(), 2u);
  Frame(in, {E::KeyDown(Key::RightAlt)});
  EXPECT_TRUE(alt.WasPressed());
  // Swapping one Alt for the other within a frame leaves the binding held in both frames, so it is
  // neither a release nor a new press.
  Frame(in, {E::KeyUp(Key::RightAlt), E::KeyDown(Key::LeftAlt)});
  EXPECT_TRUE(alt.IsPressed());
  EXPECT_FALSE(alt.WasPressed());
}

// Left stick values as SDL reports them (y down) and the two-axis value they give.
TEST(TwoAxisActionValue, RadialDeadZoneWithRescaling) {
  struct Case {
    const char* name;
    float x, y;         // raw stick, SDL orientation
    float ex, ey;       // expected value, y up
    bool rightPressed;  // Right crosses the press threshold
  };
  // Each component of a unit vector at 45 degrees, about 0.707.
  const float d = std::sqrt(0.5f);
  // The dead zone works on the stick's length, not on each axis: 0.13 on both axes has length 0.18
  // and reads as zero. The expected lengths follow a line from 0 at 0.2 to 1 at 0.9, so 0.55 gives
  // 0.35 / 0.7 = 0.5 and 0.3 gives 0.1 / 0.7 = 1/7. A full diagonal of length 1.41 is cut to 1
  // with its direction kept, and y changes sign.
  const std::vector<Case> cases = {
      {"centred", 0, 0, 0, 0, false},
      {"drift inside the dead zone", 0.19f, 0, 0, 0, false},
      {"diagonal drift inside the dead zone", 0.13f, -0.13f, 0, 0, false},
      {"rescaled between the edges", 0.55f, 0, 0.5f, 0, true},
      {"just past the inner edge", 0.3f, 0, 1.0f / 7.0f, 0, false},
      {"full right", 1, 0, 1, 0, true},
      {"short of the rim reads full", 0, -0.9f, 0, 1, false},
      {"up is negative SDL y", 0, -0.55f, 0, 0.5f, false},
      {"full diagonal keeps its direction at length 1", 1, 1, d, -d, true},
      {"left", -0.55f, 0, -0.5f, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    PlayerActionSet set(&in);
    PlayerAction& left = set.CreatePlayerAction("Left");
    PlayerAction& right = set.CreatePlayerAction("Right");
    PlayerAction& down = set.CreatePlayerAction("Down");
    PlayerAction& up = set.CreatePlayerAction("Up");
    left.AddDefaultBinding(PadControl::LeftStickLeft);
    right.AddDefaultBinding(PadControl::LeftStickRight);
    down.AddDefaultBinding(PadControl::LeftStickDown);
    up.AddDefaultBinding(PadControl::LeftStickUp);
    // The order is negative x, positive x, negative y, positive y; swapping a pair would mirror
    // that axis.
    TwoAxisAction& move = set.CreateTwoAxisAction(left, right, down, up);
    Frame(in, {E::PadConnect(3, "Pad")});
    // Both axes go into the same frame because the result depends on their combined length.
    Frame(in, {E::PadAxisMove(3, PadAxis::LeftX, c.x), E::PadAxisMove(3, PadAxis::LeftY, c.y)});
    EXPECT_NEAR(move.x(), c.ex, 1e-5f);
    EXPECT_NEAR(move.y(), c.ey, 1e-5f);
    EXPECT_LE(move.value().Length(), 1.0f + 1e-5f);
    // An action can have a value without counting as pressed: a stick at 0.3 gives Right 1/7,
    // which is below the press threshold, while 0.5 is above it.
    EXPECT_EQ(right.IsPressed(), c.rightPressed);
  }
}

TEST(TwoAxisActionValue, KeysGiveWholeStepsAndMixWithTheStick) {
  Input in;
  PlayerActionSet set(&in);
  PlayerAction& left = set.CreatePlayerAction("Left");
  PlayerAction& right = set.CreatePlayerAction("Right");
  PlayerAction& down = set.CreatePlayerAction("Down");
  PlayerAction& up = set.CreatePlayerAction("Up");
  left.AddDefaultBinding(Key::A);
  right.AddDefaultBinding(Key::D);
  right.AddDefaultBinding(PadControl::LeftStickRight);
  down.AddDefaultBinding(Key::S);
  up.AddDefaultBinding(Key::W);
  TwoAxisAction& move = set.CreateTwoAxisAction(left, right, down, up);

  // Keys are not limited to length 1 as the stick is: D and W together give (1, 1), whose length
  // is 1.41.
  Frame(in, {E::PadConnect(1, "Pad"), E::KeyDown(Key::D), E::KeyDown(Key::W)});
  EXPECT_EQ(move.value(), Vec2(1, 1));
  Frame(in, {E::KeyDown(Key::A)});  // opposite keys cancel out
  EXPECT_EQ(move.value(), Vec2(0, 1));
  Frame(in, {E::KeyUp(Key::A), E::KeyUp(Key::W), E::PadAxisMove(1, PadAxis::LeftX, 0.55f)});
  EXPECT_EQ(move.value(), Vec2(1, 0));  // the key's 1 beats the stick's 0.5
  // The stick has not moved since the last frame, so Right falls back from the key's 1 to the
  // stick's rescaled 0.5.
  Frame(in, {E::KeyUp(Key::D)});
  EXPECT_NEAR(move.x(), 0.5f, 1e-5f);
  // Left is 1 from the key and Right 0.5 from the stick, so x is 0.5 - 1 = -0.5: opposite sides
  // subtract, while bindings on one side take the larger value.
  Frame(in, {E::KeyDown(Key::A)});  // key left against stick right
  EXPECT_NEAR(move.x(), -0.5f, 1e-5f);
}

// Space and pad action 1 on one action; who sees what depends on the device tie.
TEST(PlayerActionSetDevice, TiedToOnePadOrToNone) {
  Input in;
  OneAction untied(in);
  OneAction tied(in);
  // The tie is by pad id and may be set before that pad is connected; device() reports it at once.
  tied.set.TieToPad(2);
  EXPECT_EQ(tied.set.device(), std::optional<int32_t>(2));
  EXPECT_FALSE(untied.set.device().has_value());

  Frame(in, {E::PadConnect(1, "Pad one"), E::PadConnect(2, "Pad two")});
  Frame(in, {E::KeyDown(Key::Space)});
  EXPECT_TRUE(untied.jump.WasPressed());
  EXPECT_FALSE(tied.jump.IsPressed()) << "a set tied to a pad reads no keys";
  // Space goes up and pad one's button goes down in one frame, so the untied action stays pressed
  // across the change of device.
  Frame(in, {E::KeyUp(Key::Space), E::PadDown(1, PadButton::A)});
  EXPECT_TRUE(untied.jump.IsPressed());
  EXPECT_FALSE(tied.jump.IsPressed()) << "another pad";
  Frame(in, {E::PadDown(2, PadButton::A)});
  EXPECT_TRUE(tied.jump.WasPressed());
  // Losing the pad ends the tied action's press with a normal release, although no button-up event
  // was sent.
  Frame(in, {E::PadDisconnect(2)});
  EXPECT_TRUE(tied.jump.WasReleased()) << "its pad is gone";
  EXPECT_TRUE(untied.jump.IsPressed()) << "pad one still holds the button";
  // A pad that comes back starts with its buttons up, so the press held before the disconnect does
  // not resume.
  Frame(in, {E::PadConnect(2, "Pad two")});
  EXPECT_FALSE(tied.jump.IsPressed());
  tied.set.Untie();
  // No event arrives in this frame, and pad one's button has been down for several frames. It
  // still counts as a press, because WasPressed follows the change in the action's own state,
  // which was up until now.
  Frame(in, {});
  EXPECT_TRUE(tied.jump.WasPressed()) << "untied again, it reads pad one";
}

TEST(PlayerActionSetRegistration, BeginFrameUpdatesRegisteredSetsOnly) {
  Input in;
  // Held by pointer so that the set can be destroyed while the Input lives on.
  auto registered = std::make_unique<OneAction>(in);
  // A set made with a null Input joins no list and changes state when Update is called by hand.
  PlayerActionSet byHand(nullptr);
  PlayerAction& handJump = byHand.CreatePlayerAction("Jump");
  handJump.AddDefaultBinding(Key::Space);
  EXPECT_EQ(in.actionSets().size(), 1u);

  Frame(in, {E::KeyDown(Key::Space)});
  EXPECT_TRUE(registered->jump.WasPressed());
  EXPECT_FALSE(handJump.IsPressed());
  // Update reads the Input's current state, so the key pressed in this frame still counts as a new
  // press for a set updated late.
  byHand.Update(in);
  EXPECT_TRUE(handJump.WasPressed());

  // Destroying the set takes it off the Input's list; otherwise the next BeginFrame would reach a
  // deleted set.
  registered.reset();
  EXPECT_TRUE(in.actionSets().empty());
  Frame(in);  // no dangling set is updated
}

TEST(PlayerActionSetRegistration, ASetOutlivingItsInputIsLeftUnregistered) {
  auto in = std::make_unique<Input>();
  PlayerActionSet set(in.get());
  EXPECT_EQ(set.input(), in.get());
  // The Input goes first here and clears the set's pointer to it, so the set does not keep a
  // dangling one for its own destruction.
  in.reset();
  EXPECT_EQ(set.input(), nullptr);
}

TEST(PlayerActionSetRegistration, ActionsInCreationOrderAndFoundByName) {
  PlayerActionSet set(nullptr);
  PlayerAction& b = set.CreatePlayerAction("B");
  PlayerAction& a = set.CreatePlayerAction("A");
  ASSERT_EQ(set.actions().size(), 2u);
  // The set keeps its actions by pointer, so the reference to B is still valid after A has been
  // added.
  EXPECT_EQ(set.actions()[0].get(), &b);
  EXPECT_EQ(set.actions()[1].get(), &a);
  EXPECT_EQ(set.FindAction("A"), &a);
  EXPECT_EQ(set.FindAction("C"), nullptr);
  EXPECT_EQ(&a.owner(), &set);
}

TEST(InputDevices, NamesAndAnyButtonPressedThisFrame) {
  Input in;
  // Pad 5 connects before pad 3, and the list keeps that order instead of sorting by id, so index
  // 0 is pad 5 throughout.
  Frame(in, {E::PadConnect(5, "Xbox One Controller"), E::PadConnect(3, "")});
  auto devices = AttachedDevices(in);
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].instanceId, 5);
  EXPECT_EQ(devices[0].name, "Xbox One Controller");
  EXPECT_EQ(devices[1].instanceId, 3);
  EXPECT_EQ(devices[1].name, "Unknown");
  EXPECT_FALSE(devices[0].anyButtonWasPressed);

  Frame(in, {E::PadDown(3, PadButton::DPadLeft), E::PadAxisMove(5, PadAxis::LeftX, 1),
             E::PadAxisMove(5, PadAxis::TriggerLeft, 1)});
  devices = AttachedDevices(in);
  EXPECT_FALSE(devices[0].anyButtonWasPressed) << "sticks and triggers are not buttons";
  EXPECT_TRUE(devices[1].anyButtonWasPressed);
  Frame(in);
  EXPECT_FALSE(AttachedDevices(in)[1].anyButtonWasPressed) << "held is not pressed";
}

}  // namespace
}  // namespace engine
