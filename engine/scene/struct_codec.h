// Field values that are small records: a JSON object whose keys are the record's own
// declared fields, read with the same codecs as component fields.
//
//   struct Key {
//     float time = 0;
//     float value = 0;
//     static void DeclareFields(engine::StructFields<Key>& f) {
//       f.Field("time", &Key::time).Required().Field("value", &Key::value);
//     }
//   };
//   // in the .cpp that owns the record (declare the specialisation in its header):
//   template <> const engine::FieldCodec& engine::CodecFor<Key>() {
//     static const engine::StructCodec<Key> codec("key");
//     return codec;
//   }
//
// A key the record does not declare, and a required field left out, are refused. An
// optional `validate` judges the whole record once its fields are read (names of states,
// matching lengths, ...); it sees the record in both passes of a load (while checking,
// references in it are null) and its error is prefixed by the caller like any other.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/scene/load_context.h"

namespace engine {

template <class S>
class StructFields {
 public:
  struct Member {
    std::string name;
    const FieldCodec* codec;
    std::function<void*(S&)> address;
    bool required = false;
    std::shared_ptr<const FieldCodec> ownCodec = nullptr;  // keeps `codec` alive for enum members
  };
  template <class V>
  StructFields& Field(const char* name, V S::*member) {
    return Add(name, &CodecOf<V>(), member);
  }
  template <class E>
  StructFields& Enum(const char* name, E S::*member, std::initializer_list<std::pair<const char*, E>> names) {
    static_assert(std::is_enum_v<E> && sizeof(E) == sizeof(int), "enum fields must be int-sized enums");
    std::vector<std::pair<std::string, int>> table;
    for (auto& [n, v] : names) table.emplace_back(n, static_cast<int>(v));
    std::shared_ptr<const FieldCodec> codec = MakeEnumCodec(std::move(table));
    Add(name, codec.get(), member);
    members.back().ownCodec = std::move(codec);
    return *this;
  }
  StructFields& Required() {
    if (!members.empty()) members.back().required = true;
    return *this;
  }
  std::vector<Member> members;

 private:
  template <class V>
  StructFields& Add(const char* name, const FieldCodec* codec, V S::*member) {
    members.push_back(Member{name, codec, [member](S& s) -> void* { return &(s.*member); }});
    return *this;
  }
};

template <class S>
class StructCodec final : public FieldCodec {
 public:
  using Validate = std::function<bool(S&, LoadContext&, std::string&)>;
  explicit StructCodec(const char* kind, Validate validate = {})
      : kind_(kind), validate_(std::move(validate)) {
    S::DeclareFields(fields_);
  }
  const char* kind() const override { return kind_; }
  bool Read(const nlohmann::json& v, void* field, LoadContext& ctx, std::string& error) const override {
    if (!v.is_object()) {
      error = std::string("expected ") + kind_ + " (an object), got " + JsonKindName(v);
      return false;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
      bool known = false;
      for (const auto& m : fields_.members) known |= m.name == it.key();
      if (!known) {
        error = std::string(kind_) + ": unknown key \"" + it.key() + "\"";
        return false;
      }
    }
    // Read into a scratch record while checking too, so that `validate` sees the values.
    S scratch;
    S& out = field ? *static_cast<S*>(field) : scratch;
    for (const auto& m : fields_.members) {
      auto it = v.find(m.name);
      if (it == v.end()) {
        if (m.required) {
          error = std::string(kind_) + ": missing \"" + m.name + "\"";
          return false;
        }
        continue;
      }
      if (!m.codec->Read(*it, m.address(out), ctx, error)) {
        std::string label = kind_;
        // A record with a name (read first) is named in the message.
        if constexpr (requires { out.name.empty(); })
          if (!out.name.empty()) label += " \"" + out.name + "\"";
        error = label + ": \"" + m.name + "\": " + error;
        return false;
      }
    }
    return !validate_ || validate_(out, ctx, error);
  }

 private:
  const char* kind_;
  Validate validate_;
  StructFields<S> fields_;
};

}  // namespace engine
