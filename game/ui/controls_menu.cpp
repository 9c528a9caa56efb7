/*
 * Shows the run's control bindings as slot texts and turns one key press, pad button or stick push
 * into a new binding. A non-empty _captureAction is the whole capture state: BeginCapture sets it,
 * Update polls input only while it is set, and the ways out all pass through EndCapture, which
 * clears it, wakes the menus and rewrites the slots. EndCapture leaves the status line alone, so
 * callers write their message after it.
 */
#include "game/ui/controls_menu.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/ui/event_system.h"
#include "game/ball/control_bindings.h"

namespace game {

using engine::InputBinding;

void ControlsMenu::DeclareFields(engine::FieldList<ControlsMenu>& f) {
  f.Field("navigation", &ControlsMenu::navigation)
      .Field("keyTexts", &ControlsMenu::keyTexts)
      .Field("padTexts", &ControlsMenu::padTexts)
      .Field("status", &ControlsMenu::status)
      .Operation("CaptureKey", &ControlsMenu::CaptureKey)
      .Operation("CapturePad", &ControlsMenu::CapturePad)
      .Operation("ResetToDefaults", &ControlsMenu::ResetToDefaults);
}

void ControlsMenu::OnEnable() {
  SetStatus("");
  Refresh();
}

void ControlsMenu::OnDisable() {
  // Closing the page in mid-capture must still lift the suspension, or the event system would go
  // on ignoring input after the page is gone.
  if (capturing()) EndCapture();
}

void ControlsMenu::SetStatus(const std::string& text) {
  if (engine::Text* t = status.Get()) t->text = text;
}

void ControlsMenu::SuspendMenus(bool suspended) {
  if (navigation && navigation->eventSystem) navigation->eventSystem->SetInputSuspended(suspended);
}

void ControlsMenu::Refresh() {
  const ControlBindings& table = ControlBindings::ForRun();
  // The index i ties an action to its slot in both lists; a list shorter than kActions just leaves
  // the later actions without a text.
  for (size_t i = 0; i < ControlBindings::kActions.size(); ++i) {
    std::string keys, pads;
    // Each name once: action 1 and button 0 are both "A".
    std::vector<std::string> shown;
    for (const InputBinding& b : table.Of(ControlBindings::kActions[i])) {
      const std::string name = ControlBindings::DisplayName(b);
      if (std::find(shown.begin(), shown.end(), name) != shown.end()) continue;
      shown.push_back(name);
      std::string& into = b.kind == InputBinding::Kind::Key ? keys : pads;
      if (!into.empty()) into += " / ";
      into += name;
    }
    if (i < keyTexts.size())
      if (engine::Text* t = keyTexts[i].Get()) t->text = keys.empty() ? "-" : keys;
    if (i < padTexts.size())
      if (engine::Text* t = padTexts[i].Get()) t->text = pads.empty() ? "-" : pads;
  }
}

void ControlsMenu::CaptureKey(std::string action) {
  BeginCapture(std::move(action), InputBinding::Kind::Key);
}

void ControlsMenu::CapturePad(std::string action) {
  BeginCapture(std::move(action), InputBinding::Kind::Pad);
}

void ControlsMenu::BeginCapture(std::string action, InputBinding::Kind kind) {
  // The name is looked up before any state changes, so an unknown action leaves a capture already
  // running untouched.
  const int index = ControlBindings::ActionIndex(action);
  if (index < 0) {
    engine::Log::Info("Controls: no action \"" + action + "\" to rebind");
    return;
  }
  if (capturing()) EndCapture();
  _captureAction = std::move(action);
  _captureKind = kind;
  // Unscaled time keeps the deadline moving when game time is slowed or stopped: a capture begun
  // at 100.0 gives up at 108.0.
  _captureUntil = engine().time().unscaledTime() + kCaptureSeconds;
  SuspendMenus(true);
  // This has to precede the prompt below, because Refresh rewrites every slot and would erase it.
  Refresh();
  const auto& slots = kind == InputBinding::Kind::Key ? keyTexts : padTexts;
  if (static_cast<size_t>(index) < slots.size())
    if (engine::Text* t = slots[static_cast<size_t>(index)].Get())
      t->text = kind == InputBinding::Kind::Key ? "press a key" : "press a button";
  SetStatus(kind == InputBinding::Kind::Key
                ? "Press the new key for " + _captureAction + " (Esc: cancel)"
                : "Press the new pad button for " + _captureAction + " (Esc: cancel)");
}

void ControlsMenu::EndCapture() {
  _captureAction.clear();
  SuspendMenus(false);
  Refresh();
}

void ControlsMenu::CancelCapture(const std::string& why) {
  if (!capturing()) return;
  EndCapture();
  SetStatus(why);
}

void ControlsMenu::ResetToDefaults() {
  if (capturing()) EndCapture();
  ControlBindings::ChangeForRun(ControlBindings::Defaults());
  Refresh();
  SetStatus("The default controls are back");
}

void ControlsMenu::Finish(const InputBinding& binding) {
  // A copy, since EndCapture clears _captureAction and the messages still need the name.
  const std::string action = _captureAction;
  // Rebind edits a local table, so when it refuses, the run's controls stay as they were.
  ControlBindings table = ControlBindings::ForRun();
  std::string swapped;
  if (!table.Rebind(action, binding, &swapped)) {
    EndCapture();
    SetStatus(ControlBindings::DisplayName(binding) + " cannot be taken from the only control of its action");
    return;
  }
  // Stored before EndCapture, whose Refresh reads the run's table and would otherwise show the old
  // binding.
  ControlBindings::ChangeForRun(table);
  EndCapture();
  const std::string name = ControlBindings::DisplayName(binding);
  if (swapped.empty()) {
    SetStatus(action + ": " + name);
  } else {
    // What the other action has now in place of the key it gave up.
    std::string now;
    for (const InputBinding& b : ControlBindings::ForRun().Of(swapped))
      if (b.kind == binding.kind) {
        now = ControlBindings::DisplayName(b);
        break;
      }
    SetStatus(name + " was on " + swapped + ": swapped, " + swapped + " now has " +
              (now.empty() ? "-" : now));
  }
}

void ControlsMenu::Update() {
  if (!capturing()) return;
  const engine::Input* input = engine().input();
  if (!input) return;
  // The deadline is tested before any input, so a press arriving in the frame that reaches it is
  // dropped.
  if (engine().time().unscaledTime() >= _captureUntil)
    return CancelCapture("No key pressed: nothing changed");
  for (int b = 0; b < engine::kPointerButtonCount; ++b)
    if (input->GetPointerButtonDown(static_cast<engine::PointerButton>(b)))
      return CancelCapture("Cancelled: nothing changed");
  // Tested ahead of the key loop and for both kinds, so Escape cancels a pad capture too and can
  // never be bound here.
  if (input->GetKeyDown(engine::Key::Escape)) return CancelCapture("Cancelled: nothing changed");
  if (_captureKind == InputBinding::Kind::Key) {
    // Value 0 is skipped; if several keys go down in one frame, the lowest-numbered one is taken.
    for (int k = 1; k < engine::kKeyCount; ++k) {
      const auto key = static_cast<engine::Key>(k);
      if (!input->GetKeyDown(key)) continue;
      const std::optional<InputBinding> b = ControlBindings::KeyBinding(key);
      if (!b) return CancelCapture("F11 is the full-screen key: nothing changed");
      return Finish(*b);
    }
    return;
  }
  // The first pad with a press or push wins, and on each pad the buttons come before the stick.
  for (const engine::Pad& pad : input->pads()) {
    for (int b = 0; b < engine::kPadButtonCount; ++b) {
      const auto button = static_cast<engine::PadButton>(b);
      if (!pad.GetButtonDown(button)) continue;
      const std::optional<engine::PadControl> control = engine::PadControlForButton(button);
      if (!control) return CancelCapture("That button cannot be bound: nothing changed");
      return Finish(InputBinding::ForPad(*control));
    }
    const engine::Vec2 stick = pad.leftStick();
    constexpr float kPushed = 0.6f;
    if (stick.Length() >= kPushed) {
      // The longer axis decides and a tie counts as horizontal: (0.5, -0.7) has length 0.86,
      // passes the threshold and gives LeftStickDown.
      const bool horizontal = std::abs(stick.x) >= std::abs(stick.y);
      const engine::PadControl c =
          horizontal ? (stick.x > 0 ? engine::PadControl::LeftStickRight : engine::PadControl::LeftStickLeft)
                     : (stick.y > 0 ? engine::PadControl::LeftStickUp : engine::PadControl::LeftStickDown);
      return Finish(InputBinding::ForPad(c));
    }
  }
}

}  // namespace game
