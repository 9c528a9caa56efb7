// The run's single instance of a component type, reached through a static `instance`
// field: `static engine::Singleton<GameManager> instance;`.
//
// The field holds nothing itself: the instance is a weak reference kept on the engine of
// the run (Engine::Current()), so two engines in one process never see each other's and
// nothing is left over once an engine is gone. It reads as empty once its component has
// been destroyed. A component takes the place by one of three rules, called from its own
// Awake (or Start):
//   KeepFirstOrDestroy(this)  the first one wins; a later copy destroys its own object
//   TakeIfFirst(this)         the first one wins; a later one is left alone
//   TakeNewest(this)          the newest one wins
// A component that is already being destroyed does not count as holding the place.
#pragma once

#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace engine {

template <class T>
class Singleton {
 public:
  Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  // The current engine's instance, or nullptr (none yet, destroyed, or no engine running).
  T* Get() const {
    if (!Engine::HasCurrent()) return nullptr;
    return static_cast<T*>(Engine::Current().instanceSlot(this).Get());
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* p) const { return Get() == p; }
  operator Ref<T>() const { return Ref<T>(Get()); }

  // Takes the place unless another live instance holds it. True when `self` holds it.
  bool TakeIfFirst(T* self) const {
    Ref<Object>& slot = self->engine().instanceSlot(this);
    auto* held = static_cast<T*>(slot.Get());
    if (held && held != self && !held->destroyed() && !held->gameObject().destroyed()) return false;
    slot = Ref<Object>(self);
    return true;
  }
  // As TakeIfFirst; a later copy destroys its scene object (with everything on it).
  bool KeepFirstOrDestroy(T* self) const {
    if (TakeIfFirst(self)) return true;
    self->engine().Destroy(&self->gameObject());
    return false;
  }
  // Takes the place whoever holds it.
  void TakeNewest(T* self) const { self->engine().instanceSlot(this) = Ref<Object>(self); }
};

}  // namespace engine
