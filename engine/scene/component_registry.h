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
//        .Enum("mode", &Spinner::mode, {{"once", Mode::Once}, {"loop", Mode::Loop}})
//        .Asset("image", &Spinner::image)            // std::string: a file under assets/
//        .Scene("next", &Spinner::next)              // std::string: a scene on the build list
//        .Field("reach", &Spinner::reach).Limits(0, 100);  // refused outside 0..100
//     }
//     float speed = 90;
//     engine::Ref<engine::GameObject> target;
//     Mode mode = Mode::Once;
//     std::string image;
//     std::string next;
//     float reach = 1;
//   };
//   engine::ComponentRegistry::Get().Register<Spinner>("Spinner");
//
// A subclass of a registered component has its base's fields unless it declares its own
// (then it adds the base's itself, see FieldList::As). Field values are written before
// the component's Awake. A member keeps its construction
// value when the file does not mention the field. The keys "type" and "enabled" of a
// component entry are the loader's own, so no field may take those names.
//
// Operations. Next to its fields a component declares the operations that files may
// bind (button clicks, slider and toggle changes, animation events), by name:
//
//     f.Field("volume", &Mixer::volume)
//      .Operation("Mute", &Mixer::Mute)              // void Mute()
//      .Operation("SetVolume", &Mixer::SetVolume)    // void SetVolume(float)
//      .Operation("SetMuted", &Mixer::SetMuted)      // void SetMuted(bool)
//      .Operation("Say", &Mixer::Say);               // void Say(const std::string&) or (std::string)
//
// An operation takes no argument or one bool, float (int is read as a number too) or
// string. A file binds one with an OperationCall field (engine/scene/operation_call.h),
// which is checked against these declarations at load. Operation names share no space
// with field names. Code can call one by name through CallOperation.
//
// Value kinds are given by FieldCodec<V> (engine/scene/field_codec.h): bool, int, float,
// std::string, Vec2, Vec3, Color, Ref<GameObject>, Ref<AnyComponent>, TemplateRef,
// std::vector of any of these; subsystems add their asset kinds (audio clips, images) by
// specialising CodecFor in their own files.
//
// Registration happens at start-up, before any scene loads (RegisterEngineComponents for
// the engine's types, the game's own registration for its types); the registry is global
// and not thread-safe.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace engine {

struct ScenePlan;
struct ComponentPlan;

// The kind of argument a declared operation takes.
enum class OperationArgKind { none, boolean, number, text };
// "no argument", "a bool", "a number", "a string": for messages.
const char* OperationArgKindName(OperationArgKind kind);

// A value handed to an operation. `kind` none: no argument.
struct OperationArg {
  OperationArgKind kind = OperationArgKind::none;
  bool boolean = false;
  float number = 0;
  std::string text;
  static OperationArg Bool(bool v) { return {OperationArgKind::boolean, v, 0, {}}; }
  static OperationArg Number(float v) { return {OperationArgKind::number, false, v, {}}; }
  static OperationArg Text(std::string v) { return {OperationArgKind::text, false, 0, std::move(v)}; }
};

struct OperationInfo {
  std::string name;
  OperationArgKind arg = OperationArgKind::none;
  // Calls the operation on a component of the declaring type; the argument is of kind
  // `arg` (callers make sure of it; a mismatched one passes the kind's default value).
  std::function<void(Component&, const OperationArg&)> call;
};

struct FieldInfo {
  std::string name;
  const FieldCodec* codec;
  // Address of the field inside a component of the declaring type.
  std::function<void*(Component&)> address;
  // A file must give the field a value other than null (directly, through a template or
  // an override); see FieldList::Required.
  bool required = false;
  // Every number in the value (a float, each coordinate of a vector, each element of a
  // list) must lie in [min, max]; see FieldList::Limits.
  bool limited = false;
  double min = 0, max = 0;
  // Every number that is not zero must be at least this far from it; see
  // FieldList::AwayFromZero. 0: no such rule.
  double minMagnitude = 0;
  // Keeps `codec` alive when the declaration made it (enum fields); else null.
  std::shared_ptr<const FieldCodec> ownCodec = nullptr;
};

