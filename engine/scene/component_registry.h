// Component types by name, and the authored fields each type declares.
//
// Every component type that scene files may name is registered once, with the fields an
// author may set. That one declaration drives loading, checking (gravball --check) and
// debugging:
//
//   class Spinner : public engine::Component {
//    public:
//     static void DeclareFields(engine::FieldList<Spinner>& f) {
//       f.Field("speed", &Spinner::speed)            // float: degrees per second
//        .Field("target", &Spinner::target)          // Ref<GameObject>: a scene object
//        .Enum("mode", &Spinner::mode, {{"once", Mode::Once}, {"loop", Mode::Loop}});
//     }
//     float speed = 90;
//     engine::Ref<engine::GameObject> target;
//     Mode mode = Mode::Once;
//   };
//   engine::ComponentRegistry::Get().Register<Spinner>("Spinner");
//
// Field values are written before the component's Awake. A member keeps its construction
// value when the file does not mention the field.
//
// Value kinds are given by FieldCodec<V> (engine/scene/field_codec.h): bool, int, float,
// std::string, Vec2, Vec3, Color, Ref<GameObject>, Ref<AnyComponent>, TemplateRef,
// std::vector of any of these; subsystems add their asset kinds (audio clips, images) by
// specialising CodecFor in their own files.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace engine {

struct FieldInfo {
  std::string name;
  const FieldCodec* codec;
  // Address of the field inside a component of the declaring type.
  std::function<void*(Component&)> address;
};

template <class T>
class FieldList {
 public:
  explicit FieldList(std::vector<FieldInfo>& out) : out_(out) {}
  template <class V>
  FieldList& Field(const char* name, V T::*member) {
    out_.push_back(FieldInfo{name, &CodecOf<V>(),
                             [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
    return *this;
  }
  // An enum field, written in files by name (or by its number).
  template <class E>
  FieldList& Enum(const char* name, E T::*member, std::initializer_list<std::pair<const char*, E>> names) {
    std::vector<std::pair<std::string, int>> table;
    for (auto& [n, v] : names) table.emplace_back(n, static_cast<int>(v));
    static_assert(sizeof(E) == sizeof(int), "enum fields must be int-sized");
    out_.push_back(FieldInfo{name, MakeEnumCodec(std::move(table)),
                             [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
    return *this;
  }

 private:
  std::vector<FieldInfo>& out_;
};

class ComponentType {
 public:
  ComponentType(std::string name, std::function<std::unique_ptr<Component>()> create)
      : name_(std::move(name)), create_(std::move(create)) {}
  const std::string& name() const { return name_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* FindField(std::string_view name) const {
    for (const auto& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }
  std::unique_ptr<Component> Create() const {
    auto c = create_();
    c->type_ = this;
    return c;
  }
  std::vector<FieldInfo>& mutableFields() { return fields_; }

 private:
  std::string name_;
  std::function<std::unique_ptr<Component>()> create_;
  std::vector<FieldInfo> fields_;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();

  // Registers T under `name` (again: the existing entry is returned). T must be default
  // constructible; its static DeclareFields(FieldList<T>&), when present, is called once.
  template <class T>
  ComponentType& Register(std::string name) {
    if (ComponentType* existing = FindMutable(name)) return *existing;
    auto type = std::make_unique<ComponentType>(name, [] { return std::unique_ptr<Component>(new T()); });
    if constexpr (requires(FieldList<T>& f) { T::DeclareFields(f); }) {
      FieldList<T> list(type->mutableFields());
      T::DeclareFields(list);
    }
    return Add(std::move(type));
  }
  const ComponentType* Find(std::string_view name) const;
  std::vector<const ComponentType*> All() const;

 private:
  ComponentType* FindMutable(std::string_view name);
  ComponentType& Add(std::unique_ptr<ComponentType> type);
  std::vector<std::unique_ptr<ComponentType>> types_;
};

}  // namespace engine
