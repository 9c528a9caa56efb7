/*
 * Turns a list of key and pad bindings per action into JSON text, player action sets and screen
 * names, and back from the text. Defaults reads the starting table out of a temporary action set,
 * and FromJson lays the file's entries over it, refusing clashes and refilling actions that end up
 * empty. Lists are kept with keys ahead of pad controls, because the file stores the two kinds
 * apart. For a run, ForRun loads the table once and shares it. ChangeForRun swaps in a new one,
 * pushes it to the live sets through ApplyToRun, and then saves it.
 */
#include "game/ball/control_bindings.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/scene/run_value.h"
#include "game/ball/ball_actions.h"

namespace game {

using engine::InputBinding;
using engine::Key;
using engine::PadControl;

namespace {

// Null until ForRun loads the file or ChangeForRun installs a table.
engine::RunValue<std::shared_ptr<ControlBindings>> g_runTable;

bool IsAlt(Key k) {
  return k == Key::LeftAlt || k == Key::RightAlt;
}

// A binding of the file's kind, whether key or tap: the same physical control.
bool SameControl(const InputBinding& a, const InputBinding& b) {
  // The tap setting is left out of the comparison, so an Alt key held and the same Alt key tapped
  // count as one control and clash.
  if (a.kind != b.kind) return false;
  return a.kind == InputBinding::Kind::Key ? a.key == b.key : a.pad == b.pad;
}

// Needs the PadControl values to run without gaps from 0 to kPadControlCount - 1. The match is
// exact, letter case included.
std::optional<PadControl> PadControlFromName(std::string_view name) {
  for (int i = 0; i < engine::kPadControlCount; ++i) {
    auto c = static_cast<PadControl>(i);
    if (engine::PadControlName(c) == name) return c;
  }
  return std::nullopt;
}

// "LeftArrow" -> "Left arrow", "Digit7" -> "7".
std::string Words(std::string_view name) {
  // The length test lets through "Digit" plus a single character only.
  if (name.rfind("Digit", 0) == 0 && name.size() == 6) return std::string(name.substr(5));
  std::string out;
  // A space goes in only where a capital follows a small letter, so "F11" stays whole. The casts
  // to unsigned char matter because the cctype functions are undefined for negative char values.
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
        std::islower(static_cast<unsigned char>(name[i - 1]))) {
      out += ' ';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      out += c;
    }
  }
  return out;
}

// Keys first, then pad controls, each in their order: the file's order.
void KeysFirst(std::vector<InputBinding>& list) {
  // By hand rather than std::stable_partition, whose scratch buffer comes from the
  // nothrow operator new.
  std::vector<InputBinding> ordered;
  ordered.reserve(list.size());
  // One pass per kind keeps the order within each: pad1, keyA, pad2, keyB becomes keyA, keyB,
  // pad1, pad2. The defaulted operator== compares lists in order, so a table saved and read back
  // needs this order to equal the one it came from.
  for (bool keys : {true, false})
    for (const InputBinding& b : list)
      if ((b.kind == InputBinding::Kind::Key) == keys) ordered.push_back(b);
  list = std::move(ordered);
}

}  // namespace

ControlBindings ControlBindings::Defaults() {
  ControlBindings t;
  const auto set = BallActions::CreateWithDebugBindings();
  for (int i = 0; i < kActionCount; ++i)
    if (const engine::PlayerAction* a = set->FindAction(kActions[static_cast<size_t>(i)])) {
      // The bindings are copied because the set lasts only as long as this call. An action the set
      // lacks would keep an empty list.
      t.bindings_[static_cast<size_t>(i)] = a->bindings();
      KeysFirst(t.bindings_[static_cast<size_t>(i)]);
    }
  return t;
}

int ControlBindings::ActionIndex(std::string_view action) {
  for (int i = 0; i < kActionCount; ++i)
    if (kActions[static_cast<size_t>(i)] == action) return i;
  return -1;
}

// An unknown action gets a shared empty list, so the returned reference is valid either way. For a
// known action it points into this table and shows later changes made by Rebind.
const std::vector<InputBinding>& ControlBindings::Of(std::string_view action) const {
  static const std::vector<InputBinding> none;
  const int i = ActionIndex(action);
  return i < 0 ? none : bindings_[static_cast<size_t>(i)];
}

// The one place that decides which keys may be bound and which become taps. FromJson builds its
// key bindings here, while Rebind uses it only to test the key.
std::optional<InputBinding> ControlBindings::KeyBinding(Key key) {
  if (key == Key::None || key == Key::F11) return std::nullopt;
  return IsAlt(key) ? InputBinding::ForKeyTap(key) : InputBinding::ForKey(key);
}

