// The player's controls file: the defaults, reading it entry by entry (every refusal
// named, no action left that cannot be pressed), a damaged file set aside, and the
// rebinding rule that swaps a key between two actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "game/ball/ball_actions.h"
#include "game/ball/control_bindings.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

using engine::InputBinding;
using engine::Key;
using engine::PadControl;

InputBinding K(Key k) {
  return InputBinding::ForKey(k);
}
InputBinding P(PadControl c) {
  return InputBinding::ForPad(c);
}

TEST(ControlBindingsTest, TheDefaultsAreTheDebugSetAndSurviveTheFile) {
  const ControlBindings d = ControlBindings::Defaults();
  EXPECT_EQ(d.Of("Action"),
            (std::vector<InputBinding>{K(Key::Space), P(PadControl::Action1), P(PadControl::Button0)}));
  // Keys first, then pad controls, as the file lists them.
  EXPECT_EQ(d.Of("Restart"), (std::vector<InputBinding>{K(Key::R), P(PadControl::Action4)}));
  std::vector<std::string> problems;
  bool damaged = true;
  EXPECT_EQ(ControlBindings::FromJson(d.ToJson(), problems, damaged), d);
  EXPECT_FALSE(damaged);
  EXPECT_TRUE(problems.empty()) << problems.front();
  // A set given the table reads it.
  BallActions set(nullptr);
  d.ApplyTo(set);
  EXPECT_EQ(set.Start->bindings(), d.Of("Start"));
}

TEST(ControlBindingsTest, BadEntriesAreRefusedOneByOneAndEveryActionKeepsABinding) {
  const char* text = R"({"format": 1,
    "Jump": {"keys": ["J"]},
    "Action": {"keys": ["J", "Spaec", 7, "J"], "pad": ["Action3", "Wiggle"]},
    "Restart": {"keys": "R"},
    "Move Left": ["A"],
    "Move Up": {"keys": ["F11", "J"], "pad": []},
    "Move Down": {"keys": ["LeftAlt"]},
    "Start": {"keys": [], "pad": []}})";
  std::vector<std::string> problems;
  bool damaged = false;
  const ControlBindings t = ControlBindings::FromJson(text, problems, damaged);
  EXPECT_FALSE(damaged);
  auto said = [&](const std::string& part) {
    for (const std::string& p : problems)
      if (p.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(said("\"Jump\": no such action"));
  EXPECT_TRUE(said("\"Action\": key \"Spaec\" is unknown"));
  EXPECT_TRUE(said("\"Action\": \"keys\" holds 7"));
  EXPECT_TRUE(said("\"Action\": \"J\" is already bound to \"Action\""));
  EXPECT_TRUE(said("\"Action\": pad control \"Wiggle\" is unknown"));
  EXPECT_TRUE(said("\"Restart\": \"keys\" is not a list"));
  EXPECT_TRUE(said("\"Move Left\": not an object"));
  EXPECT_TRUE(said("\"Move Up\": key \"F11\" is kept for full screen"));
  EXPECT_TRUE(said("\"Move Up\": \"J\" is already bound to \"Action\""));
  EXPECT_TRUE(said("\"Start\": no binding left"));
  EXPECT_EQ(t.Of("Action"), (std::vector<InputBinding>{K(Key::J), P(PadControl::Action3)}));
  // An Alt key is bound as a tap, so that Alt+Tab or an Alt+drag never fire it.
  EXPECT_EQ(t.Of("Move Down"), (std::vector<InputBinding>{InputBinding::ForKeyTap(Key::LeftAlt)}));
  // Refused entries keep their defaults; emptied ones take back their free defaults.
  EXPECT_EQ(t.Of("Move Left"), ControlBindings::Defaults().Of("Move Left"));
  EXPECT_EQ(t.Of("Restart"), ControlBindings::Defaults().Of("Restart"));
  EXPECT_EQ(t.Of("Start"), ControlBindings::Defaults().Of("Start"));
  EXPECT_EQ(t.Of("Move Up"), ControlBindings::Defaults().Of("Move Up"));
  for (std::string_view a : ControlBindings::kActions) EXPECT_FALSE(t.Of(a).empty()) << a;
}

TEST(ControlBindingsTest, ADefaultTakenByTheFileGoesToTheFileAndAnEmptiedActionFallsBack) {
  // Restart takes Space: Action, left out, loses its Space but keeps its pad buttons.
  std::vector<std::string> problems;
  bool damaged = false;
  ControlBindings t =
      ControlBindings::FromJson(R"({"format": 1, "Restart": {"keys": ["Space"]}})", problems, damaged);
  EXPECT_EQ(t.Of("Restart"), (std::vector<InputBinding>{K(Key::Space)}));
  EXPECT_EQ(t.Of("Action"), (std::vector<InputBinding>{P(PadControl::Action1), P(PadControl::Button0)}));
  // Every default of Start taken by the others and Start emptied: the defaults as a whole.
  problems.clear();
  t = ControlBindings::FromJson(
      R"({"format": 1, "Start": {"keys": []}, "Action": {"keys": ["Escape"], "pad": ["Start", "Action2"]}})",
      problems, damaged);
  EXPECT_EQ(t, ControlBindings::Defaults());
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems.back().find("the default controls are used"), std::string::npos) << problems.back();
}

