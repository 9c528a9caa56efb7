// A string-keyed dictionary that enumerates its entries in the order they were added.
//
// The save record's dictionaries are written to storage in enumeration order, so that
// order has to be a property of the data rather than of hashing or of pointer values.
// Removing an entry keeps the order of the others; adding a key that is already present
// changes nothing and returns false.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

template <class V>
class OrderedDictionary {
 public:
  struct Entry {
    std::string key;
    V value;
  };
  using const_iterator = typename std::vector<Entry>::const_iterator;

  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  bool ContainsKey(std::string_view key) const { return index_.find(key) != index_.end(); }

  // Adds at the end. Returns false, leaving the dictionary as it was, if `key` is present.
  bool Add(std::string key, V value) {
    if (ContainsKey(key)) return false;
    index_.emplace(key, entries_.size());
    entries_.push_back(Entry{std::move(key), std::move(value)});
    return true;
  }
  // Returns false if `key` was not present.
  bool Remove(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    size_t pos = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    for (size_t i = pos; i < entries_.size(); ++i) index_[entries_[i].key] = i;
    return true;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }

  // The value stored under `key`, or nullptr. The pointer is valid until the next Add,
  // Remove or Clear.
  V* Find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
  }
  const V* Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
  }

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  const Entry& At(size_t i) const { return entries_[i]; }

  // Same entries in the same order.
  bool operator==(const OrderedDictionary& o) const {
    if (entries_.size() != o.entries_.size()) return false;
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].key != o.entries_[i].key || !(entries_[i].value == o.entries_[i].value)) return false;
    return true;
  }

 private:
  std::vector<Entry> entries_;
  std::map<std::string, size_t, std::less<>> index_;
};

}  // namespace game