template <class T>
class FieldList {
 public:
  // `operations` null: Operation declarations are dropped (lists made for fields only).
  explicit FieldList(std::vector<FieldInfo>& out, std::vector<OperationInfo>* operations = nullptr)
      : out_(out), ops_(operations) {}
  template <class V>
  FieldList& Field(const char* name, V T::*member) {
    return Add(name, &CodecOf<V>(), member);
  }
  // An enum field, written in files by name (or by its number).
  template <class E>
  FieldList& Enum(const char* name, E T::*member, std::initializer_list<std::pair<const char*, E>> names) {
    static_assert(std::is_enum_v<E> && sizeof(E) == sizeof(int), "enum fields must be int-sized enums");
    std::vector<std::pair<std::string, int>> table;
    for (auto& [n, v] : names) table.emplace_back(n, static_cast<int>(v));
    std::shared_ptr<const FieldCodec> codec = MakeEnumCodec(std::move(table));
    Add(name, codec.get(), member);
    out_.back().ownCodec = std::move(codec);
    return *this;
  }
  // A std::string field naming a file under the assets folder ("images/ball.png"); the
  // check refuses unsafe paths and files that do not exist. Empty means none.
  FieldList& Asset(const char* name, std::string T::*member) { return Add(name, &AssetPathCodec(), member); }
  // A std::string field naming a scene to load; the check refuses names that are not on
  // the build list. Empty means none.
  FieldList& Scene(const char* name, std::string T::*member) { return Add(name, &SceneNameCodec(), member); }
  // Marks the field declared last as one the component cannot work without: a scene or
  // template file that leaves it unset or null is refused, naming the field. Components
  // made in code are not checked.
  FieldList& Required() {
    if (!out_.empty()) out_.back().required = true;
    return *this;
  }

  // Gives the field declared last the range its numbers must lie in, inclusive (for a
  // vector every coordinate, for a list every element): a file that goes outside it is
  // refused, naming the field and the range. Physical fields (sizes, positions, masses,
  // forces...) declare one so that no authored value can overflow the physics.
  FieldList& Limits(double min, double max) {
    if (!out_.empty()) {
      out_.back().limited = true;
      out_.back().min = min;
      out_.back().max = max;
    }
    return *this;
  }

  // Gives the field declared last a smallest magnitude for the numbers that are not zero
  // (with Limits: zero, or within [magnitude, max]). For values the physics divides by,
  // such as densities, where a tiny positive value is an overflow and zero means "none".
  FieldList& AwayFromZero(double magnitude) {
    if (!out_.empty()) out_.back().minMagnitude = magnitude;
    return *this;
  }

  // An operation files may bind by name (see the top of this file).
  FieldList& Operation(const char* name, void (T::*fn)()) {
    return AddOp(name, OperationArgKind::none,
                 [fn](Component& c, const OperationArg&) { (static_cast<T&>(c).*fn)(); });
  }
  FieldList& Operation(const char* name, void (T::*fn)(bool)) {
    return AddOp(name, OperationArgKind::boolean,
                 [fn](Component& c, const OperationArg& a) { (static_cast<T&>(c).*fn)(a.boolean); });
  }
  FieldList& Operation(const char* name, void (T::*fn)(float)) {
    return AddOp(name, OperationArgKind::number,
                 [fn](Component& c, const OperationArg& a) { (static_cast<T&>(c).*fn)(a.number); });
  }
  FieldList& Operation(const char* name, void (T::*fn)(int)) {
    return AddOp(name, OperationArgKind::number, [fn](Component& c, const OperationArg& a) {
      (static_cast<T&>(c).*fn)(static_cast<int>(a.number));
    });
  }
  FieldList& Operation(const char* name, void (T::*fn)(const std::string&)) {
    return AddOp(name, OperationArgKind::text,
                 [fn](Component& c, const OperationArg& a) { (static_cast<T&>(c).*fn)(a.text); });
  }
  FieldList& Operation(const char* name, void (T::*fn)(std::string)) {
    return AddOp(name, OperationArgKind::text,
                 [fn](Component& c, const OperationArg& a) { (static_cast<T&>(c).*fn)(a.text); });
  }

  // The same list seen as a base class's, so that a subclass that declares fields of its
  // own can add its base's first:  auto base = f.template As<Base>(); Base::DeclareFields(base);
  template <class B>
  FieldList<B> As() {
    static_assert(std::is_base_of_v<B, T>, "As<B>: B must be a base of the declaring class");
    return FieldList<B>(out_, ops_);
  }

