/*
 * Keeps component types in one list in registration order, finds them by name or C++ type, and
 * calls their declared operations by name. Entries are held by unique_ptr, so pointers handed out
 * stay valid when the list grows and moves its elements.
 */
#include "engine/scene/component_registry.h"

#include "engine/platform/log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name() == name) return t.get();
  return nullptr;
}

// Matches the exact class: an unregistered subclass finds nothing, even when its base is
// registered.
const ComponentType* ComponentRegistry::FindByCppType(const std::type_info& type) const {
  for (const auto& t : types_)
    if (t->cppType() == type) return t.get();
  return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> out;
  out.reserve(types_.size());
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

ComponentType* ComponentRegistry::FindMutable(std::string_view name) {
  for (auto& t : types_)
    if (t->name() == name) return t.get();
  return nullptr;
}

ComponentType& ComponentRegistry::Existing(ComponentType& existing, const std::type_info& type) {
  if (existing.cppType() != type)
    Log::Error("Component type name \"" + existing.name() +
               "\" is already registered for another class; the second registration was ignored");
  return existing;
}

// Mistakes are logged, not refused: the type is stored all the same, and for a doubled name
// FindField and FindOperation return the first declaration.
ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  // Declaration mistakes show up at start-up rather than as puzzling load errors.
  const auto& fields = type->fields();
  const auto& ops = type->operations();
  for (size_t i = 0; i < ops.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (ops[k].name == ops[i].name)
        Log::Error("Component \"" + type->name() + "\": operation \"" + ops[i].name + "\" is declared twice");
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string& n = fields[i].name;
    if (n == "type" || n == "enabled")
      Log::Error("Component \"" + type->name() + "\": field name \"" + n +
                 "\" is reserved by scene files and cannot be set from them");
    // Each field is compared with those before it, so a name declared three times logs three
    // lines: one for the second, two for the third.
    for (size_t k = 0; k < i; ++k)
      if (fields[k].name == n)
        Log::Error("Component \"" + type->name() + "\": field \"" + n + "\" is declared twice");
  }
  types_.push_back(std::move(type));
  return *types_.back();
}

const char* OperationArgKindName(OperationArgKind kind) {
  switch (kind) {
    case OperationArgKind::none:
      return "no argument";
    case OperationArgKind::boolean:
      return "a bool";
    case OperationArgKind::number:
      return "a number";
    case OperationArgKind::text:
      return "a string";
  }
  return "?";
}

bool CallOperation(Component& c, std::string_view name, const OperationArg& arg) {
  const ComponentType* type = c.type();
  const OperationInfo* op = type ? type->FindOperation(name) : nullptr;
  if (!op) {
    Log::Info("No operation \"" + std::string(name) + "\" on " +
              (type ? "component \"" + type->name() + "\"" : std::string("an unregistered component")));
    return false;
  }
  // Kinds must match exactly, with no conversion; the default argument has kind none and so fits
  // only operations without an argument. type cannot be null here, because op was found through
  // it.
  if (arg.kind != op->arg) {
    Log::Info("Operation \"" + std::string(name) + "\" of \"" + type->name() + "\" takes " +
              OperationArgKindName(op->arg) + ", not " + OperationArgKindName(arg.kind));
    return false;
  }
  op->call(c, arg);
  return true;
}

void ThrowTypedNull(const ComponentType& type) {
  // Throws a null T* for the registered class T, so a handler for T* or for a pointer to a public
  // base of T catches it.
  type.throwNull_();
  // throwNull_ always throws; this keeps [[noreturn]] honest (and matches no handler of
  // a pointer type, unlike a thrown nullptr would).
  throw 0;
}

}  // namespace engine
