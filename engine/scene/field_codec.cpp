/*
 * Turns JSON values from content files into typed component fields, and refuses a wrong value with
 * a message that says what was expected. A FieldInfo points to the codec of its kind, whose Read
 * gets the JSON value, the field's address and a LoadContext, and returns false with the error set
 * on failure. A null field address means that the value is checked but not stored, so checking and
 * loading share one path. References go to the LoadContext, because the JSON alone cannot settle
 * them; lists hand their elements to another codec. Outer readers put their position in front of
 * an inner error, so a message reads from the outside in.
 */
#include "engine/scene/field_codec.h"

#include "engine/base/text.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/platform/input_file.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/load_context.h"

namespace engine {

using nlohmann::json;

// Signed, unsigned and floating numbers are three types to the JSON library but one to an author,
// so messages call them all "number".
const char* JsonKindName(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "number";
    case json::value_t::string:
      return "string";
    case json::value_t::array:
      return "array";
    case json::value_t::object:
      return "object";
    default:
      return "binary";
  }
}

namespace {

// The result is false in every case, so a reader can fill in the error and fail in one return
// statement.
bool Expected(const char* kind, const json& v, std::string& error) {
  error = std::string("expected ") + kind + ", got " + JsonKindName(v);
  return false;
}

// A finite number that fits a float, and not one so close to zero that the float would
// be subnormal (or round to zero): the physics and the drawing divide by such values and
// overflow, so 0 itself or a value of at least FLT_MIN (about 1.2e-38) it is.
bool ReadNumber(const json& v, float& out, std::string& error) {
  if (!v.is_number()) return Expected("number", v, error);
  double d = v.get<double>();
  // The test is made on the double, before the cast, because casting a value beyond the float
  // range is undefined. For example 1e39 is a finite double but exceeds the largest float, about
  // 3.4e38.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    error = "number " + v.dump() + " is out of range";
    return false;
  }
  if (d != 0 && std::fabs(d) < std::numeric_limits<float>::min()) {
    error = "number " + v.dump() + " is too close to zero (0, or at least 1.2e-38 either way)";
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// [a, b(, c(, d))] with `minN`..`maxN` numbers, or an object with the named keys
// (`names` has maxN entries; the first minN are required).
bool ReadNumbers(const json& v, const char* kind, const char* const* names, size_t minN, size_t maxN,
                 float* out, std::string& error) {
  if (v.is_array()) {
    if (v.size() < minN || v.size() > maxN) {
      error = std::string("expected ") + kind + ", got an array of " + std::to_string(v.size()) + " values";
      return false;
    }
    for (size_t i = 0; i < v.size(); ++i)
      if (!ReadNumber(v[i], out[i], error)) {
        // Positions count from 1 here: [1, "a"] read as a vec2 gives "vec2 value 2: expected
        // number, got string".
        error = std::string(kind) + " value " + std::to_string(i + 1) + ": " + error;
        return false;
      }
    return true;
  }
  if (v.is_object()) {
    // Unknown keys are looked for before missing ones, so a misspelt key is named itself: {"x": 1,
    // "Y": 2} reports the unknown key "Y", not a missing "y".
    for (auto it = v.begin(); it != v.end(); ++it) {
      bool known = false;
      for (size_t i = 0; i < maxN; ++i) known |= it.key() == names[i];
      if (!known) {
        error = std::string(kind) + ": unknown key " + ShortQuote(it.key());
        return false;
      }
    }
    for (size_t i = 0; i < maxN; ++i) {
      auto it = v.find(names[i]);
      if (it == v.end()) {
        if (i < minN) {
          error = std::string(kind) + ": missing \"" + names[i] + "\"";
          return false;
        }
        // An optional key that is absent leaves out[i] as the caller set it, so callers must fill
        // `out` with defaults first. The same holds for a short array.
        continue;
      }
      if (!ReadNumber(*it, out[i], error)) {
        error = std::string(kind) + " \"" + names[i] + "\": " + error;
        return false;
      }
    }
    return true;
  }
  return Expected(kind, v, error);
}

class BoolCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "bool"; }
  bool Read(const json& v, void* field, LoadContext&, std::string& error) const override {
    if (!v.is_boolean()) return Expected(kind(), v, error);
    if (field) *static_cast<bool*>(field) = v.get<bool>();
    return true;
  }
};

class IntCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "int"; }
  bool Read(const json& v, void* field, LoadContext&, std::string& error) const override {
    if (!v.is_number()) return Expected(kind(), v, error);
    // A double holds every int exactly, so all three JSON number types can be brought to one
    // double and share one range check.
    constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    double d = 0;
    if (v.is_number_unsigned()) {
      unsigned long long u = v.get<unsigned long long>();
      // Anything above the int maximum becomes 2147483648, one past the limit, which is enough to
      // fail the range check below.
      d = u > static_cast<unsigned long long>(kMax) ? kMax + 1.0 : static_cast<double>(u);
    } else if (v.is_number_integer()) {
      d = static_cast<double>(v.get<long long>());
    } else {
      d = v.get<double>();
      // A number written with a fraction or exponent is accepted when its value is whole: 3.0
      // reads as 3, while 3.5 is refused.
      if (!std::isfinite(d) || std::floor(d) != d) {
        error = "expected int, got " + v.dump();
        return false;
      }
    }
    // This must come before the cast to int below, which is undefined for a double outside the int
    // range.
    if (d < kMin || d > kMax) {
      error = "int " + v.dump() + " is out of range";
      return false;
    }
    if (field) *static_cast<int*>(field) = static_cast<int>(d);
    return true;
  }
};

class FloatCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "float"; }
  bool Read(const json& v, void* field, LoadContext&, std::string& error) const override {
    // ReadNumber makes the same test, but its message would say "number"; testing here names the
    // field's own kind.
    if (!v.is_number()) return Expected(kind(), v, error);
    float f = 0;
    if (!ReadNumber(v, f, error)) return false;
    if (field) *static_cast<float*>(field) = f;
    return true;
  }
};

class StringCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "string"; }
  bool Read(const json& v, void* field, LoadContext&, std::string& error) const override {
    if (!v.is_string()) return Expected(kind(), v, error);
    if (field) *static_cast<std::string*>(field) = v.get<std::string>();
    return true;
  }
};

class Vec2Codec final : public FieldCodec {
 public:
  const char* kind() const override { return "vec2"; }
  bool Read(const json& v, void* field, LoadContext&, std::string& error) const override {
    static const char* const kNames[] = {"x", "y"};
    float n[2] = {0, 0};
    // The numbers go to a local array first, so a vector whose second value is bad leaves the
    // field untouched.
    if (!ReadNumbers(v, kind(), kNames, 2, 2, n, error)) return false;
    if (field) *static_cast<Vec2*>(field) = Vec2{n[0], n[1]};
    return true;
  }
};

class Vec3Codec final : public FieldCodec {
 public:
  const char* kind() const override { return "vec3"; }
  bool Read(const json& v, void* field, LoadContext&, std::string& error) const override {
    static const char* const kNames[] = {"x", "y", "z"};
    float n[3] = {0, 0, 0};
    // Only x and y are required: [1, 2] reads as (1, 2, 0), z keeping the zero set above.
    if (!ReadNumbers(v, kind(), kNames, 2, 3, n, error)) return false;
    if (field) *static_cast<Vec3*>(field) = Vec3{n[0], n[1], n[2]};
    return true;
  }
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class ColorCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "color"; }
  bool Read(const json& v, void* field, LoadContext&, std::string& error) const override {
    // Starts as opaque white, so a color given without alpha keeps alpha 1.
    float c[4] = {1, 1, 1, 1};
    if (v.is_string()) {
      const std::string& s = v.get_ref<const std::string&>();
      bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
      for (size_t i = 1; ok && i < s.size(); ++i) ok = HexDigit(s[i]) >= 0;
      if (!ok) {
        error = "expected color \"#rrggbb\" or \"#rrggbbaa\", got " + ShortQuote(s);
        return false;
      }
      // Two hex digits make one channel. "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0;
      // at i = 3 the index 7 is no longer below the size 7, so alpha stays 1.
      for (size_t i = 0; 1 + 2 * i < s.size(); ++i)
        c[i] = static_cast<float>(HexDigit(s[1 + 2 * i]) * 16 + HexDigit(s[2 + 2 * i])) / 255.0f;
    } else if (v.is_array()) {
      static const char* const kNames[] = {"r", "g", "b", "a"};
      if (!ReadNumbers(v, kind(), kNames, 3, 4, c, error)) return false;
      // ReadNumbers has limited the array to 3 or 4 values, so v.size() stays within c. The hex
      // form needs no such test, since two digits give at most 255/255.
      for (size_t i = 0; i < v.size(); ++i)
        if (c[i] < 0 || c[i] > 1) {
          error = "color channel " + std::to_string(i + 1) + " is " + v[i].dump() + ", outside 0..1";
          return false;
        }
    } else {
      return Expected(kind(), v, error);
    }
    if (field) *static_cast<Color*>(field) = Color{c[0], c[1], c[2], c[3]};
    return true;
  }
};

class ObjectRefCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "object reference"; }
  bool Read(const json& v, void* field, LoadContext& ctx, std::string& error) const override {
    GameObject* target = nullptr;
    if (!ctx.ResolveObject(v, target, error)) return false;
    if (field) *static_cast<Ref<GameObject>*>(field) = Ref<GameObject>(target);
    return true;
  }
};

// Maps a name or a number to an entry of its table and stores the entry's value as an int. The
// field is really an enum, which works because FieldList::Enum accepts only enums of int size.
class EnumCodec final : public FieldCodec {
 public:
  explicit EnumCodec(std::vector<std::pair<std::string, int>> table) : table_(std::move(table)) {}
  const char* kind() const override { return "enum"; }
  std::vector<std::string> choices() const override {
    std::vector<std::string> names;
    for (const auto& e : table_) names.push_back(e.first);
    return names;
  }
  bool Read(const json& v, void* field, LoadContext&, std::string& error) const override {
    const std::pair<std::string, int>* hit = nullptr;
    if (v.is_string()) {
      for (const auto& e : table_)
        if (!hit && e.first == v.get_ref<const std::string&>()) hit = &e;
    } else if (v.is_number_integer()) {  // signed or unsigned
      for (const auto& e : table_) {
        // Unsigned and signed values are compared separately. Read as a signed number,
        // 18446744073709551615 would turn into -1 and could match an entry of -1.
        bool same = v.is_number_unsigned()
                        ? e.second >= 0 && v.get<unsigned long long>() == unsigned(e.second)
                        : v.get<long long>() == e.second;
        if (same && !hit) hit = &e;
      }
    } else {
      // Floating numbers end up here too, so an enum field accepts 1 but not 1.0, unlike an int
      // field.
      return Fail(v, error);
    }
    if (!hit) return Fail(v, error);
    if (field) *static_cast<int*>(field) = hit->second;
    return true;
  }

 private:
  // Lists the names in table order: with "once" and "loop" declared, the value 7 gives: expected
  // one of "once", "loop", got 7.
  bool Fail(const json& v, std::string& error) const {
    error = "expected one of";
    for (size_t i = 0; i < table_.size(); ++i) error += (i ? ", \"" : " \"") + table_[i].first + "\"";
    error += ", got " + (v.is_string()   ? ShortQuote(v.get_ref<const std::string&>())
                         : v.is_number() ? v.dump()
                                         : std::string(JsonKindName(v)));
    return false;
  }
  std::vector<std::pair<std::string, int>> table_;
};

class AssetCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "asset path"; }
  bool Read(const json& v, void* field, LoadContext& ctx, std::string& error) const override {
    if (!v.is_string()) return Expected(kind(), v, error);
    const std::string& path = v.get_ref<const std::string&>();
    // The disk is consulted only while checking; an ordinary load stores the path as written. An
    // empty path means no asset and skips the check.
    if (!path.empty() && ctx.checking() && !ctx.CheckAssetFile(path, error)) return false;
    if (field) *static_cast<std::string*>(field) = path;
    return true;
  }
};

class SceneCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "scene name"; }
  bool Read(const json& v, void* field, LoadContext& ctx, std::string& error) const override {
    if (!v.is_string()) return Expected(kind(), v, error);
    const std::string& name = v.get_ref<const std::string&>();
    if (!name.empty() && ctx.checking() && !ctx.CheckSceneName(name, error)) return false;
    if (field) *static_cast<std::string*>(field) = name;
    return true;
  }
};

}  // namespace

