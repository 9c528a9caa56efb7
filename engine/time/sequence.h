// Timed sequences: resumable routines (C++20 coroutines) that the frame loop advances.
//
//   Sequence Blink(Ref<GameObject> target) {     // take parameters by value
//     co_await WaitSeconds{0.5f};                  // game seconds: stands still at scale 0
//     if (target) target->SetActive(false);
//     co_await NextFrame{};
//     co_await EndOfFrame{};
//   }
//   StartSequence(Blink(Ref<GameObject>(obj)), "blink");
//
// A sequence belongs to the component that started it. Starting one runs its first step
// at once, up to its first co_await. Waits of seconds and of one frame resume in the frame
// loop's sequence phase (after every Update); end-of-frame waits resume after drawing.
// A wait of seconds resumes on the first later frame whose game time has reached the
// deadline (a tolerance of 1e-5 s absorbs float steps, so 12 frames of 1/60 s make 0.2 s).
// A sequence stops (its frame is freed, locals destroyed) when it returns, when stopped by
// handle or name, or when its component's object is deactivated or destroyed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Component;

enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame };

class Sequence {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Sequence() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = WaitKind::Seconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
  void await_resume() const noexcept {}
};
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
  void await_resume() const noexcept {}
};

// Identifies a started sequence; 0 is "none". Stale handles are harmless.
struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

// Runs every sequence of one engine. Owned by the Engine.
class SequenceScheduler {
 public:
  SequenceScheduler() = default;
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;
  ~SequenceScheduler();

  // `gameTime` and `frame` are the current frame's values, used to place deadlines.
  SequenceHandle Start(Component* owner, Sequence sequence, std::string name, double gameTime,
                       uint64_t frame);
  void Stop(SequenceHandle h);
  void Stop(const Component* owner, std::string_view name);
  void StopAll(const Component* owner);
  bool IsRunning(const Component* owner, std::string_view name) const;
  bool IsRunning(SequenceHandle h) const;
  size_t RunningCount() const;

  // Resumes every seconds/next-frame wait that is due.
  void ResumeDue(double gameTime, uint64_t frame);
  // Resumes every end-of-frame wait.
  void ResumeEndOfFrame(double gameTime, uint64_t frame);

 private:
  struct Entry {
    uint64_t id;
    const Component* owner;
    std::string name;
    Sequence::Handle h;
    double deadline = 0;
    uint64_t yieldFrame = 0;
    bool running = false;
    bool stopped = false;
  };
  // Resumes entry i and files its next wait; frees it if finished or stopped.
  void Resume(size_t i, double gameTime, uint64_t frame);
  void Park(Entry& e, double gameTime, uint64_t frame);
  void Compact();

  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // nesting of Resume calls: entries are compacted only at depth 0
};

}  // namespace engine