ControlBindings ControlBindings::FromJson(std::string_view text, std::vector<std::string>& problems,
                                          bool& damaged) {
  damaged = false;
  const ControlBindings defaults = Defaults();
  // With exceptions off, bad text gives a discarded value instead of throwing; an empty file ends
  // there too. Comments in a hand-edited file are accepted.
  nlohmann::json doc =
      nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded() || !doc.is_object()) {
    problems.push_back("not a JSON object");
    damaged = true;
    return defaults;
  }
  auto format = doc.find("format");
  // The type is tested before get<int>, so "1" as a string and 1.0 are both refused.
  if (format == doc.end() || !format->is_number_integer() || format->get<int>() != kFormat) {
    problems.push_back("no \"format\": 1");
    damaged = true;
    return defaults;
  }
  // Starting from the defaults means that a refused or absent entry leaves its action's default
  // list in place for the later passes.
  ControlBindings t = defaults;
  std::array<bool, kActionCount> given{};
  // Every control bound so far, in file order, to refuse a second use.
  std::vector<std::pair<InputBinding, std::string>> taken;
  auto takenBy = [&](const InputBinding& b) -> const std::string* {
    for (const auto& [held, by] : taken)
      if (SameControl(held, b)) return &by;
    return nullptr;
  };
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& name = it.key();
    if (name == "format") continue;
    const int index = ActionIndex(name);
    if (index < 0) {
      problems.push_back("\"" + name + "\": no such action; entry refused");
      continue;
    }
    if (!it->is_object()) {
      problems.push_back("\"" + name + "\": not an object with \"keys\" and \"pad\"; entry refused");
      continue;
    }
    std::vector<InputBinding> list;
    // Keys are read before pad controls whatever their order in the entry, which gives the list
    // its keys-first order without a sort.
    for (const char* part : {"keys", "pad"}) {
      auto field = it->find(part);
      if (field == it->end()) continue;
      if (!field->is_array()) {
        problems.push_back("\"" + name + "\": \"" + part + "\" is not a list of names; refused");
        continue;
      }
      for (const nlohmann::json& entry : *field) {
        if (!entry.is_string()) {
          problems.push_back("\"" + name + "\": \"" + part + "\" holds " + entry.dump() +
                             ", not a name; refused");
          continue;
        }
        const std::string value = entry.get<std::string>();
        std::optional<InputBinding> b;
        if (std::string(part) == "keys") {
          const std::optional<Key> key = engine::KeyFromName(value);
          if (!key) {
            problems.push_back("\"" + name + "\": key \"" + value + "\" is unknown; refused");
            continue;
          }
          b = KeyBinding(*key);
          if (!b) {
            problems.push_back("\"" + name + "\": key \"" + value + "\" is kept for full screen; refused");
            continue;
          }
        } else {
          const std::optional<PadControl> c = PadControlFromName(value);
          if (!c) {
            problems.push_back("\"" + name + "\": pad control \"" + value + "\" is unknown; refused");
            continue;
          }
          b = InputBinding::ForPad(*c);
        }
        if (const std::string* by = takenBy(*b)) {
          problems.push_back("\"" + name + "\": \"" + value + "\" is already bound to \"" + *by +
                             "\"; refused");
          continue;
        }
        // Recorded at once, so a name repeated within the same action is refused as well.
        taken.emplace_back(*b, name);
        list.push_back(*b);
      }
    }
    // The list replaces the defaults even when it is empty, as with an entry of {} or one whose
    // names were all refused. The last pass then refills it.
    t.bindings_[static_cast<size_t>(index)] = std::move(list);
    given[static_cast<size_t>(index)] = true;
  }
  // Defaults of actions the file left out may clash with what it gave others: the file wins.
  for (int i = 0; i < kActionCount; ++i) {
    // If the file gives A to "Action" and leaves out "Move Left", whose defaults include A, "Move
    // Left" loses A and keeps its other defaults. What survives is added to `taken`, so the last
    // pass cannot hand it out again.
    if (given[static_cast<size_t>(i)]) continue;
    auto& list = t.bindings_[static_cast<size_t>(i)];
    list.erase(std::remove_if(list.begin(), list.end(), [&](const InputBinding& b) { return takenBy(b); }),
               list.end());
    for (const InputBinding& b : list) taken.emplace_back(b, std::string(kActions[static_cast<size_t>(i)]));
  }
  // No action may be left that cannot be pressed.
  for (int i = 0; i < kActionCount; ++i) {
    auto& list = t.bindings_[static_cast<size_t>(i)];
    if (!list.empty()) continue;
    const std::string name(kActions[static_cast<size_t>(i)]);
    // Runs after all surviving bindings are in `taken`; any earlier, a default could be given back
    // here and also kept by another action.
    for (const InputBinding& b : defaults.bindings_[static_cast<size_t>(i)])
      if (!takenBy(b)) {
        list.push_back(b);
        taken.emplace_back(b, name);
      }
    if (list.empty()) {
      problems.push_back("\"" + name +
                         "\": no binding left and its defaults are all taken; the default controls are used");
      // Drops every entry of the file, but `damaged` stays false, so Load logs the problems and
      // leaves the file where it is.
      return defaults;
    }
    problems.push_back("\"" + name + "\": no binding left; its free defaults are used");
  }
  return t;
}

