// The ball's action set: the actions in their creation order, the two-axis move, and the
// three ready-made binding sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "game/ball/ball_actions.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::InputBinding;
using engine::Key;
using engine::PadControl;
using Bindings = std::vector<InputBinding>;

InputBinding K(Key k) {
  return InputBinding::ForKey(k);
}
InputBinding P(PadControl c) {
  return InputBinding::ForPad(c);
}

// One row of an expected table. The bindings compare as a vector, so their order counts as well as
// their content.
struct ActionBindings {
  std::string action;
  Bindings bindings;
};

// The actions of `a` by name, in creation order, with their bindings.
std::vector<ActionBindings> Table(const BallActions& a) {
  std::vector<ActionBindings> out;
  for (const auto& action : a.actions()) out.push_back({action->name(), action->bindings()});
  return out;
}

// Compares row by row, so an action created in a different order fails even when its bindings are
// right. The size is asserted first because the loop indexes both vectors with one counter; a
// mismatch leaves this helper early, but the calling test runs on.
void ExpectTable(const BallActions& a, const std::vector<ActionBindings>& expected) {
  std::vector<ActionBindings> got = Table(a);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    // Puts the action's name in the failure message, since the loop would otherwise report the
    // same source line for whichever row differs.
    SCOPED_TRACE(expected[i].action);
    EXPECT_EQ(got[i].action, expected[i].action);
    EXPECT_EQ(got[i].bindings, expected[i].bindings);
  }
}

TEST(BallActions, ActionsInCreationOrderWithTheMoveBuiltFromThem) {
  // A set built directly has its seven actions but no bindings; the tests below get theirs from
  // the Create functions.
  BallActions a(nullptr);
  ExpectTable(a, {{"Action", {}},
                  {"Restart", {}},
                  {"Start", {}},
                  {"Move Left", {}},
                  {"Move Right", {}},
                  {"Move Up", {}},
                  {"Move Down", {}}});
  // These compare addresses: the member and the lookup by name must give the same object, so that
  // bindings set through one are seen through the other.
  EXPECT_EQ(a.Left, a.FindAction("Move Left"));
  EXPECT_EQ(a.Right, a.FindAction("Move Right"));
  EXPECT_EQ(a.Up, a.FindAction("Move Up"));
  EXPECT_EQ(a.Down, a.FindAction("Move Down"));
  EXPECT_EQ(a.Action, a.FindAction("Action"));
  EXPECT_EQ(a.Restart, a.FindAction("Restart"));
  EXPECT_EQ(a.Start, a.FindAction("Start"));
  // Asserted, not expected, because the next lines dereference it.
  ASSERT_NE(a.Move, nullptr);
  EXPECT_EQ(&a.Move->negativeX(), a.Left);
  EXPECT_EQ(&a.Move->positiveX(), a.Right);
  // Down is the negative side and Up the positive, so pressing up gives a positive y.
  EXPECT_EQ(&a.Move->negativeY(), a.Down);
  EXPECT_EQ(&a.Move->positiveY(), a.Up);
}

TEST(BallActions, DebugBindings) {
  auto a = BallActions::CreateWithDebugBindings();
  // The set is tied to no single device, which the two-pad test at the end relies on.
  EXPECT_FALSE(a->device().has_value());
  ExpectTable(
      *a, {
              {"Action", {K(Key::Space), P(PadControl::Action1), P(PadControl::Button0)}},
              {"Restart", {P(PadControl::Action4), K(Key::R)}},
              {"Start", {P(PadControl::Start), P(PadControl::Action2), K(Key::Escape)}},
              {"Move Left",
               {K(Key::LeftArrow), K(Key::A), P(PadControl::LeftStickLeft), P(PadControl::DPadLeft)}},
              {"Move Right",
               {K(Key::RightArrow), K(Key::D), P(PadControl::LeftStickRight), P(PadControl::DPadRight)}},
              {"Move Up", {K(Key::UpArrow), K(Key::W), P(PadControl::LeftStickUp), P(PadControl::DPadUp)}},
              {"Move Down",
               {K(Key::DownArrow), K(Key::S), P(PadControl::LeftStickDown), P(PadControl::DPadDown)}},
          });
}

