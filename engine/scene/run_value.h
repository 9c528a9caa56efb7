// A value that belongs to one run, reached through a static field of the class that uses
// it: `static engine::RunValue<bool> canNotEnterPortal;`.
//
// The field holds only the starting value: what is read and written lives on the engine
// of the run (Engine::Current()), so two engines in one process never see each other's
// and every new engine starts from the starting value, with nothing to reset. Without a
// running engine it reads as the starting value and writes are dropped.
#pragma once

#include <memory>
#include <utility>

#include "engine/engine.h"

namespace engine {

template <class T>
class RunValue {
 public:
  explicit RunValue(T initial = T{}) : initial_(std::move(initial)) {}
  RunValue(const RunValue&) = delete;
  RunValue& operator=(const RunValue&) = delete;

  T Get() const {
    if (!Engine::HasCurrent()) return initial_;
    return *Slot(Engine::Current());
  }
  operator T() const { return Get(); }

  RunValue& operator=(T value) {
    if (Engine::HasCurrent()) *Slot(Engine::Current()) = std::move(value);
    return *this;
  }

 private:
  T* Slot(Engine& engine) const {
    std::shared_ptr<void>& slot = engine.runValueSlot(this);
    if (!slot) slot = std::make_shared<T>(initial_);
    return static_cast<T*>(slot.get());
  }

  T initial_;
};

}  // namespace engine
