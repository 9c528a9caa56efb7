// The window replay's source: the replayed frames' input gets through untouched, of the
// window's own events only quit requests do.
#include "engine/input/window_replay_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/input/input.h"

namespace engine {
namespace {

// Hands out one queued list of events per Poll, then nothing.
class QueuedSource : public InputSource {
 public:
  explicit QueuedSource(std::vector<std::vector<InputEvent>> frames) : frames_(std::move(frames)) {}
  void Poll(std::vector<InputEvent>& out) override {
    if (next_ < frames_.size()) {
      for (const auto& e : frames_[next_]) out.push_back(e);
    }
    ++next_;
  }

 private:
  std::vector<std::vector<InputEvent>> frames_;
  size_t next_ = 0;
};

TEST(WindowReplaySourceTest, ReplayDrivesTheFramesAndTheWindowOnlyQuits) {
  auto replay = std::make_unique<QueuedSource>(std::vector<std::vector<InputEvent>>{
      {InputEvent::KeyDown(Key::RightArrow)}, {}, {InputEvent::KeyUp(Key::RightArrow)}});
  // Someone at the window presses keys, clicks and switches focus; then closes it.
  auto window = std::make_unique<QueuedSource>(std::vector<std::vector<InputEvent>>{
      {InputEvent::KeyDown(Key::LeftArrow), InputEvent::PointerDown(PointerButton::Left)},
      {InputEvent::FocusLost(), InputEvent::KeyDown(Key::Space)},
      {InputEvent::Quit(), InputEvent::KeyUp(Key::LeftArrow)}});
  Input in;
  in.SetSource(std::make_unique<WindowReplaySource>(std::move(replay), std::move(window)));

  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown(Key::RightArrow));
  EXPECT_FALSE(in.GetKey(Key::LeftArrow));
  EXPECT_FALSE(in.GetPointerButton(PointerButton::Left));
  EXPECT_FALSE(in.quitRequested());

  in.BeginFrame();
  EXPECT_TRUE(in.GetKey(Key::RightArrow));
  EXPECT_FALSE(in.GetKeyDown(Key::Space));
  EXPECT_TRUE(in.hasFocus());

  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyUp(Key::RightArrow));
  EXPECT_TRUE(in.quitRequested());
}

}  // namespace
}  // namespace engine
