#include "app/replay_watch.h"

#include <SDL.h>

#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_source.h"
#include "engine/input/script_input_source.h"
#include "engine/render/render_system.h"
#include "game/progress/time_trials.h"

namespace app {

// The input while watching: the wrapped source (the window's queue) is drained every
// frame; its quit requests go on to the game, and the keys pressed are kept for the
// watching; everything else of it (keys, pads, pointer) is dropped, so the frames play
// only the replay's input once it is set.
class WatchSource : public engine::InputSource {
 public:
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
    windowEvents_.clear();
    if (window_) window_->Poll(windowEvents_);
    for (const engine::InputEvent& e : windowEvents_) {
      if (e.type == engine::InputEvent::Type::KeyDown) keys_.push_back(e.key);
      if (e.type == engine::InputEvent::Type::Quit) quit_ = true;
    }
  }
  // The keys pressed since the last call.
  std::vector<engine::Key> TakeKeys() { return std::exchange(keys_, {}); }
  bool quit() const { return quit_; }
  std::unique_ptr<engine::InputSource> TakeWindow() { return std::move(window_); }

 private:
  std::unique_ptr<engine::InputSource> window_;
  std::unique_ptr<engine::ScriptInputSource> script_;
  std::vector<engine::InputEvent> windowEvents_;
  std::vector<engine::Key> keys_;
  bool quit_ = false;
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
    // Nothing the replay held stays held for the player.
    input->ResetTo({});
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
  trials_->SetReplayCaption("Replay of " + record_.level + (paused_ ? "  \u00b7  paused" : "") +
                            "  \u00b7  x" + std::to_string(speed_) +
                            "     Space pause \u00b7 1 2 4 speed \u00b7 R again \u00b7 Esc back");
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
  for (engine::Key k : watch_ ? watch_->TakeKeys() : std::vector<engine::Key>{}) {
    if (k == engine::Key::Escape) quit = true;
    if (k == engine::Key::Space) paused_ = !paused_;
    if (k == engine::Key::Digit1) speed_ = 1;
    if (k == engine::Key::Digit2) speed_ = 2;
    if (k == engine::Key::Digit4) speed_ = 4;
    if (k == engine::Key::R) again = true;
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