TEST(ControlBindingsTest, ADamagedFileIsSetAsideWithALogLineAndTheDefaultsHold) {
  for (const char* text : {"{not json", "[1, 2]", R"({"Action": {"keys": ["J"]}})", R"({"format": 2})"}) {
    SCOPED_TRACE(text);
    gbtest::TempDataFolder folder;
    std::ofstream(folder.path() / ControlBindings::kFileName) << text;
    engine::LogCapture log;
    EXPECT_EQ(ControlBindings::Load(), ControlBindings::Defaults());
    EXPECT_EQ(log.CountPrefix("Controls: bindings.json is damaged"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / ControlBindings::kFileName));
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
      aside += e.path().filename().string().rfind("bindings.json.damaged-", 0) == 0;
    EXPECT_EQ(aside, 1);
  }
  // A good file is read back as it was stored; a missing one is the defaults.
  gbtest::TempDataFolder folder;
  EXPECT_EQ(ControlBindings::Load(), ControlBindings::Defaults());
  ControlBindings t = ControlBindings::Defaults();
  ASSERT_TRUE(t.Rebind("Action", K(Key::J)));
  ASSERT_TRUE(t.Save());
  engine::LogCapture log;
  EXPECT_EQ(ControlBindings::Load(), t);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ControlBindingsTest, RebindingSwapsWithTheActionThatHeldTheKey) {
  ControlBindings t = ControlBindings::Defaults();
  std::string swapped;
  // R to Action: Restart, which held R, takes Action's Space.
  ASSERT_TRUE(t.Rebind("Action", K(Key::R), &swapped));
  EXPECT_EQ(swapped, "Restart");
  EXPECT_EQ(t.Of("Action"),
            (std::vector<InputBinding>{K(Key::R), P(PadControl::Action1), P(PadControl::Button0)}));
  EXPECT_EQ(t.Of("Restart"), (std::vector<InputBinding>{K(Key::Space), P(PadControl::Action4)}));
  // A pad control swaps among pad controls: Y to Action, Restart gets A.
  ASSERT_TRUE(t.Rebind("Action", P(PadControl::Action4), &swapped));
  EXPECT_EQ(swapped, "Restart");
  EXPECT_EQ(t.Of("Restart").back(), P(PadControl::Action1));
  // An action's own second key becomes its first: no swap with another action.
  ASSERT_TRUE(t.Rebind("Move Left", K(Key::A), &swapped));
  EXPECT_EQ(swapped, "");
  EXPECT_EQ(t.Of("Move Left"),
            (std::vector<InputBinding>{K(Key::A), K(Key::LeftArrow), P(PadControl::LeftStickLeft),
                                       P(PadControl::DPadLeft)}));
  // A new key nobody holds.
  ASSERT_TRUE(t.Rebind("Start", K(Key::P), &swapped));
  EXPECT_EQ(t.Of("Start").front(), K(Key::P));
  EXPECT_EQ(swapped, "");
  // F11 and unknown actions are refused.
  EXPECT_FALSE(t.Rebind("Start", K(Key::F11)));
  EXPECT_FALSE(t.Rebind("Jump", K(Key::J)));
  // Taking the only control of an action, with nothing to give back, is refused.
  std::vector<std::string> problems;
  bool damaged = false;
  ControlBindings lone = ControlBindings::FromJson(
      R"({"format": 1, "Restart": {"keys": ["R"], "pad": []}, "Start": {"keys": [], "pad": ["Start"]}})",
      problems, damaged);
  const ControlBindings before = lone;
  EXPECT_FALSE(lone.Rebind("Start", K(Key::R)));
  EXPECT_EQ(lone, before);
  for (std::string_view a : ControlBindings::kActions) EXPECT_FALSE(t.Of(a).empty()) << a;
}

}  // namespace
}  // namespace game