// The format number is a literal here while FromJson checks kFormat, so the two must change
// together.
std::string ControlBindings::ToJson() const {
  // Written by hand so that the actions keep the screen's order and one line each.
  std::string out = "{\n  \"format\": 1";
  for (int i = 0; i < kActionCount; ++i) {
    nlohmann::json keys = nlohmann::json::array(), pad = nlohmann::json::array();
    for (const InputBinding& b : bindings_[static_cast<size_t>(i)]) {
      // Only the key's name is written, not that it is a tap; KeyBinding restores the tap for Alt
      // keys on reading.
      if (b.kind == InputBinding::Kind::Key)
        keys.push_back(std::string(engine::KeyName(b.key)));
      else
        pad.push_back(std::string(engine::PadControlName(b.pad)));
    }
    out += ",\n  " + nlohmann::json(std::string(kActions[static_cast<size_t>(i)])).dump() +
           ": {\"keys\": " + keys.dump() + ", \"pad\": " + pad.dump() + "}";
  }
  out += "\n}\n";
  return out;
}

ControlBindings ControlBindings::Load() {
  std::vector<uint8_t> bytes;
  std::string error;
  // A missing file is normal and gives the defaults without a log line; a failed read is logged
  // and the file is not touched.
  switch (engine::DataFolder::ReadFile(kFileName, bytes, &error)) {
    case engine::DataFolder::ReadStatus::Missing:
      return Defaults();
    case engine::DataFolder::ReadStatus::Failed:
      engine::Log::Info("Controls: " + error + "; the default controls are used");
      return Defaults();
    case engine::DataFolder::ReadStatus::Ok:
      break;
  }
  std::vector<std::string> problems;
  bool damaged = false;
  ControlBindings t = FromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                               problems, damaged);
  if (damaged) {
    // problems.front() exists here because FromJson adds a problem before each return that sets
    // `damaged`. Moving the file away keeps its text from being overwritten by the next Save.
    std::string aside;
    engine::FileResult moved = engine::DataFolder::MoveAside(kFileName, "damaged", &aside);
    engine::Log::Info(std::string("Controls: ") + kFileName + " is damaged (" + problems.front() + "); " +
                      (moved ? "set aside as " + aside : "could not be set aside: " + moved.error) +
                      "; the default controls are used");
    return t;
  }
  for (const std::string& p : problems) engine::Log::Info(std::string("Controls: ") + kFileName + ": " + p);
  return t;
}