 private:
  FieldList& AddOp(const char* name, OperationArgKind arg,
                   std::function<void(Component&, const OperationArg&)> fn) {
    if (ops_) ops_->push_back(OperationInfo{name, arg, std::move(fn)});
    return *this;
  }
  template <class V>
  FieldList& Add(const char* name, const FieldCodec* codec, V T::*member) {
    out_.push_back(
        FieldInfo{name, codec, [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
    return *this;
  }
  std::vector<FieldInfo>& out_;
  std::vector<OperationInfo>* ops_;
};

class ComponentType {
 public:
  // `missingHooks`: the hook bits that the type does not override (MissingHooks<T>).
  ComponentType(std::string name, const std::type_info& cppType,
                std::function<std::unique_ptr<Component>()> create, void (*throwNull)(), uint8_t missingHooks)
      : name_(std::move(name)),
        cppType_(&cppType),
        create_(std::move(create)),
        throwNull_(throwNull),
        missingHooks_(missingHooks) {}
  const std::string& name() const { return name_; }
  const std::type_info& cppType() const { return *cppType_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* FindField(std::string_view name) const {
    for (const auto& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }
  const std::vector<OperationInfo>& operations() const { return operations_; }
  const OperationInfo* FindOperation(std::string_view name) const {
    for (const auto& o : operations_)
      if (o.name == name) return &o;
    return nullptr;
  }
  // A new, unattached component of this type.
  std::unique_ptr<Component> Create() const {
    auto c = create_();
    c->type_ = this;
    c->missingHooks_ = missingHooks_;
    return c;
  }
  std::vector<FieldInfo>& mutableFields() { return fields_; }
  std::vector<OperationInfo>& mutableOperations() { return operations_; }

  // A rule over the whole checked file, for what no single field can judge (for example a
  // reference that must not point back at the component's own object). Called once every
  // value and reference of the file is in and sound, for each component of this type at
  // plan node `node`; on false `error` says what is wrong, starting with the field it
  // concerns ("field \"x\": ..."), and the file is refused.
  using PlanRule = std::function<bool(const ScenePlan& plan, int node, const ComponentPlan& component,
                                      std::string& error)>;
  ComponentType& SetPlanRule(PlanRule rule) {
    planRule_ = std::move(rule);
    return *this;
  }
  const PlanRule& planRule() const { return planRule_; }

  // What a component of this type, as a file sets it, asks of memory when it runs: its
  // estimate in bytes and the field that governs it. The check adds up the estimates of a
  // file's components and refuses a file over kMaxSceneMemoryBytes (scene_file.h),
  // naming the largest; types without an estimate count as nothing.
  struct MemoryEstimate {
    double bytes = 0;
    const char* field = "";
  };
  using MemoryRule =
      std::function<MemoryEstimate(const ScenePlan& plan, int node, const ComponentPlan& component)>;
  ComponentType& SetMemoryEstimate(MemoryRule rule) {
    memoryRule_ = std::move(rule);
    return *this;
  }
  const MemoryRule& memoryRule() const { return memoryRule_; }

 private:
  friend void ThrowTypedNull(const ComponentType&);
  std::string name_;
  const std::type_info* cppType_;
  std::function<std::unique_ptr<Component>()> create_;
  void (*throwNull_)();
  uint8_t missingHooks_;
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
  PlanRule planRule_;
  MemoryRule memoryRule_;
};

// Calls the operation `name` that the registered type of `c` declares, with `arg` (of the
// operation's kind, or none for an operation without argument). Returns false, with a
// log line, when the type declares no such operation or `arg` is of another kind.
bool CallOperation(Component& c, std::string_view name, const OperationArg& arg = {});

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();

  // Registers T under `name` (again: the existing entry is returned; a different type
  // under a taken name is refused with a log line). T must be default constructible;
  // its static DeclareFields(FieldList<T>&), when present, is called once.
  template <class T>
  ComponentType& Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "registered types must be components");
    if (ComponentType* existing = FindMutable(name)) return Existing(*existing, typeid(T));
    auto type = std::make_unique<ComponentType>(
        name, typeid(T), [] { return std::unique_ptr<Component>(new T()); },
        [] { throw static_cast<T*>(nullptr); }, MissingHooks<T>());
    if constexpr (requires(FieldList<T> & f) { T::DeclareFields(f); }) {
      FieldList<T> list(type->mutableFields(), &type->mutableOperations());
      T::DeclareFields(list);
    } else if constexpr (requires { &T::DeclareFields; }) {
      // A subclass without a DeclareFields of its own has its base's fields.
      DeclareWith<T>(&T::DeclareFields, type->mutableFields(), type->mutableOperations());
    }
    return Add(std::move(type));
  }
  const ComponentType* Find(std::string_view name) const;
  // The type registered for exactly this C++ type, if any.
  const ComponentType* FindByCppType(const std::type_info& type) const;
  // In registration order.
  std::vector<const ComponentType*> All() const;

 private:
  template <class T, class B>
  static void DeclareWith(void (*declare)(FieldList<B>&), std::vector<FieldInfo>& out,
                          std::vector<OperationInfo>& ops) {
    static_assert(std::is_base_of_v<B, T>, "DeclareFields must take the FieldList of its class or of a base");
    FieldList<B> list(out, &ops);
    declare(list);
  }
  ComponentType* FindMutable(std::string_view name);
  ComponentType& Existing(ComponentType& existing, const std::type_info& type);
  ComponentType& Add(std::unique_ptr<ComponentType> type);
  std::vector<std::unique_ptr<ComponentType>> types_;
};

}  // namespace engine
