// The player's controls: for each of the seven actions of a ball (Move Left, Move Right,
// Move Up, Move Down, Action, Restart, Start) its keys and pad controls, kept in the data
// folder as the human-editable JSON file "bindings.json":
//
//   {"format": 1,
//    "Move Left": {"keys": ["LeftArrow", "A"], "pad": ["LeftStickLeft", "DPadLeft"]},
//    "Action": {"keys": ["Space"], "pad": ["Action1", "Button0"]}, ...}
//
// Key names are those of the input scripts (engine/input/input_script.h), pad controls
// those of engine/input/input_binding.h. An Alt key is bound as a tap (it fires when let
// go on its own, so Alt+Tab, Alt+F4 and an Alt+drag never do). An action left out of the
// file keeps its defaults (BallActions::CreateWithDebugBindings).
//
// Reading is forgiving entry by entry and never leaves an action that cannot be pressed:
//   - a file that is not a JSON object with "format": 1 is damaged: it is set aside
//     (renamed "bindings.json.damaged-<time>"), a log line says so and the defaults hold;
//   - an unknown action, an entry that is not an object, a "keys" or "pad" that is not a
//     list of names, an unknown name, F11 (the full-screen key), or a key or pad control
//     already bound (to this action or an earlier one) is refused alone, with a log line
//     naming the action and the entry;
//   - an action left with no binding takes back those of its defaults that no other
//     action holds (logged); if none is free, the whole file gives way to the defaults.
//
// Writing is atomic (DataFolder::WriteFile). One table serves a run (ForRun, read from
// the file at first use); ball sets made for the game follow it: ApplyToRun gives every
// such set the table at once after a change. Main thread only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_binding.h"
#include "engine/platform/data_folder.h"

namespace game {

class BallActions;

class ControlBindings {
 public:
  static constexpr const char* kFileName = "bindings.json";
  static constexpr int kFormat = 1;
  static constexpr int kActionCount = 7;
  // In the order the controls screen lists them.
  static constexpr std::array<std::string_view, kActionCount> kActions = {
      "Move Left", "Move Right", "Move Up", "Move Down", "Action", "Restart", "Start"};

  // The defaults: the debug set's bindings.
  static ControlBindings Defaults();
  // Reads `text` as the file's contents (see above). `problems` gets one line per refusal
  // (without the "Controls: " prefix); `damaged` is set when the whole file is unusable.
  static ControlBindings FromJson(std::string_view text, std::vector<std::string>& problems, bool& damaged);
  std::string ToJson() const;

  // The file from the data folder: missing is the defaults; damaged is set aside.
  // Every refusal is logged.
  static ControlBindings Load();
  engine::FileResult Save() const;

  // Index in kActions, or -1.
  static int ActionIndex(std::string_view action);
  const std::vector<engine::InputBinding>& Of(std::string_view action) const;
  // Replaces the bindings of the set's seven actions with this table's.
  void ApplyTo(BallActions& actions) const;

  // Binds `binding` as the first key (a key binding) or the first pad control (a pad
  // binding) of `action`. The action's old first binding of that kind goes to whichever
  // action held `binding` (the two swap places); with no old binding of that kind the
  // holder simply loses it, unless that would leave it with no binding at all: then
  // nothing changes and false is returned. `swappedWith` names the other action (empty
  // when none). F11 and an unknown action are refused (false).
  bool Rebind(std::string_view action, const engine::InputBinding& binding,
              std::string* swappedWith = nullptr);

  // The name shown for a binding: "Space", "Left arrow", "A" (pad action 1), ...
  static std::string DisplayName(const engine::InputBinding& binding);
  static std::optional<engine::InputBinding> KeyBinding(engine::Key key);

  // --- the run's table ------------------------------------------------------------
  // Read from the data folder at first use in a run.
  static const ControlBindings& ForRun();
  // Replaces the run's table, stores it and applies it to every set that follows it.
  // Returns the store's result (the table holds for the run either way).
  static engine::FileResult ChangeForRun(const ControlBindings& table);
  // Gives every BallActions of the current engine that follows the table (made by the
  // player list for the game's ball) the run's table.
  static void ApplyToRun();

  bool operator==(const ControlBindings&) const = default;

 private:
  std::array<std::vector<engine::InputBinding>, kActionCount> bindings_;
};

}  // namespace game
