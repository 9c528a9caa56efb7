#include "app/replay_watch.h"

#include <SDL.h>

#include <sstream>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_script.h"
#include "engine/input/input_source.h"
#include "engine/input/script_input_source.h"
#include "engine/platform/language.h"
#include "engine/render/render_system.h"
#include "game/progress/time_trials.h"

namespace app {

// The input while watching: the wrapped source (the window's queue) is drained every
// frame; its quit requests go on to the game, its keys, pad buttons and clicks become
// watch commands; everything else of it is dropped, so the frames play only the
// replay's input once it is set.
class WatchSource : public engine::InputSource {
 public:
  enum class Command { Back, Pause, Speed1, Speed2, Speed4, NextSpeed, Again };

  explicit WatchSource(std::unique_ptr<engine::InputSource> window) : window_(std::move(window)) {}
  void SetScript(engine::InputScript script) {
    script_ = std::make_unique<engine::ScriptInputSource>(std::move(script));
  }
  void Poll(std::vector<engine::InputEvent>& out) override {
    PollWindow();
    for (const engine::InputEvent& e : windowEvents_)
      if (e.type == engine::InputEvent::Type::Quit) out.push_back(e);
    if (script_) script_->Poll(out);
  }
  // Drains the window's queue without playing a frame (while the watching is paused).
  void PollWindow() {
    using Type = engine::InputEvent::Type;
    using engine::Key;
    using engine::PadButton;
    windowEvents_.clear();
    if (window_) window_->Poll(windowEvents_);
    for (const engine::InputEvent& e : windowEvents_) {
      if (e.type == Type::Quit) quit_ = true;
      if (e.type == Type::KeyDown) {
        padInUse_ = false;
        if (e.key == Key::Escape) commands_.push_back(Command::Back);
        if (e.key == Key::Space) commands_.push_back(Command::Pause);
        if (e.key == Key::Digit1) commands_.push_back(Command::Speed1);
        if (e.key == Key::Digit2) commands_.push_back(Command::Speed2);
        if (e.key == Key::Digit4) commands_.push_back(Command::Speed4);
        if (e.key == Key::R) commands_.push_back(Command::Again);
      }
      if (e.type == Type::PadDown) {
        padInUse_ = true;
        if (e.padButton == PadButton::B || e.padButton == PadButton::Back) commands_.push_back(Command::Back);
        if (e.padButton == PadButton::A || e.padButton == PadButton::Start)
          commands_.push_back(Command::Pause);
        if (e.padButton == PadButton::X) commands_.push_back(Command::NextSpeed);
        if (e.padButton == PadButton::Y) commands_.push_back(Command::Again);
      }
      if (e.type == Type::PointerDown) commands_.push_back(Command::Pause);
    }
  }
  // The commands given since the last call.
  std::vector<Command> TakeCommands() { return std::exchange(commands_, {}); }
  bool quit() const { return quit_; }
  // Whether the last watch control used was a pad's (the caption names its buttons).
  bool padInUse() const { return padInUse_; }
  std::unique_ptr<engine::InputSource> TakeWindow() { return std::move(window_); }

