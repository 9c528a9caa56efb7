// Touch state of pairs of colliders, for PhysicsWorld's contact bookkeeping (internal).
//
// Keyed by the two colliders' ids (never 0). Per pair and per kind (0 collision,
// 1 trigger): how many Box2D contacts touch now, and whether the components were last told
// "enter" (so a shape rebuilt within one step, whose contacts end and begin again, tells
// them nothing). Open addressing with linear probing; storage grows only when the number
// of touching pairs reaches a new high, so steady-state steps do not allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class ContactPairTable {
 public:
  struct Entry {
    uint64_t key = 0;  // 0: empty slot
    int32_t count[2] = {0, 0};
    bool reported[2] = {false, false};
    bool Idle() const { return count[0] == 0 && count[1] == 0 && !reported[0] && !reported[1]; }
  };

  static uint64_t Key(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
  }

  Entry* Find(uint64_t key) {
    if (slots_.empty()) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      if (slots_[i].key == key) return &slots_[i];
      if (slots_[i].key == 0) return nullptr;
    }
  }

  Entry& FindOrAdd(uint64_t key) {
    if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
    size_t i = Home(key);
    for (; slots_[i].key != 0; i = (i + 1) & mask_)
      if (slots_[i].key == key) return slots_[i];
    slots_[i] = Entry{};
    slots_[i].key = key;
    ++size_;
    return slots_[i];
  }

  void Erase(uint64_t key) {
    if (slots_.empty()) return;
    size_t i = Home(key);
    while (slots_[i].key != key) {
      if (slots_[i].key == 0) return;
      i = (i + 1) & mask_;
    }
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    for (size_t j = (i + 1) & mask_; slots_[j].key != 0; j = (j + 1) & mask_) {
      size_t home = Home(slots_[j].key);
      bool movable = (j > i) ? (home <= i || home > j) : (home <= i && home > j);
      if (movable) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = Entry{};
    --size_;
  }

  size_t size() const { return size_; }

 private:
  size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_; }
  void Grow() {
    std::vector<Entry> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
    mask_ = slots_.size() - 1;
    size_ = 0;
    for (const Entry& e : old)
      if (e.key != 0) FindOrAdd(e.key) = e;
  }

  std::vector<Entry> slots_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

}  // namespace engine
