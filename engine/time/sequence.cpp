/*
 * Keeps started coroutines in a list of entries and resumes each one when its recorded wait is
 * over. Resume runs a coroutine to its next suspension, then either frees it or files the new wait
 * through Park. A running coroutine may start or stop others, itself included, so stopping sets a
 * flag and entries are erased only when no Resume is under way.
 */
#include "engine/time/sequence.h"

#include <algorithm>

namespace engine {
namespace {
constexpr double kWaitTolerance = 1e-5;
}

SequenceScheduler::~SequenceScheduler() {
  for (Entry& e : entries_)
    if (e.h) e.h.destroy();
}

// Deadlines count from the time of this resume: a 0.5 s wait filed at game time 2.0 is due at 2.5,
// however late the previous wait ended.
void SequenceScheduler::Park(Entry& e, double gameTime, uint64_t frame) {
  auto& p = e.h.promise();
  e.yieldFrame = frame;
  e.deadline = p.wait == WaitKind::Seconds ? gameTime + p.seconds : 0;
}

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence sequence, std::string name,
                                        double gameTime, uint64_t frame) {
  Sequence::Handle h = sequence.Release();
  // An empty sequence gets no entry and the "none" handle.
  if (!h) return {};
  uint64_t id = nextId_++;
  entries_.push_back(Entry{id, owner, std::move(name), h});
  // The first step may run to the end, so the handle returned below can already name a finished
  // sequence.
  Resume(entries_.size() - 1, gameTime, frame);
  return SequenceHandle{id};
}

void SequenceScheduler::Resume(size_t i, double gameTime, uint64_t frame) {
  ++depth_;
  Sequence::Handle h = entries_[i].h;
  uint64_t id = entries_[i].id;
  entries_[i].running = true;
  h.promise().wait = WaitKind::None;
  h.resume();
  // The vector may have grown while the sequence ran: look the entry up again.
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  // The entry is still present, because Compact is held back while depth_ is above 0.
  it->running = false;
  // Stop only flags a running sequence, as a coroutine must be suspended before it can be
  // destroyed. Its frame is freed here instead.
  if (h.done() || it->stopped) {
    h.destroy();
    it->h = {};
    it->stopped = true;
  } else {
    Park(*it, gameTime, frame);
  }
  --depth_;
}

void SequenceScheduler::Stop(SequenceHandle handle) {
  for (Entry& e : entries_)
    if (e.id == handle.id && !e.stopped) {
      e.stopped = true;
      if (!e.running && e.h) {
        e.h.destroy();
        e.h = {};
      }
    }
}

void SequenceScheduler::Stop(const Component* owner, std::string_view name) {
  // Goes on after a match, so every sequence of that name on this owner stops.
  for (Entry& e : entries_)
    if (e.owner == owner && e.name == name && !e.stopped) Stop(SequenceHandle{e.id});
}

void SequenceScheduler::StopAll(const Component* owner) {
  for (Entry& e : entries_)
    if (e.owner == owner && !e.stopped) Stop(SequenceHandle{e.id});
}

bool SequenceScheduler::IsRunning(const Component* owner, std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.owner == owner && e.name == name && !e.stopped) return true;
  return false;
}

bool SequenceScheduler::IsRunning(SequenceHandle h) const {
  for (const Entry& e : entries_)
    if (e.id == h.id && !e.stopped) return true;
  return false;
}

size_t SequenceScheduler::RunningCount() const {
  size_t n = 0;
  for (const Entry& e : entries_) n += !e.stopped;
  return n;
}

void SequenceScheduler::ResumeDue(double gameTime, uint64_t frame) {
  // Index loop: sequences started while resuming are appended and wait for a later pass.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    // The stopped test must come first, since such an entry may have no coroutine left to ask for
    // its wait. The frame test keeps a sequence that yielded in this frame from resuming again in
    // it.
    if (e.stopped || e.running || e.yieldFrame >= frame) continue;
    WaitKind w = e.h.promise().wait;
    bool due =
        (w == WaitKind::NextFrame) || (w == WaitKind::Seconds && gameTime + kWaitTolerance >= e.deadline);
    if (due) Resume(i, gameTime, frame);
  }
  if (depth_ == 0) Compact();
}

void SequenceScheduler::ResumeEndOfFrame(double gameTime, uint64_t frame) {
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    // There is no frame test here: a wait filed during this frame's updates ends in the same
    // frame. One filed again by this pass waits for the next, as each index is visited once.
    if (e.stopped || e.running || e.h.promise().wait != WaitKind::EndOfFrame) continue;
    Resume(i, gameTime, frame);
  }
  if (depth_ == 0) Compact();
}

void SequenceScheduler::Compact() {
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.stopped && !e.h; }),
      entries_.end());
}

}  // namespace engine
