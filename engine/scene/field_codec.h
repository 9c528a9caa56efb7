// How an authored field's value is read from a scene file and checked.
//
// A codec knows one C++ value type. Codecs for the engine's value kinds are defined in
// field_codec.cpp; asset kinds are added by the subsystem that owns them, by defining
// an explicit specialisation of CodecFor<V>() in its own .cpp and declaring it in its
// header. The JSON document type stays out of this header to keep builds light.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/ref.h"

namespace engine {

class Component;
class GameObject;
class LoadContext;  // engine/scene/scene_file.h: resolves references during a load

class FieldCodec {
 public:
  virtual ~FieldCodec() = default;
  // Human name of the value kind, used in messages ("float", "object reference", ...).
  virtual const char* kind() const = 0;
  // Reads `value` into the field at `field`. On failure returns false and sets `error`
  // to what was wrong with the value (the caller adds file, object and field names).
  // Reference kinds may defer: they ask `ctx` to resolve after every object exists.
  virtual bool Read(const nlohmann::json& value, void* field, LoadContext& ctx, std::string& error) const = 0;
};

// The codec for a value type. Defined for the engine's kinds in field_codec.cpp.
template <class V>
const FieldCodec& CodecFor();
// The codec of a field type, generic ones included (see below).
template <class V>
const FieldCodec& CodecOf();

// References to components: checked by dynamic type at resolution.
class ComponentRefCodecBase : public FieldCodec {
 public:
  const char* kind() const override { return "component reference"; }
  bool Read(const nlohmann::json& value, void* field, LoadContext& ctx, std::string& error) const override;
  // True when `c` is of the referenced type.
  virtual bool Accepts(Component* c) const = 0;
  virtual void Assign(void* field, Component* c) const = 0;
};
template <class C>
class ComponentRefCodec final : public ComponentRefCodecBase {
 public:
  bool Accepts(Component* c) const override { return dynamic_cast<C*>(c) != nullptr; }
  void Assign(void* field, Component* c) const override { *static_cast<Ref<C>*>(field) = Ref<C>(dynamic_cast<C*>(c)); }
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

// Enum codec from a name table (made by FieldList::Enum).
const FieldCodec* MakeEnumCodec(std::vector<std::pair<std::string, int>> table);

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
