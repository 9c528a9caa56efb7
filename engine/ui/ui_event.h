// What a widget notifies (a click, a new toggle or slider value): the operations bound in
// its file, and listeners added in code.
//
// In a file the field is a list of operation calls (engine/scene/operation_call.h):
//   "onClick": [{"object": "GameManager", "component": "MenuController", "operation": "StartGame"}]
//   "onValueChanged": [{"object": "Options", "operation": "SetMusicVolume"}]
// A call whose operation takes the event's kind of value (a toggle's bool, a slider's
// float) receives the new value; other calls get their authored argument.
//
// Invoke runs the code listeners in the order they were added, then the bound calls in
// file order, synchronously; a listener may add or remove listeners while the event runs
// (the running call works on a snapshot). Main thread only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/scene/operation_call.h"

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (const Entry& e : snapshot) e.fn(args...);
    for (const OperationCall& call : calls) call.Invoke(args...);
  }

  // The calls bound in the file.
  std::vector<OperationCall> calls;

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

// File form: a list of operation calls (see above).
template <>
const FieldCodec& CodecFor<UiEvent<>>();
template <>
const FieldCodec& CodecFor<UiEvent<bool>>();
template <>
const FieldCodec& CodecFor<UiEvent<float>>();

}  // namespace engine
