/*
 * Reads a Key field of a scene file: the JSON value must be a string that KeyFromName recognises,
 * and CodecFor<Key> hands out one shared codec that checks this.
 */
#include "engine/input/key_codec.h"

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

namespace {

class KeyCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "key name"; }
  bool Read(const nlohmann::json& value, void* field, LoadContext&, std::string& error) const override {
    if (!value.is_string()) {
      error = std::string("expected a key name, got ") + JsonKindName(value);
      return false;
    }
    const std::string name = value.get<std::string>();
    const std::optional<Key> key = KeyFromName(name);
    if (!key || *key == Key::Count) {
      error = "\"" + name + "\" is not a key name";
      return false;
    }
    // With a null field the name is still checked, but nothing is stored.
    if (field) *static_cast<Key*>(field) = *key;
    return true;
  }
};

}  // namespace

template <>
const FieldCodec& CodecFor<Key>() {
  static const KeyCodec codec;
  return codec;
}

}  // namespace engine