engine::FileResult ControlBindings::Save() const {
  const std::string text = ToJson();
  return engine::DataFolder::WriteFile(
      kFileName, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void ControlBindings::ApplyTo(BallActions& actions) const {
  for (int i = 0; i < kActionCount; ++i) {
    engine::PlayerAction* a = actions.FindAction(kActions[static_cast<size_t>(i)]);
    if (!a) continue;
    // Clearing comes first so that the table's bindings replace the old ones instead of joining
    // them.
    a->ClearBindings();
    for (const InputBinding& b : bindings_[static_cast<size_t>(i)]) a->AddDefaultBinding(b);
  }
}

bool ControlBindings::Rebind(std::string_view action, const InputBinding& binding, std::string* swappedWith) {
  if (swappedWith) swappedWith->clear();
  const int index = ActionIndex(action);
  if (index < 0) return false;
  // Only the key is checked; `binding` is stored as passed, so a caller that wants an Alt key as a
  // tap should make it with KeyBinding.
  if (binding.kind == InputBinding::Kind::Key && !KeyBinding(binding.key)) return false;
  auto& mine = bindings_[static_cast<size_t>(index)];
  auto firstOfKind =
      std::find_if(mine.begin(), mine.end(), [&](const InputBinding& b) { return b.kind == binding.kind; });
  // A copy, since the slot it comes from is overwritten below.
  std::optional<InputBinding> old;
  if (firstOfKind != mine.end()) old = *firstOfKind;
  // Already the first of its kind: success with no change, and `swappedWith` stays empty.
  if (old && SameControl(*old, binding)) return true;
  // Who holds it now, this action included.
  for (int h = 0; h < kActionCount; ++h) {
    auto& list = bindings_[static_cast<size_t>(h)];
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const InputBinding& b) { return SameControl(b, binding); });
    if (at == list.end()) continue;
    // Binding Space to "Move Left" (LeftArrow, A) while "Action" holds Space puts LeftArrow in
    // Space's slot, and "Move Left" becomes Space, A. Binding A instead finds it in the same list:
    // LeftArrow, A turns into LeftArrow, LeftArrow and then A, LeftArrow.
    if (old) {
      *at = *old;
    } else {
      // Nothing has been written yet at this point, so refusing leaves the table as it was.
      if (list.size() == 1) return false;
      list.erase(at);
    }
    if (swappedWith && h != index) *swappedWith = std::string(kActions[static_cast<size_t>(h)]);
    break;
  }
  // The same action may have held it further down: drop duplicates the swap made.
  firstOfKind =
      std::find_if(mine.begin(), mine.end(), [&](const InputBinding& b) { return b.kind == binding.kind; });
  // With no binding of that kind to replace, a key goes to the front and a pad control to the end,
  // which keeps keys first.
  if (firstOfKind != mine.end())
    *firstOfKind = binding;
  else
    mine.insert(binding.kind == InputBinding::Kind::Key ? mine.begin() : mine.end(), binding);
  // The earliest of equal controls is kept, so the new binding stays first of its kind.
  std::vector<InputBinding> unique;
  for (const InputBinding& b : mine)
    if (std::none_of(unique.begin(), unique.end(), [&](const InputBinding& u) { return SameControl(u, b); }))
      unique.push_back(b);
  mine = std::move(unique);
  KeysFirst(mine);
  return true;
}

std::string ControlBindings::DisplayName(const InputBinding& b) {
  if (b.kind == InputBinding::Kind::Key) return Words(engine::KeyName(b.key));
  // Action1 and Button0 share the label "A", so two different bindings can read the same on
  // screen.
  switch (b.pad) {
    case PadControl::Action1:
    case PadControl::Button0:
      return "A";
    case PadControl::Action2:
      return "B";
    case PadControl::Action3:
      return "X";
    case PadControl::Action4:
      return "Y";
    case PadControl::DPadUp:
      return "D-pad up";
    case PadControl::DPadDown:
      return "D-pad down";
    case PadControl::DPadLeft:
      return "D-pad left";
    case PadControl::DPadRight:
      return "D-pad right";
    case PadControl::LeftStickUp:
      return "Stick up";
    case PadControl::LeftStickDown:
      return "Stick down";
    case PadControl::LeftStickLeft:
      return "Stick left";
    case PadControl::LeftStickRight:
      return "Stick right";
    default:
      return Words(engine::PadControlName(b.pad));
  }
}

const ControlBindings& ControlBindings::ForRun() {
  // Without an engine there is no run to hold a table, so the defaults are returned and the file
  // is not read.
  if (!engine::Engine::HasCurrent()) {
    static const ControlBindings defaults = Defaults();
    return defaults;
  }
  std::shared_ptr<ControlBindings> t = g_runTable.Get();
  if (!t) {
    t = std::make_shared<ControlBindings>(Load());
    g_runTable = t;
  }
  // The reference points into the run's table, which ChangeForRun replaces, so it must not be kept
  // across that call.
  return *t;
}

engine::FileResult ControlBindings::ChangeForRun(const ControlBindings& table) {
  // Set before ApplyToRun, which fetches the table through ForRun and would otherwise apply the
  // previous one. Saving comes last, so a failed write does not undo the change.
  if (engine::Engine::HasCurrent()) g_runTable = std::make_shared<ControlBindings>(table);
  ApplyToRun();
  engine::FileResult r = table.Save();
  if (!r)
    engine::Log::Info("Controls: could not store the controls (" + r.error + "); they hold for this run");
  return r;
}

void ControlBindings::ApplyToRun() {
  if (!engine::Engine::HasCurrent()) return;
  engine::Input* input = engine::Engine::Current().input();
  if (!input) return;
  const ControlBindings& table = ForRun();
  // The input lists sets of any type; those that are not BallActions, or do not follow the table,
  // keep their own bindings.
  for (engine::PlayerActionSet* set : input->actionSets())
    if (auto* ball = dynamic_cast<BallActions*>(set); ball && ball->followsControlBindings)
      table.ApplyTo(*ball);
}

}  // namespace game