TEST(BallActions, ControllerBindings) {
  auto a = BallActions::CreateWithControllerBindings();
  ExpectTable(*a, {
                      {"Action", {P(PadControl::Action1)}},
                      {"Restart", {P(PadControl::Action4)}},
                      {"Start", {}},
                      {"Move Left", {P(PadControl::LeftStickLeft), P(PadControl::DPadLeft)}},
                      {"Move Right", {P(PadControl::LeftStickRight), P(PadControl::DPadRight)}},
                      {"Move Up", {P(PadControl::LeftStickUp), P(PadControl::DPadUp)}},
                      {"Move Down", {P(PadControl::LeftStickDown), P(PadControl::DPadDown)}},
                  });
}

// Escape restarts in this set, while in the debug set it belongs to Start and R restarts. Start is
// left without a binding here.
TEST(BallActions, KeyboardBindings) {
  auto a = BallActions::CreateWithKeyboardBindings();
  ExpectTable(*a, {
                      {"Action", {K(Key::Space)}},
                      {"Restart", {K(Key::Escape)}},
                      {"Start", {}},
                      {"Move Left", {K(Key::LeftArrow), K(Key::A)}},
                      {"Move Right", {K(Key::RightArrow), K(Key::D)}},
                      {"Move Up", {K(Key::UpArrow), K(Key::W)}},
                      {"Move Down", {K(Key::DownArrow), K(Key::S)}},
                  });
}

// The debug set made while an engine runs registers with the engine's input and is
// current in every frame: the d-pad and the stick of any pad and the keys all reach it.
TEST(BallActions, DebugSetReadsKeysAndEveryPadThroughTheEngine) {
  // The fixture comes before the set, so that an engine is already running when the set is
  // created. Being declared first, it is also destroyed last, after the set.
  gbtest::SceneFixture f;
  auto a = BallActions::CreateWithDebugBindings();
  engine::Input& in = *f.engine.input();
  ASSERT_EQ(a->input(), &in);

  using E = engine::InputEvent;
  // Two pads, because the first check uses pad 2 and the second pad 1: a set listening to just one
  // of them would fail.
  in.Inject(E::PadConnect(1, "Pad one"));
  in.Inject(E::PadConnect(2, "Pad two"));
  f.Step();
  in.Inject(E::PadDown(2, engine::PadButton::DPadLeft));
  in.Inject(E::KeyDown(Key::W));
  f.Step();
  // Pad 2 supplies x = -1 and the keyboard y = 1 in the same frame. The diagonal is not scaled
  // down to length 1.
  EXPECT_EQ(a->Move->value(), engine::Vec2(-1, 1));
  // Both are let go in the frame that brings the stick input, otherwise left and up would still be
  // held at the next check.
  in.Inject(E::PadUp(2, engine::PadButton::DPadLeft));
  in.Inject(E::KeyUp(Key::W));
  in.Inject(E::PadAxisMove(1, engine::PadAxis::LeftY, 1));  // down, SDL orientation
  in.Inject(E::PadDown(1, engine::PadButton::B));           // pad action 2: Start
  f.Step();
  // The raw axis value of 1 drives Move Down, the negative y side, so it arrives as -1.
  EXPECT_EQ(a->Move->value(), engine::Vec2(0, -1));
  EXPECT_TRUE(a->Start->WasPressed());
  // Button B must reach Start alone and not spill over into Action, which has pad bindings of its
  // own.
  EXPECT_FALSE(a->Action->IsPressed());
  f.Step();
  // B is still held here, so this shows that WasPressed lasts for one frame per press and not for
  // as long as the button is down.
  EXPECT_FALSE(a->Start->WasPressed());
}

}  // namespace
}  // namespace game
