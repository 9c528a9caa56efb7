#include "game/core/handler.h"

namespace game {

bool Handler::Entry::Live() const {
  if (!life) return false;
  if (component && (component->destroyed() || component->gameObject().destroyed())) return false;
  if (object && object->destroyed()) return false;
  return true;
}

void Handler::AddEntry(Entry e) {
  // Entries of freed targets can never be called or removed again; dropping them here
  // keeps a list whose listeners forgot to remove themselves from growing.
  std::erase_if(listeners_, [](const Entry& x) { return !x.life; });
  listeners_.push_back(std::move(e));
}

void Handler::RemoveEntry(const Entry& e) {
  long i = FindLast(e);
  if (i >= 0) listeners_.erase(listeners_.begin() + i);
}

long Handler::FindLast(const Entry& e) const {
  for (long i = static_cast<long>(listeners_.size()) - 1; i >= 0; --i) {
    const Entry& x = listeners_[static_cast<size_t>(i)];
    if (x.SameAs(e) && x.Live()) return i;
  }
  return -1;
}

void Handler::Raise() const {
  if (listeners_.empty()) return;
  const std::vector<Entry> snapshot = listeners_;
  for (const Entry& e : snapshot)
    if (e.Live()) e.invoke(e.self, e.op);
}

size_t Handler::size() const {
  size_t n = 0;
  for (const Entry& e : listeners_)
    if (e.Live()) ++n;
  return n;
}

}  // namespace game
