// A dense list of objects in a fixed order (a creation serial per object), kept as they
// come and go, for passes that must cost what is active rather than what exists.
//
// HookList: the components whose per-frame hook (Update or FixedUpdate) the frame loop
// calls, in creation order: enabled components on active objects whose class overrides
// the hook, kept by the engine as components are enabled, disabled and destroyed. The
// physics world keeps its simulated bodies in one too.
//
// Removal leaves a hole (so positions do not move under a running pass); an insertion
// that lands before the end moves the later entries up by one and is counted in
// `shifts()`, so a pass can find its place again by creation order. Holes are squeezed
// out by Compact, which the engine calls only between passes. Engine use only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

template <class T>
class OrderedSlots {
 public:
  struct Slot {
    uint64_t order;  // the object's serial
    T* component;    // null: a hole
  };

  size_t size() const { return slots_.size(); }
  const Slot& operator[](size_t i) const { return slots_[i]; }
  uint64_t shifts() const { return shifts_; }

  // The first position whose order is not below `order`.
  size_t LowerBound(uint64_t order) const {
    return static_cast<size_t>(std::lower_bound(slots_.begin(), slots_.end(), order,
                                                [](const Slot& s, uint64_t o) { return s.order < o; }) -
                               slots_.begin());
  }

  void Insert(uint64_t order, T* c) {
    if (slots_.empty() || slots_.back().order < order) {
      slots_.push_back({order, c});
      return;
    }
    const size_t i = LowerBound(order);
    if (i < slots_.size() && slots_[i].order == order) {  // its own hole from earlier
      if (!slots_[i].component) --holes_;
      slots_[i].component = c;
      return;
    }
    slots_.insert(slots_.begin() + static_cast<long>(i), Slot{order, c});
    ++shifts_;
  }

  void Erase(uint64_t order, const T* c) {
    const size_t i = LowerBound(order);
    if (i < slots_.size() && slots_[i].component == c && c) {
      slots_[i].component = nullptr;
      ++holes_;
    }
  }

  // Squeezes the holes out when they are many. Never during a pass over this list.
  void Compact() {
    if (holes_ < 64 || holes_ * 2 < slots_.size()) return;
    std::erase_if(slots_, [](const Slot& s) { return s.component == nullptr; });
    holes_ = 0;
    ++shifts_;
  }

 private:
  std::vector<Slot> slots_;
  size_t holes_ = 0;
  uint64_t shifts_ = 0;
};

using HookList = OrderedSlots<Component>;

}  // namespace engine
