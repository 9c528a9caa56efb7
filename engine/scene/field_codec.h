// How an authored field's value is read from a scene file and checked.
//
// A codec knows one C++ value type. Codecs for the engine's value kinds are defined in
// field_codec.cpp; asset kinds are added by the subsystem that owns them, by defining
// an explicit specialisation of CodecFor<V>() in its own .cpp and declaring it in its
// header. The JSON document type stays out of this header to keep builds light.
//
// Every codec is used twice per file: once while the file is checked (`field` is null:
// only the value is judged, references are looked up in the file's description) and once
// while its objects are built (`field` points at the member; references read the objects
// found while checking). A value that passed the check must read without error.
//
// Value forms in files:
//   bool              true / false
//   int               a JSON integer (or an integral number such as 3.0)
//   float             any JSON number
//   std::string       a JSON string
//   Vec2              [x, y] or {"x": .., "y": ..}
//   Vec3              [x, y] (z = 0), [x, y, z] or {"x": .., "y": .., "z": ..}
//   Color             [r, g, b], [r, g, b, a] with channels in 0..1, "#rrggbb" or "#rrggbbaa"
//   enum              its name as declared with FieldList::Enum, or its number
//   Ref<GameObject>   null, "Path/To/Object" (names from a root of the same file), or
//                     {"path": "..."} or {"id": "..."}
//   Ref<C>            as Ref<GameObject>, plus an optional "component": "TypeName" in the
//                     object form; without it the object's first component that is a C;
//                     checked by dynamic type
//   std::vector<V>    a JSON array of V
//   TemplateRef       "ball" or "templates/ball" (engine/scene/template.h)
//   asset path        FieldList::Asset: "" (none) or a relative path of an existing file
//                     under the assets folder, e.g. "images/ball.png"
//   scene name        FieldList::Scene: "" (none) or the name of a scene on the build list
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/ref.h"

namespace engine {

class Component;
class ComponentType;
class GameObject;
class LoadContext;  // engine/scene/load_context.h: resolves references during a load

class FieldCodec {
 public:
  virtual ~FieldCodec() = default;
  // Human name of the value kind, used in messages ("float", "object reference", ...).
  virtual const char* kind() const = 0;
  // Reads `value` into the field at `field`, or only checks it when `field` is null.
  // On failure returns false and sets `error` to what was wrong with the value (the
  // caller adds file, object and field names), e.g. "expected vec2, got string".
  virtual bool Read(const nlohmann::json& value, void* field, LoadContext& ctx, std::string& error) const = 0;
  // The names a value may take, for a codec of a closed set (enums); empty for others.
  // Editors offer them as choices.
  virtual std::vector<std::string> choices() const { return {}; }
};

// The codec for a value type. Defined for the engine's kinds in field_codec.cpp.
template <class V>
const FieldCodec& CodecFor();
// The codec of a field type, generic ones included (see below).
template <class V>
const FieldCodec& CodecOf();

// Raises a `T*` null pointer as an exception, T being the registered type of `type`
// (component_registry.cpp). A handler for `C*` catches it exactly when T derives from C,
// which lets a reference field check a component type from the file description alone,
// before any component exists.
[[noreturn]] void ThrowTypedNull(const ComponentType& type);

// References to components: checked by dynamic type.
class ComponentRefCodecBase : public FieldCodec {
 public:
  const char* kind() const override { return "component reference"; }
  bool Read(const nlohmann::json& value, void* field, LoadContext& ctx, std::string& error) const override;
  // True when `c` is of the referenced type.
  virtual bool Accepts(Component* c) const = 0;
  // True when components of the registered `type` are of the referenced type.
  virtual bool AcceptsType(const ComponentType& type) const = 0;
  virtual void Assign(void* field, Component* c) const = 0;
  // The referenced C++ type (its registered name, if any, is used in messages).
  virtual const std::type_info& target() const = 0;
  // "Rigidbody2D" when the referenced type is registered, otherwise "component".
  std::string TargetName() const;
  // AcceptsType, remembered per registered type (checking asks it for every candidate).
  bool Fits(const ComponentType& type) const;

 private:
  mutable std::vector<std::pair<const ComponentType*, bool>> fits_;
};
template <class C>
class ComponentRefCodec final : public ComponentRefCodecBase {
 public:
  bool Accepts(Component* c) const override { return dynamic_cast<C*>(c) != nullptr; }
  bool AcceptsType(const ComponentType& type) const override {
    try {
      ThrowTypedNull(type);
    } catch (C*) {
      return true;
    } catch (...) {
    }
    return false;
  }
  void Assign(void* field, Component* c) const override {
    *static_cast<Ref<C>*>(field) = Ref<C>(dynamic_cast<C*>(c));
  }
  const std::type_info& target() const override { return typeid(C); }
};

// Lists: a JSON array whose elements use the element codec.
class ListCodecBase : public FieldCodec {
 public:
  explicit ListCodecBase(const FieldCodec& element) : element_(element) {}
  const char* kind() const override { return "list"; }
  bool Read(const nlohmann::json& value, void* field, LoadContext& ctx, std::string& error) const override;
  virtual void Resize(void* field, size_t n) const = 0;
  virtual void* Element(void* field, size_t i) const = 0;
  const FieldCodec& element() const { return element_; }

 private:
  const FieldCodec& element_;
};
template <class V>
class ListCodec final : public ListCodecBase {
 public:
  ListCodec() : ListCodecBase(CodecOf<V>()) {}
  void Resize(void* field, size_t n) const override { static_cast<std::vector<V>*>(field)->resize(n); }
  void* Element(void* field, size_t i) const override { return &(*static_cast<std::vector<V>*>(field))[i]; }
};

namespace detail {
template <class V>
struct CodecSelect {
  static const FieldCodec& Get() { return CodecFor<V>(); }
};
template <class C>
struct CodecSelect<Ref<C>> {
  static const FieldCodec& Get() {
    if constexpr (std::is_same_v<C, GameObject>) {
      return CodecFor<Ref<GameObject>>();
    } else {
      static const ComponentRefCodec<C> codec;
      return codec;
    }
  }
};
template <class V>
struct CodecSelect<std::vector<V>> {
  static const FieldCodec& Get() {
    static const ListCodec<V> codec;
    return codec;
  }
};
}  // namespace detail

// Picks the codec of a field type: component refs and lists are generic; everything
// else needs a CodecFor specialisation.
template <class V>
const FieldCodec& CodecOf() {
  return detail::CodecSelect<V>::Get();
}

// Enum codec from a name table. Shared by whoever keeps it: the field declaration that
// FieldList::Enum makes, or a codec function's own constant.
std::shared_ptr<const FieldCodec> MakeEnumCodec(std::vector<std::pair<std::string, int>> table);
// Codec of a std::string field holding a path of a file under the assets folder.
const FieldCodec& AssetPathCodec();
// Codec of a std::string field holding the name of a scene on the build list.
const FieldCodec& SceneNameCodec();

// Name of a JSON value's kind for messages: "null", "boolean", "number", "string",
// "array" or "object".
const char* JsonKindName(const nlohmann::json& value);

template <>
const FieldCodec& CodecFor<bool>();
template <>
const FieldCodec& CodecFor<int>();
template <>
const FieldCodec& CodecFor<float>();
template <>
const FieldCodec& CodecFor<std::string>();
template <>
const FieldCodec& CodecFor<Vec2>();
template <>
const FieldCodec& CodecFor<Vec3>();
template <>
const FieldCodec& CodecFor<Color>();
template <>
const FieldCodec& CodecFor<Ref<GameObject>>();

}  // namespace engine