 private:
  std::unique_ptr<engine::InputSource> window_;
  std::unique_ptr<engine::ScriptInputSource> script_;
  std::vector<engine::InputEvent> windowEvents_;
  std::vector<Command> commands_;
  bool quit_ = false;
  bool padInUse_ = false;
};

ReplayWatch::ReplayWatch(engine::Engine& e, game::RunRecord record, Starter start, float frameTime,
                         int maxCatchUp)
    : e_(e),
      record_(std::move(record)),
      start_(std::move(start)),
      frameTime_(frameTime),
      maxCatchUp_(maxCatchUp),
      backlog_(frameTime) {
  if (engine::Input* input = e_.input()) {
    // The pads plugged in now are still plugged in when the watching ends; the window's
    // own plug events are not played meanwhile.
    std::ostringstream held;
    engine::InputRecorder(held).Capture(*input);
    const engine::InputScriptResult now = engine::InputScript::Parse(held.str(), "pads");
    for (const engine::InputScriptEntry& entry : now.script.entries())
      if (entry.event.type == engine::InputEvent::Type::PadConnect) padsBefore_.push_back(entry.event);
    auto owned = std::make_unique<WatchSource>(input->TakeSource());
    watch_ = owned.get();
    input->SetSource(std::move(owned));
  }
}

ReplayWatch::~ReplayWatch() {
  if (trials_) {
    trials_->SetReplayCaption("");
    trials_->installReplayInput = {};
  }
  engine::Input* input = e_.input();
  if (input && watch_ && input->source() == watch_) {
    input->SetSource(watch_->TakeWindow());
    // Nothing the replay held stays held for the player; the pads are the player's again.
    input->ResetTo(padsBefore_);
  }
}

bool ReplayWatch::Begin() {
  WatchSource* watch = watch_;
  trials_ = start_([watch](engine::InputScript s) {
    if (watch) watch->SetScript(std::move(s));
  });
  endedFor_ = -1;
  backlog_ = frameTime_;
  if (trials_) Caption();
  return trials_ != nullptr;
}

void ReplayWatch::Caption() {
  static const std::string kDot = " \u00b7 ";
  const bool pad = watch_ && watch_->padInUse();
  const std::string controls = pad ? std::string(engine::Tr("A pause")) + kDot + engine::Tr("X speed") +
                                         kDot + engine::Tr("Y again") + kDot + engine::Tr("B back")
                                   : std::string(engine::Tr("Space pause")) + kDot +
                                         engine::Tr("1 2 4 speed") + kDot + engine::Tr("R again") + kDot +
                                         engine::Tr("Esc back");
  trials_->SetReplayCaption(std::string(engine::Tr("Replay of")) + " " + record_.level +
                            (paused_ ? std::string("  \u00b7  ") + engine::Tr("paused") : std::string()) +
                            "  \u00b7  x" + std::to_string(speed_) + "   " + controls);
}

bool ReplayWatch::Pass(double elapsed, int frameLimit) {
  ranThisPass_ = 0;
  if (!trials_) return false;
  if (paused_ || endedFor_ >= 0) {
    // Nothing is played; once a frame's time the window is read and the picture drawn
    // again (the caption may have changed).
    idle_ += elapsed;
    if (idle_ >= frameTime_) {
      idle_ = 0;
      if (watch_) watch_->PollWindow();
      if (e_.render()) e_.render()->Draw(e_.time().interpolationAlpha());
    }
  } else {
    backlog_ += elapsed * speed_;
    const int most = maxCatchUp_ * speed_;
    while (backlog_ >= frameTime_ && ranThisPass_ < most && !trials_->replayFinished() &&
           (frameLimit <= 0 || ran_ < frameLimit)) {
      e_.Frame(frameTime_);
      backlog_ -= frameTime_;
      ++ranThisPass_;
      ++ran_;
    }
    if (ranThisPass_ == most) backlog_ = 0;  // too far behind: drop the backlog
  }
  if (trials_->replayFinished() && endedFor_ < 0) endedFor_ = 0;
  if (endedFor_ >= 0 && (endedFor_ += elapsed) > 2) return false;
  bool quit = false, again = false;
  using Command = WatchSource::Command;
  for (Command c : watch_ ? watch_->TakeCommands() : std::vector<Command>{}) {
    if (c == Command::Back) quit = true;
    if (c == Command::Pause) paused_ = !paused_;
    if (c == Command::Speed1) speed_ = 1;
    if (c == Command::Speed2) speed_ = 2;
    if (c == Command::Speed4) speed_ = 4;
    if (c == Command::NextSpeed) speed_ = speed_ == 4 ? 1 : speed_ * 2;
    if (c == Command::Again) again = true;
    Caption();
  }
  if (again && !quit) {
    paused_ = false;
    if (!Begin()) return false;
  }
  return !(quit || (watch_ && watch_->quit()) || e_.application().quitRequested() ||
           (frameLimit > 0 && ran_ >= frameLimit));
}

}  // namespace app