// Each specialisation returns a function-local static, made on the first call and kept until the
// program ends. FieldInfo stores a bare pointer to it, so the address must stay valid.
template <>
const FieldCodec& CodecFor<bool>() {
  static const BoolCodec c;
  return c;
}
template <>
const FieldCodec& CodecFor<int>() {
  static const IntCodec c;
  return c;
}
template <>
const FieldCodec& CodecFor<float>() {
  static const FloatCodec c;
  return c;
}
template <>
const FieldCodec& CodecFor<std::string>() {
  static const StringCodec c;
  return c;
}
template <>
const FieldCodec& CodecFor<Vec2>() {
  static const Vec2Codec c;
  return c;
}
template <>
const FieldCodec& CodecFor<Vec3>() {
  static const Vec3Codec c;
  return c;
}
template <>
const FieldCodec& CodecFor<Color>() {
  static const ColorCodec c;
  return c;
}
template <>
const FieldCodec& CodecFor<Ref<GameObject>>() {
  static const ObjectRefCodec c;
  return c;
}

// Asset paths and scene names live in std::string members, so the member's type alone would select
// the plain string codec. The declaration has to ask for these two by function.
const FieldCodec& AssetPathCodec() {
  static const AssetCodec c;
  return c;
}

const FieldCodec& SceneNameCodec() {
  static const SceneCodec c;
  return c;
}

// Each enum field has its own table and so its own codec, which cannot be a shared static. The
// caller must keep the pointer; FieldInfo::ownCodec does so for declared fields.
std::shared_ptr<const FieldCodec> MakeEnumCodec(std::vector<std::pair<std::string, int>> table) {
  return std::make_shared<EnumCodec>(std::move(table));
}

bool ComponentRefCodecBase::Read(const json& v, void* field, LoadContext& ctx, std::string& error) const {
  Component* target = nullptr;
  if (!ctx.ResolveComponent(v, *this, target, error)) return false;
  if (field) Assign(field, target);
  return true;
}

std::string ComponentRefCodecBase::TargetName() const {
  // The lookup finds only a type registered for exactly this C++ class, so a reference to an
  // unregistered base class is called just "component".
  if (const ComponentType* t = ComponentRegistry::Get().FindByCppType(target())) return t->name();
  return "component";
}

// Remembers the answer of AcceptsType for each type, keyed by the type's address. The registry
// holds its types by unique_ptr, so those addresses survive later registrations. This const method
// may add to fits_, so one codec must not be used from two threads at once.
bool ComponentRefCodecBase::Fits(const ComponentType& type) const {
  for (const auto& [t, fits] : fits_)
    if (t == &type) return fits;
  bool fits = AcceptsType(type);
  fits_.emplace_back(&type, fits);
  return fits;
}

bool ListCodecBase::Read(const json& v, void* field, LoadContext& ctx, std::string& error) const {
  if (!v.is_array()) {
    error = std::string("expected a list of ") + element_.kind() + ", got " + JsonKindName(v);
    return false;
  }
  // The list gets its final size before any element address is taken, since a later resize could
  // move the elements. If an element fails, the list keeps the new size and the elements read so
  // far.
  if (field) Resize(field, v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    if (!element_.Read(v[i], field ? Element(field, i) : nullptr, ctx, error)) {
      // Elements count from 0: [1, "a"] in a list of floats gives "element 1: expected float, got
      // string".
      error = "element " + std::to_string(i) + ": " + error;
      return false;
    }
  }
  return true;
}

bool IsSafeAssetPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  size_t start = 0;
  // With <= instead of <, a trailing slash yields one last empty part: for "images/" the second
  // round starts at 7, the size, and the path is refused. After a normal last part, start is size
  // + 1 and the loop ends.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    // The empty part also catches a doubled slash, as in "a//b". Refusing ".." keeps the written
    // path from climbing out of the assets folder.
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
      if (c == '\\' || c == ':' || c == '\0') return false;
    start = end + 1;
  }
  return true;
}

bool LoadContext::CheckAssetFile(std::string_view path, std::string& error) const {
  if (!IsSafeAssetPath(path)) {
    error = "asset path \"" + std::string(path) + "\" is not a plain relative path";
    return false;
  }
  std::error_code ec;
  std::filesystem::path full = assetsRoot() / std::filesystem::path(std::string(path));
  // The error_code form returns false instead of throwing when the file cannot be examined, so
  // that case is reported as missing, as is a folder of that name.
  if (!std::filesystem::is_regular_file(full, ec)) {
    error = "missing asset \"" + std::string(path) + "\" (" + full.generic_string() + ")";
    return false;
  }
  // The libraries that read assets read them whole: none larger than any file may be.
  std::string why;
  if (!CheckInputFile(full.generic_string(), why)) {
    error = "asset \"" + std::string(path) + "\": " + why;
    return false;
  }
  return true;
}

}  // namespace engine
