// A game-wide event with no arguments: an ordered list of listeners, each a pair of a
// target (an engine object: a component or a game object) and an operation of it (a
// member function taking nothing and returning nothing).
//
//   gm->OnBallDeathHandler.Add(this, &Stats::OnBallDeath);     // when the listener starts
//   gm->OnBallDeathHandler.Remove(this, &Stats::OnBallDeath);  // when it is destroyed
//   gm->OnBallDeathHandler.Raise();
//
// Add appends the pair, so the same pair may be in the list more than once. Remove takes
// out the last entry equal to the pair (same target object, same member function) and
// does nothing when there is none. Raise calls the listeners once each, in the order they
// were added, over a snapshot of the list taken when the raise begins: a listener may add
// or remove listeners (itself included) while it runs; a listener added during a raise is
// first called by the next raise, one removed during a raise is still called by this one
// unless its target is gone by then.
//
// The list holds its targets weakly. A target that has been destroyed, or handed to
// Engine::Destroy and waiting for the end of the frame, is never called; its entries stay
// out of the way (Remove does not match them) until a later Add or Remove sweeps them out.
//
// Cost: Add, Remove and Contains take constant time on average (an index by pair finds
// the entries; removed entries are swept out in batches outside a raise); Raise walks the
// list in place, without copying it.
//
// Main thread only. Raise may be called from any component callback, and listeners run
// synchronously before it returns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace game {

class Handler {
 public:
  // `target` must be a live engine object; `operation` a member function of it (of its
  // class or of a base). A null target or operation is ignored.
  template <class T, class C>
  requires std::is_base_of_v<C, T> && std::is_base_of_v<engine::Object, T>
  void Add(T* target, void (C::*operation)()) {
    if (!target || !operation) return;
    AddEntry(Make(target, operation));
  }
  template <class T, class C>
  requires std::is_base_of_v<C, T> && std::is_base_of_v<engine::Object, T>
  void Remove(T* target, void (C::*operation)()) {
    if (!target || !operation) return;
    RemoveEntry(Make(target, operation));
  }

  // Calls every listener of the snapshot whose target is still there.
  void Raise() const;

  // Listeners whose targets are still there (destroyed or dying ones do not count).
  size_t size() const;
  bool empty() const { return size() == 0; }
  // Whether the pair is in the list (with a live target).
  template <class T, class C>
  requires std::is_base_of_v<C, T> && std::is_base_of_v<engine::Object, T>
  bool Contains(T* target, void (C::*operation)()) const {
    return target && operation && FindLast(Make(target, operation)) >= 0;
  }

 private:
  // Room for a member-function pointer of any class this game uses (two words on the
  // Itanium ABI); its bytes are the operation's identity.
  using OperationBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  using Invoke = void (*)(void* self, const OperationBytes& op);

  struct Entry {
    engine::Ref<engine::Object> life;              // weak: empty once the target is freed
    const engine::Object* key = nullptr;           // the target's identity, never dereferenced
    const engine::Component* component = nullptr;  // set when the target is a component
    const engine::GameObject* object = nullptr;    // set when the target is a game object
    void* self = nullptr;                          // the target as the operation's class
    Invoke invoke = nullptr;                       // same function for the same class
    OperationBytes op{};
    // Taken out by Remove (the entry stays in place until the next sweep, so that a raise
    // that began before the removal still calls it); `removedAt` is the removal's stamp.
    bool removed = false;
    uint64_t removedAt = 0;
    // A target that is gone or dying never matches and is never called.
    bool Live() const;
    bool SameAs(const Entry& other) const {
      return key == other.key && invoke == other.invoke && op == other.op;
    }
  };

  template <class T, class C>
  static Entry Make(T* target, void (C::*operation)()) {
    using Op = void (C::*)();
    static_assert(sizeof(Op) <= sizeof(OperationBytes), "member-function pointer too large");
    Entry e;
    e.life = engine::Ref<engine::Object>(static_cast<engine::Object*>(target));
    e.key = static_cast<const engine::Object*>(target);
    if constexpr (std::is_base_of_v<engine::Component, T>) e.component = target;
    if constexpr (std::is_base_of_v<engine::GameObject, T>) e.object = target;
    e.self = static_cast<C*>(target);
    e.invoke = &InvokeAs<C>;
    std::memcpy(e.op.data(), &operation, sizeof(Op));
    return e;
  }
  template <class C>
  static void InvokeAs(void* self, const OperationBytes& bytes) {
    using Op = void (C::*)();
    Op op;
    std::memcpy(&op, bytes.data(), sizeof(Op));
    (static_cast<C*>(self)->*op)();
  }

  // What makes two entries equal: the target, the operation's class and the operation.
  struct PairKey {
    const engine::Object* key;
    Invoke invoke;
    OperationBytes op;
    bool operator==(const PairKey&) const = default;
  };
  struct PairKeyHash {
    size_t operator()(const PairKey& k) const;
  };
  static PairKey KeyOf(const Entry& e) { return {e.key, e.invoke, e.op}; }

  void AddEntry(Entry e);
  void RemoveEntry(const Entry& e);
  // Index of the last live entry equal to `e` that is not removed, or -1.
  long FindLast(const Entry& e) const;
  // Drops removed entries and those of freed targets, and rebuilds the index. Never
  // during a raise.
  void Sweep();

  std::vector<Entry> listeners_;
  // For each pair, the positions in `listeners_` of its entries that are not removed,
  // in ascending order.
  std::unordered_map<PairKey, std::vector<uint32_t>, PairKeyHash> index_;
  size_t removedCount_ = 0;
  // The list size at which Add sweeps next (so dead entries cost amortised constant time).
  size_t sweepAt_ = kMinSweep;
  static constexpr size_t kMinSweep = 32;
  // Raises running (a listener may raise again); stamps of removals.
  mutable int raising_ = 0;
  uint64_t removals_ = 0;
};

}  // namespace game
