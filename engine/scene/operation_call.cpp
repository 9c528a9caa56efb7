/*
 * Turns an operation name, from a file or from code, into a call on a live component.
 * ReadOperationCall settles the keys, the component type, the object, the operation and the
 * argument in that order; the first failure fills `error` and returns false, and the output is
 * written only after the last step. It serves both loading phases: with a null `out` it merely
 * judges the value. Bind does the same job for code. Every Invoke ends in Call, which looks at the
 * weak target again each time.
 */
#include "engine/scene/operation_call.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/load_context.h"

namespace engine {

using nlohmann::json;

namespace {

// Only the kind is set; the value members keep the defaults OperationArg gives them.
OperationArg DefaultArg(OperationArgKind kind) {
  OperationArg a;
  a.kind = kind;
  return a;
}

// Kinds must match exactly, with no conversion: 1 is refused for a boolean operation and "0.5" for
// a number one. Null, arrays and objects map to `none` and are refused before the comparison with
// `want`.
bool ReadArg(const json& v, OperationArgKind want, OperationArg& out, LoadContext& ctx, std::string& error) {
  OperationArgKind got = v.is_boolean()  ? OperationArgKind::boolean
                         : v.is_number() ? OperationArgKind::number
                         : v.is_string() ? OperationArgKind::text
                                         : OperationArgKind::none;
  if (got == OperationArgKind::none) {
    error = std::string("\"argument\": expected a bool, number or string, got ") + JsonKindName(v);
    return false;
  }
  if (got != want) {
    error = std::string("\"argument\": the operation takes ") + OperationArgKindName(want) + ", got " +
            OperationArgKindName(got);
    return false;
  }
  out.kind = got;
  if (got == OperationArgKind::boolean) out.boolean = v.get<bool>();
  if (got == OperationArgKind::number) {
    std::string e;
    // Going through the float codec gives arguments the same number rules as float fields.
    if (!CodecFor<float>().Read(v, &out.number, ctx, e)) {
      error = "\"argument\": " + e;
      return false;
    }
  }
  if (got == OperationArgKind::text) out.text = v.get<std::string>();
  return true;
}

std::string OperationList(const ComponentType& type) {
  std::string s;
  for (const OperationInfo& o : type.operations()) s += (s.empty() ? "" : ", ") + o.name;
  return s.empty() ? "none" : s;
}

}  // namespace

// The old binding is cleared first, so a failed rebind leaves the call unbound instead of still
// pointing at the previous target.
bool OperationCall::Bind(Component* target, std::string_view operation, OperationArg argument) {
  target_ = nullptr;
  operation_ = nullptr;
  argument_ = {};
  const ComponentType* type = target ? target->type() : nullptr;
  const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
  if (!op) return false;
  // An argument of kind `none` means "not given" and fits any operation; line up any other kind
  // exactly, so a number for an operation without argument fails.
  if (argument.kind != OperationArgKind::none && argument.kind != op->arg) return false;
  target_ = target;
  operation_ = op;
  argument_ = argument.kind == OperationArgKind::none ? DefaultArg(op->arg) : std::move(argument);
  return true;
}

// True means the operation was run, not that it had an effect. A component whose destruction is
// still pending is called too, because its Ref empties only when it is freed.
bool OperationCall::Call(const OperationArg& arg) const {
  Component* c = target_.Get();
  if (!operation_ || !c) return false;
  operation_->call(*c, arg);
  return true;
}

bool OperationCall::Invoke() const {
  return Call(argument_);
}

// On a kind mismatch the value is dropped and the authored argument used: Invoke(true) on a number
// operation authored with 0.5 passes 0.5.
bool OperationCall::Invoke(bool value) const {
  if (operation_ && operation_->arg == OperationArgKind::boolean) return Call(OperationArg::Bool(value));
  return Invoke();
}

bool OperationCall::Invoke(float value) const {
  if (operation_ && operation_->arg == OperationArgKind::number) return Call(OperationArg::Number(value));
  return Invoke();
}

bool OperationCall::Invoke(const std::string& value) const {
  if (operation_ && operation_->arg == OperationArgKind::text) return Call(OperationArg::Text(value));
  return Invoke();
}

// `operation_` outlives the target's destruction, so a call whose component has gone still reads
// as "(gone).StartGame".
std::string OperationCall::Describe() const {
  if (!operation_) return "";
  Component* c = target_.Get();
  std::string type = c && c->type() ? c->type()->name() : std::string("(gone)");
  return type + "." + operation_->name;
}

bool ReadOperationCall(const json& v, OperationCall* out, LoadContext& ctx, std::string& error,
                       bool allowObject, std::initializer_list<const char*> ignoredKeys) {
  if (!v.is_object()) {
    error = std::string("expected an operation call {\"operation\": ..}, got ") + JsonKindName(v);
    return false;
  }
  // Unknown keys are errors, so a misspelt "argument" is reported instead of quietly leaving the
  // default in place.
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    bool ignored = false;
    for (const char* i : ignoredKeys) ignored |= k == i;
    if (ignored || k == "component" || k == "operation" || k == "argument" || (allowObject && k == "object"))
      continue;
    error = "operation call: unknown key \"" + k + "\"";
    return false;
  }
  auto op = v.find("operation");
  if (op == v.end() || !op->is_string() || op->get_ref<const std::string&>().empty()) {
    error = "operation call: \"operation\": expected the name of an operation";
    return false;
  }
  const std::string& opName = op->get_ref<const std::string&>();
  std::string typeName;
  if (auto c = v.find("component"); c != v.end()) {
    if (!c->is_string()) {
      error = std::string("operation call: \"component\": expected a type name, got ") + JsonKindName(*c);
      return false;
    }
    typeName = c->get<std::string>();
    // Asking the registry first tells a type that exists nowhere from one the object merely lacks.
    if (!ComponentRegistry::Get().Find(typeName)) {
      error = "operation call: unknown component type \"" + typeName + "\"";
      return false;
    }
  }
  auto object = v.find("object");
  if (object != v.end() && object->is_null()) {
    error = "operation call: \"object\" is null";
    return false;
  }
  GameObject* target = nullptr;
  std::vector<const ComponentType*> types;
  std::vector<Component*> components;
  // A null pointer stands for the object whose field is being read. This is the one reference
  // asked for per call, in both phases.
  if (!ctx.ResolveObjectComponents(object != v.end() ? &*object : nullptr, target, types, components,
                                   error)) {
    error = "operation call: \"object\": " + error;
    return false;
  }
  std::string where = object != v.end() ? "the object" : "its own object";
  int pick = -1;
  // The first match wins. For types [null, SpriteRenderer, MenuController] and an operation only
  // MenuController declares, `pick` is 2. Null entries are code-only components and cannot be
  // chosen.
  for (size_t k = 0; k < types.size() && pick < 0; ++k) {
    if (!types[k]) continue;
    if (typeName.empty() ? types[k]->FindOperation(opName) != nullptr : types[k]->name() == typeName)
      pick = static_cast<int>(k);
  }
  if (pick < 0) {
    error = typeName.empty() ? "operation \"" + opName + "\": no component of " + where + " declares it"
                             : "operation call: " + where + " has no component \"" + typeName + "\"";
    return false;
  }
  // This can fail only when "component" was given, since that search matches by type name alone;
  // the other one already required the operation.
  const OperationInfo* info = types[pick]->FindOperation(opName);
  if (!info) {
    error = "operation \"" + opName + "\": component \"" + types[pick]->name() +
            "\" declares no such operation (it declares: " + OperationList(*types[pick]) + ")";
    return false;
  }
  OperationArg arg = DefaultArg(info->arg);
  if (auto a = v.find("argument"); a != v.end()) {
    if (info->arg == OperationArgKind::none) {
      error = "operation \"" + opName + "\" takes no argument";
      return false;
    }
    if (!ReadArg(*a, info->arg, arg, ctx, error)) return false;
  }
  // `out` is null while checking. `components` is parallel to `types` when building but empty when
  // checking, hence the bounds test on `pick`.
  if (out) {
    out->target_ = pick < static_cast<int>(components.size()) ? components[pick] : nullptr;
    out->operation_ = info;
    out->argument_ = std::move(arg);
  }
  return true;
}

namespace {
// Plain fields use the default options: "object" is allowed and no extra keys are ignored.
class OperationCallCodecImpl final : public FieldCodec {
 public:
  const char* kind() const override { return "operation call"; }
  bool Read(const json& v, void* field, LoadContext& ctx, std::string& error) const override {
    return ReadOperationCall(v, static_cast<OperationCall*>(field), ctx, error);
  }
};
}  // namespace

template <>
const FieldCodec& CodecFor<OperationCall>() {
  static const OperationCallCodecImpl c;
  return c;
}

}  // namespace engine
