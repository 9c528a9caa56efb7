// A call of a declared operation, bound in a file: what a button calls when clicked, a
// slider or toggle when its value changes, an animation event when its clip passes it.
//
// In a file (a field of type OperationCall, or a list of them):
//   {"object": "Canvas/Menu",          optional: an object reference; default the object
//                                      whose field this is
//    "component": "MenuController",    optional: default the first component there whose
//                                      type declares the operation
//    "operation": "StartGame",         required: declared with FieldList::Operation
//    "argument": 0.5}                  optional: a bool, number or string, of the kind the
//                                      operation takes
// The check refuses an unknown object, a component type the object lacks, an operation
// the component does not declare and an argument of the wrong kind, naming them; the
// target is resolved once, at load.
//
// Calling. Invoke() calls with the authored argument (or, for an operation that takes
// one and has none authored, the kind's default: false, 0, ""). Invoke(value) hands a
// value of the moment instead (a slider's float, a toggle's bool) when the operation
// takes that kind, and otherwise behaves as Invoke(). A call whose component has been
// destroyed does nothing and returns false; so does an unbound (default) call.
//
// Code may bind one with Bind(component, "Operation"). Main thread only; the call runs
// synchronously inside Invoke.
#pragma once

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/scene/component_registry.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/ref.h"

namespace engine {

class OperationCall {
 public:
  OperationCall() = default;

  // Binds `operation` of `target` (declared by its registered type) with `argument`;
  // false, leaving the call unbound, when there is no such operation or the argument
  // does not fit.
  bool Bind(Component* target, std::string_view operation, OperationArg argument = {});

  bool Invoke() const;
  bool Invoke(bool value) const;
  bool Invoke(float value) const;
  bool Invoke(const std::string& value) const;

  // Bound (and its component not yet destroyed).
  bool bound() const { return operation_ && target_; }
  Component* target() const { return target_.Get(); }
  const OperationInfo* operation() const { return operation_; }
  const OperationArg& argument() const { return argument_; }
  // "MenuController.StartGame", for log lines; "" when never bound.
  std::string Describe() const;

 private:
  friend bool ReadOperationCall(const nlohmann::json&, OperationCall*, LoadContext&, std::string&, bool,
                                std::initializer_list<const char*>);
  bool Call(const OperationArg& arg) const;

  Ref<Component> target_;
  const OperationInfo* operation_ = nullptr;
  OperationArg argument_;
};

// Reads the object form above; `allowObject` false refuses the "object" key (calls that
// must stay on their own object, such as animation events). `ignoredKeys` are keys of an
// enclosing record that the caller reads itself (an event's "time").
bool ReadOperationCall(const nlohmann::json& value, OperationCall* out, LoadContext& ctx, std::string& error,
                       bool allowObject = true, std::initializer_list<const char*> ignoredKeys = {});

template <>
const FieldCodec& CodecFor<OperationCall>();

}  // namespace engine
