#include "game/core/handler.h"

#include <algorithm>
#include <functional>

namespace game {

bool Handler::Entry::Live() const {
  if (!life) return false;
  if (component && (component->destroyed() || component->gameObject().destroyed())) return false;
  if (object && object->destroyed()) return false;
  return true;
}

size_t Handler::PairKeyHash::operator()(const PairKey& k) const {
  size_t h = std::hash<const void*>()(k.key);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<const void*>()(reinterpret_cast<const void*>(k.invoke)));
  for (size_t i = 0; i < k.op.size(); i += sizeof(size_t)) {
    size_t word;
    std::memcpy(&word, k.op.data() + i, sizeof word);
    mix(word);
  }
  return h;
}

void Handler::Sweep() {
  // Entries of freed targets can never be called or removed again; dropping them keeps a
  // list whose listeners forgot to remove themselves from growing.
  std::erase_if(listeners_, [](const Entry& x) { return x.removed || !x.life; });
  removedCount_ = 0;
  index_.clear();
  for (size_t i = 0; i < listeners_.size(); ++i)
    index_[KeyOf(listeners_[i])].push_back(static_cast<uint32_t>(i));
  sweepAt_ = std::max(kMinSweep, 2 * listeners_.size());
}

void Handler::AddEntry(Entry e) {
  if (raising_ == 0 && listeners_.size() >= sweepAt_) Sweep();
  index_[KeyOf(e)].push_back(static_cast<uint32_t>(listeners_.size()));
  listeners_.push_back(std::move(e));
}

void Handler::RemoveEntry(const Entry& e) {
  auto it = index_.find(KeyOf(e));
  if (it == index_.end()) return;
  std::vector<uint32_t>& positions = it->second;
  for (size_t k = positions.size(); k-- > 0;) {
    Entry& x = listeners_[positions[k]];
    if (!x.Live()) continue;
    x.removed = true;
    x.removedAt = ++removals_;
    positions.erase(positions.begin() + static_cast<long>(k));
    if (positions.empty()) index_.erase(it);
    ++removedCount_;
    if (raising_ == 0 && removedCount_ >= kMinSweep && 2 * removedCount_ > listeners_.size()) Sweep();
    return;
  }
}

long Handler::FindLast(const Entry& e) const {
  auto it = index_.find(KeyOf(e));
  if (it == index_.end()) return -1;
  const std::vector<uint32_t>& positions = it->second;
  for (size_t k = positions.size(); k-- > 0;)
    if (listeners_[positions[k]].Live()) return static_cast<long>(positions[k]);
  return -1;
}

void Handler::Raise() const {
  if (listeners_.empty()) return;
  // The snapshot of the list at this moment: the entries up to its current end (added
  // ones come after it), including those removed from now on (stamped later than now).
  // Nothing is swept out while a raise runs, so positions stay put.
  struct Running {
    int& depth;
    explicit Running(int& d) : depth(d) { ++depth; }
    ~Running() { --depth; }
  } running(raising_);
  const uint64_t begun = removals_;
  const size_t n = listeners_.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = listeners_[i];
    if ((e.removed && e.removedAt <= begun) || !e.Live()) continue;
    // The listener may add entries and so move the list: call through copies.
    void* self = e.self;
    const Invoke invoke = e.invoke;
    const OperationBytes op = e.op;
    invoke(self, op);
  }
}

size_t Handler::size() const {
  size_t n = 0;
  for (const Entry& e : listeners_)
    if (!e.removed && e.Live()) ++n;
  return n;
}

}  // namespace game
