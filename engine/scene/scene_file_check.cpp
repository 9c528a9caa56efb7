// Phase one: reading a file into a checked plan, every problem collected.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/scene/component_registry.h"
#include "engine/scene/load_context.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_file_internal.h"
#include "engine/scene/scene_plan.h"

namespace engine {

using nlohmann::json;
using scene_file_internal::ParseJson;
using scene_file_internal::Quote;
using scene_file_internal::Shown;
using scene_file_internal::TemplateNameOf;

namespace {

// Deeper trees than this are refused rather than walked (files are outside input).
constexpr int kMaxDepth = 64;
// A file whose objects, its templates' copies included, would pass this many is refused
// before anything is built: templates that include each other several times multiply.
constexpr size_t kMaxObjects = 20000;
// Templates inside templates inside templates... no deeper than this.
constexpr size_t kMaxTemplateDepth = 16;

// A number as shown in a range message: short, whatever its size.
std::string ShortNumber(double d) {
  // %g keeps six significant digits, so 100000 prints as 100000 and 1234567 as 1.23457e+06; 32
  // bytes hold the result for any double.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

// Whether every number in `v` (itself, or the elements and members of an array or object,
// a few levels down) lies in [min, max]; the first one outside goes to `error`.
bool WithinLimits(const json& v, double min, double max, std::string& error, int depth = 0) {
  // Written as the accepted range, both ends included, so that a NaN, which compares false with
  // everything, would count as outside.
  if (v.is_number()) {
    const double d = v.get<double>();
    if (d >= min && d <= max) return true;
    error =
        "value " + ShortNumber(d) + " is out of range (" + ShortNumber(min) + " to " + ShortNumber(max) + ")";
    return false;
  }
  // Strings, booleans and null hold no number and pass. With a maximum of 5, [1, [2, 9]] fails at
  // the 9, two levels down; the depth bound keeps the recursion short however the input is nested.
  if ((v.is_array() || v.is_object()) && depth < 4)
    for (const json& e : v)
      if (!WithinLimits(e, min, max, error, depth + 1)) return false;
  return true;
}

// Whether every number in `v` that is not zero is at least `magnitude` from zero.
bool AwayFromZero(const json& v, double magnitude, std::string& error, int depth = 0) {
  // With a magnitude of 0.01, 0 and -0.02 pass while -0.005 is refused: the sign does not matter,
  // and exact zero stays allowed.
  if (v.is_number()) {
    const double d = v.get<double>();
    if (d == 0 || std::fabs(d) >= magnitude) return true;
    error =
        "value " + ShortNumber(d) + " is too close to zero (0, or at least " + ShortNumber(magnitude) + ")";
    return false;
  }
  if ((v.is_array() || v.is_object()) && depth < 4)
    for (const json& e : v)
      if (!AwayFromZero(e, magnitude, error, depth + 1)) return false;
  return true;
}

// Limits of the transform's values: positions in metres, rotation in degrees, scale as a
// factor (negative mirrors). Beyond them the physics of anything below the object
// overflows a float.
constexpr double kMaxPosition = 1e5;
constexpr double kMaxRotation = 1e5;
// Applies here to the scale one object writes; CheckWorldScale holds the product along a chain of
// parents to the same number.
constexpr double kMaxScale = 1e3;

// An id may be written as a string or an integer.
bool ReadId(const json& v, std::string& out) {
  // An empty string is refused, since it could not be told from an id that was left out by
  // accident.
  if (v.is_string()) {
    out = v.get<std::string>();
    return !out.empty();
  }
  // The integer becomes its decimal text, so 7 and "7" are the same id, both when ids are declared
  // and when references look them up. A number with a fraction part, even 7.0, is not an integer
  // here and is refused.
  if (v.is_number_integer()) {
    out = v.dump();
    return true;
  }
  return false;
}

// Splits at each '/', keeping empty parts: "Player/Eye" gives "Player" and "Eye", "A//B" gives
// "A", "" and "B", and an empty path gives one empty part. The result therefore has at least one
// element, which FindPath relies on when it takes parts[0]; callers deal with the empty ones.
std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = path.find('/', start);
    parts.emplace_back(
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

// Checks one file and builds its plan in two passes. The first walks the JSON, adding a node per
// object and queueing component entries and overrides; the second judges the queued values, when
// every object a reference may name is in place. Field codecs call back into it through
// LoadContext to resolve references. Nodes are addressed by index, not pointer, because the node
// list grows while reading. One checker serves one file: the plan, ids and queues are never
// cleared.
class FileChecker final : public LoadContext {
 public:
  // `problems` may already hold lines from other files, so its size at entry is kept in start_ and
  // only growth past it counts against this file.
  FileChecker(SceneFiles& files, std::string file, bool isTemplate, std::vector<std::string>& problems)
      : files_(files), isTemplate_(isTemplate), problems_(problems), start_(problems.size()) {
    plan_->file = std::move(file);
  }

  // Returns the plan, or null when anything was reported. Exceptions from the JSON library or a
  // codec become one more problem, so they do not escape to the caller.
  std::shared_ptr<ScenePlan> Run(const std::string& text) {
    try {
      RunChecks(text);
    } catch (const std::exception& e) {
      Problem(std::string("could not be read: ") + e.what());
    }
    // A plan with problems may be half filled, with refused entries left out. It is dropped whole
    // here, which is why the readers can carry on after an error to collect more of them.
    if (problems_.size() > start_) return nullptr;
    return plan_;
  }

  // LoadContext, checking side.
  bool checking() const override { return true; }
  const std::filesystem::path& assetsRoot() const override { return files_.root_; }

  // While checking there are no live objects, so `out` stays null; the result is the node index
  // put on record for the field. A JSON null also succeeds and is recorded with node -1, an empty
  // reference.
  bool ResolveObject(const json& value, GameObject*& out, std::string& error) override {
    out = nullptr;
    RefTarget t;
    if (!FindTarget(value, false, t.node, nullptr, error)) return false;
    Record(t);
    return true;
  }

  // Picks a component by its index in the target's list. With a "component" key it takes the first
  // one of exactly that type and then asks the codec whether the type fits; without the key it
  // takes the first one the codec accepts. `out` stays null, as no component exists yet.
  bool ResolveComponent(const json& value, const ComponentRefCodecBase& codec, Component*& out,
                        std::string& error) override {
    out = nullptr;
    RefTarget t;
    std::string typeName;
    if (!FindTarget(value, true, t.node, &typeName, error)) return false;
    if (t.node >= 0) {
      const NodePlan& n = plan_->nodes[t.node];
      if (!typeName.empty()) {
        const ComponentType* type = ComponentRegistry::Get().Find(typeName);
        if (!type) {
          error = "unknown component type " + Quote(typeName);
          return false;
        }
        for (size_t k = 0; k < n.components.size() && t.component < 0; ++k)
          if (n.components[k].type == type) t.component = static_cast<int>(k);
        if (t.component < 0) {
          error = "object " + Quote(Path(t.node)) + " has no component " + Quote(typeName);
          return false;
        }
        if (!codec.Fits(*type)) {
          error = "component " + Quote(typeName) + " of " + Quote(Path(t.node)) + " is not a " +
                  codec.TargetName();
          return false;
        }
      } else {
        // List order decides between several candidates, so moving a component within an object
        // can change what a reference without a "component" key points at.
        for (size_t k = 0; k < n.components.size() && t.component < 0; ++k)
          if (codec.Fits(*n.components[k].type)) t.component = static_cast<int>(k);
        if (t.component < 0) {
          error = "object " + Quote(Path(t.node)) + " has no " + codec.TargetName() + " component";
          return false;
        }
      }
    }
    Record(t);
    return true;
  }

  // Lets a codec choose a component itself from the types on an object. `types` follows the order
  // of the node's component list, so a position in it is also a component index; `components`
  // stays empty while checking. A null `value` pointer means the key was absent and selects the
  // object whose field is being read; a JSON null gives an empty reference and no types.
  bool ResolveObjectComponents(const json* value, GameObject*& object,
                               std::vector<const ComponentType*>& types, std::vector<Component*>& components,
                               std::string& error) override {
    object = nullptr;
    types.clear();
    components.clear();
    RefTarget t;
    if (value) {
      if (!FindTarget(*value, false, t.node, nullptr, error)) return false;
    } else {
      t.node = currentNode_;
    }
    if (t.node >= 0)
      for (const ComponentPlan& c : plan_->nodes[t.node].components) types.push_back(c.type);
    Record(t);
    return true;
  }

  // Judges a template named by a field value, as opposed to one included as an instance. Nothing
  // is copied into this plan, so a name found on the loading chain is harmless here, while
  // ReadInstance must refuse it.
  bool CheckTemplate(const std::string& name, std::string& error) override {
    // A template may refer to itself (a spawner of its own kind): one being read is fine.
    if (std::find(files_.loadingTemplates_.begin(), files_.loadingTemplates_.end(), name) !=
        files_.loadingTemplates_.end())
      return true;
    const SceneFiles::TemplateEntry& e = files_.Template(name);
    if (e.plan) return true;
    if (e.missing) {
      error = "no template " + Quote(name) + " (" + files_.TemplatePath(name) + ")";
    } else {
      error = "template " + Quote(name) + " cannot be used: it has problems";
      AddForeignProblems(e.problems);
    }
    return false;
  }

  bool CheckSceneName(const std::string& name, std::string& error) override {
    if (files_.OnBuildList(name)) return true;
    error = "scene " + Quote(name) + " is not on the build list";
    return false;
  }

 private:
  // An entry waiting for the second pass. `entry` points into the document owned by RunChecks, so
  // it is valid only until that method returns.
  struct PendingComponent {
    int node;
    int component;
    const json* entry;
  };
  // `root` is the node where the template's copy begins; override paths start from its children.
  struct PendingOverrides {
    int root;
    const json* overrides;
  };

  // Adding a line is also what makes Run fail, so this must not be used for mere warnings. The
  // line goes into reported_ too, so that the same text arriving from another file is not added
  // again.
  void Problem(const std::string& message) {
    problems_.push_back(plan_->file + ": " + message);
    reported_.insert(problems_.back());
  }
  // Another file's problems (a broken template's), each once however often it is used.
  void AddForeignProblems(const std::vector<std::string>& more) {
    // These lines already carry the name of their own file, so they are added without this file's
    // prefix.
    for (const std::string& p : more)
      if (reported_.insert(p).second) problems_.push_back(p);
  }
  // Builds the path by walking up the parents, so it costs time with depth and is meant for
  // messages. Node "Eye" under root "Player" gives "Player/Eye". The names are read at the time of
  // the call, so an object whose name is not read yet shows its default or template name.
  std::string Path(int node) const {
    std::string path = plan_->nodes[node].name;
    for (int p = plan_->nodes[node].parent; p >= 0; p = plan_->nodes[p].parent)
      path = plan_->nodes[p].name + "/" + path;
    return path;
  }
  std::string Object(int node) const { return "object " + Quote(Path(node)); }

  // Does nothing unless SetField is reading a field; targets are kept in the order the codec
  // resolves them.
  void Record(const RefTarget& t) {
    if (recording_) recording_->push_back(t);
  }

  // Runs the phases in the order they depend on each other: header, objects, component fields,
  // overrides, required fields, whole-file rules. `doc` has to stay alive and unchanged
  // throughout, since the pending lists point into it.
  void RunChecks(const std::string& text) {
    json doc;
    std::string error;
    if (!ParseJson(text, doc, error)) return Problem(error);
    if (!doc.is_object()) return Problem(std::string("expected a JSON object, got ") + JsonKindName(doc));
    // The format is judged before the body, so a file of another version gets one clear message
    // and not a list of keys this version does not know.
    auto format = doc.find("format");
    if (format == doc.end())
      return Problem("missing \"format\" (this build reads format " + std::to_string(kSceneFormatVersion) +
                     ")");
    if (!format->is_number_integer() || format->get<long long>() != kSceneFormatVersion)
      return Problem("unsupported format " + Shown(*format) + " (this build reads format " +
                     std::to_string(kSceneFormatVersion) + ")");
    const char* body = isTemplate_ ? "object" : "objects";
    // An unknown key is reported without stopping, so a misspelt "objects" shows up next to the
    // message that the key is missing.
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "format" && it.key() != body) Problem("unknown key " + Quote(it.key()));
    auto objects = doc.find(body);
    if (objects == doc.end()) return Problem(std::string("missing ") + Quote(body));
    if (isTemplate_) {
      if (!objects->is_object())
        return Problem(std::string("\"object\": expected an object, got ") + JsonKindName(*objects));
      ReadObject(*objects, -1, 0, "\"object\"");
    } else {
      if (!objects->is_array())
        return Problem(std::string("\"objects\": expected a list, got ") + JsonKindName(*objects));
      for (size_t i = 0; i < objects->size(); ++i)
        ReadObject((*objects)[i], -1, 0, "objects[" + std::to_string(i) + "]");
    }
    // Every object exists now: values and references can be judged.
    for (const PendingComponent& p : pendingComponents_) CheckFields(p);
    // Overrides come after all plain fields because a later value replaces an earlier one, and an
    // override has to win.
    for (const PendingOverrides& p : pendingOverrides_) CheckOverrides(p);
    CheckRequiredFields();
    // Rules over the whole file need every reference found.
    if (problems_.size() == start_) CheckPlanRules();
  }

  // Runs only on a file without problems so far, so the rules can index nodes and components
  // through recorded references. Copies of templates are included: an instance is judged again
  // with its overrides and its new parents.
  void CheckPlanRules() {
    for (size_t n = 0; n < plan_->nodes.size(); ++n)
      for (const ComponentPlan& c : plan_->nodes[n].components) {
        if (!c.type->planRule()) continue;
        std::string error;
        if (!c.type->planRule()(*plan_, static_cast<int>(n), c, error))
          Problem(Object(static_cast<int>(n)) + ": component " + Quote(c.type->name()) + ": " + error);
      }
    CheckWorldScale();
    CheckMemory();
  }

  // Each object's scale times its parents': however the scales nest, no object is drawn
  // or given colliders larger than one scale of kMaxScale would allow.
  void CheckWorldScale() {
    // One forward pass is enough because a parent has a lower index than its children: AddNode
    // appends below an existing parent, and a template's copy keeps the template's order.
    std::vector<Vec2> world(plan_->nodes.size());
    for (size_t n = 0; n < plan_->nodes.size(); ++n) {
      const NodePlan& node = plan_->nodes[n];
      // Mirroring is written as a negative scale, so the size is taken without its sign.
      Vec2 s{std::fabs(node.scale.x), std::fabs(node.scale.y)};
      if (node.parent >= 0) s = Vec2{s.x * world[node.parent].x, s.y * world[node.parent].y};
      world[n] = s;
      // Only the topmost object over the limit is reported. A parent scaled by 100 with a child of
      // 20 gives 2000, over 1000, and the child is named; a grandchild of scale 1 is also at 2000
      // but stays silent because its parent was already over.
      const bool parentOver =
          node.parent >= 0 && (world[node.parent].x > kMaxScale || world[node.parent].y > kMaxScale);
      if (!parentOver && (s.x > kMaxScale || s.y > kMaxScale))
        Problem(Object(static_cast<int>(n)) +
                ": field \"transform.scale\": with its parents' scales the object is "
                "scaled by " +
                ShortNumber(std::max(s.x, s.y)) + ", more than " + ShortNumber(kMaxScale));
    }
  }

  // The memory the file's components ask for when they run, added up, against the budget.
  void CheckMemory() {
    // Added up as doubles, so huge estimates make the sum larger instead of wrapping round to a
    // small one.
    double total = 0, largest = 0;
    int largestNode = -1;
    const ComponentPlan* largestComponent = nullptr;
    const char* largestField = "";
    for (size_t n = 0; n < plan_->nodes.size(); ++n)
      for (const ComponentPlan& c : plan_->nodes[n].components) {
        if (!c.type->memoryRule()) continue;
        const ComponentType::MemoryEstimate e = c.type->memoryRule()(*plan_, static_cast<int>(n), c);
        total += e.bytes;
        // A strict comparison, so of several equal estimates the first in file order is the one
        // named.
        if (e.bytes > largest) {
          largest = e.bytes;
          largestNode = static_cast<int>(n);
          largestComponent = &c;
          largestField = e.field;
        }
      }
    // Exactly the budget still passes. The second test covers a total with no single largest
    // component to name, and keeps the message below from using a null pointer.
    if (total <= static_cast<double>(kMaxSceneMemoryBytes) || !largestComponent) return;
    // Rounded up, so a small request reads as 1 MiB and never as 0; 300.2 MiB reads as 301.
    auto mib = [](double bytes) { return ShortNumber(std::ceil(bytes / (1024.0 * 1024.0))) + " MiB"; };
    Problem(Object(largestNode) + ": component " + Quote(largestComponent->type->name()) + ": field " +
            Quote(largestField) + ": asks for about " + mib(largest) +
            " when drawn; the file's objects together about " + mib(total) + ", over the budget of " +
            mib(static_cast<double>(kMaxSceneMemoryBytes)));
  }

  // Once every value and override is in: required fields hold something other than null.
  void CheckRequiredFields() {
    for (size_t n = 0; n < plan_->nodes.size(); ++n)
      for (const ComponentPlan& c : plan_->nodes[n].components)
        for (const FieldInfo& f : c.type->fields()) {
          if (!f.required) continue;
          // Fields are matched by the address of their FieldInfo, which SetField stored. A null
          // written in the file is a stored value but does not satisfy the requirement, and an
          // override with null takes away a value the template had set.
          auto set = std::find_if(c.fields.begin(), c.fields.end(),
                                  [&](const FieldValue& v) { return v.field == &f && !v.value->is_null(); });
          if (set == c.fields.end())
            Problem(Object(static_cast<int>(n)) + ": component " + Quote(c.type->name()) + ": field " +
                    Quote(f.name) + ": required, but not set");
        }
  }

  // Adds an empty node and links it both ways. Growing the list can move the nodes, so references
  // to a NodePlan taken earlier must not be used after this call.
  int AddNode(int parent) {
    int index = static_cast<int>(plan_->nodes.size());
    plan_->nodes.emplace_back();
    plan_->nodes[index].parent = parent;
    if (parent >= 0) plan_->nodes[parent].children.push_back(index);
    return index;
  }

  // Reads one object and, through ReadChildren, the tree below it. `where` is the position in its
  // list, used while the object has no name to show: the second child of "Level" is reported as
  // object "Level": children[1].
  void ReadObject(const json& j, int parent, int depth, const std::string& where) {
    std::string place = parent >= 0 ? Object(parent) + ": " + where : where;
    if (!j.is_object()) return Problem(place + ": expected an object, got " + JsonKindName(j));
    // Roots are at depth 0, so depth 63 is the last one accepted and 64 levels can be nested.
    if (depth >= kMaxDepth)
      return Problem(place + ": objects are nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (j.contains("template")) return ReadInstance(j, parent, depth, place);
    if (tooMany_) return;
    // tooMany_ makes later objects return silently, so a file far past the limit gets one message
    // and not one per object.
    if (plan_->nodes.size() >= kMaxObjects) {
      tooMany_ = true;
      return Problem(place + ": the file has more than " + std::to_string(kMaxObjects) + " objects");
    }

    int node = AddNode(parent);
    // The name has to be read first, since the messages of the steps after it show the object's
    // path.
    ReadCommon(j, node, place);
    static const char* const kKeys[] = {"name", "id", "tag", "active", "transform", "components", "children"};
    UnknownKeys(j, kKeys, std::size(kKeys), node);
    ReadComponents(j, node);
    ReadChildren(j, node, depth);
  }

  // Includes a template by copying its checked nodes into this plan, then treats the copy's root
  // much like an object read here. The caller has made sure that the "template" key is there. All
  // refusals come before the copy, so a refused instance leaves no nodes behind.
  void ReadInstance(const json& j, int parent, int depth, const std::string& place) {
    const json& t = j["template"];
    // No node exists yet, so the message uses the name the instance writes, if it has one, and
    // otherwise its place in the list.
    std::string label = place + " (template instance)";
    if (auto n = j.find("name"); n != j.end() && n->is_string())
      label = "object " + Quote(PathUnder(parent, *n));
    if (!t.is_string())
      return Problem(label + ": field \"template\": expected template name, got " + JsonKindName(t));
    std::string name = TemplateNameOf(t.get<std::string>());
    if (!IsPlainContentName(name))
      return Problem(label + ": field \"template\": " + Quote(t.get<std::string>()) +
                     " is not a template name");
    auto& chain = files_.loadingTemplates_;
    // A template still being read would have to contain itself without end. With A and B on the
    // chain and B including A, the message shows A > B > A.
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
      std::string cycle;
      for (const std::string& c : chain) cycle += c + " > ";
      return Problem(label + ": template " + Quote(name) + " includes itself (" + cycle + name + ")");
    }
    if (chain.size() >= kMaxTemplateDepth)
      return Problem(label + ": template " + Quote(name) + " is nested more than " +
                     std::to_string(kMaxTemplateDepth) + " templates deep");
    if (tooMany_) return;
    const SceneFiles::TemplateEntry& e = files_.Template(name);
    if (!e.plan) {
      if (e.missing)
        return Problem(label + ": no template " + Quote(name) + " (" + files_.TemplatePath(name) + ")");
      Problem(label + ": template " + Quote(name) + " cannot be used: it has problems");
      return AddForeignProblems(e.problems);
    }
    // Counted before copying. With 19990 nodes in the plan, a template of 10 fits exactly and one
    // of 11 is refused.
    if (plan_->nodes.size() + e.plan->nodes.size() > kMaxObjects) {
      tooMany_ = true;
      return Problem(label + ": template " + Quote(name) + " (" + std::to_string(e.plan->nodes.size()) +
                     " objects) brings the file past " + std::to_string(kMaxObjects) + " objects");
    }
    // Copy the template's checked tree in, shifting its node numbers.
    const int base = static_cast<int>(plan_->nodes.size());
    // Indices inside the copy move by `base`: with base 5, the template's node 2 becomes 7, and a
    // reference to it follows. The template root's parent of -1 becomes the instance's parent, and
    // empty references stay -1. Without the shift, the copy's references would point at unrelated
    // objects of this file.
    for (const NodePlan& src : e.plan->nodes) {
      NodePlan n = src;
      n.parent = src.parent >= 0 ? src.parent + base : parent;
      for (int& c : n.children) c += base;
      for (ComponentPlan& c : n.components)
        for (FieldValue& f : c.fields)
          for (RefTarget& r : f.refs)
            if (r.node >= 0) r.node += base;
      plan_->nodes.push_back(std::move(n));
    }
    // The template's root is its first node, so it lands at `base`, and it is the only copied node
    // the parent has to list.
    if (parent >= 0) plan_->nodes[parent].children.push_back(base);
    ReadCommon(j, base, place);
    static const char* const kKeys[] = {"template",  "name",      "id",         "tag",     "active",
                                        "transform", "overrides", "components", "children"};
    UnknownKeys(j, kKeys, std::size(kKeys), base);
    // Queued, not applied: by the time overrides are judged, the components and children the
    // instance adds below are part of the tree as well.
    if (auto o = j.find("overrides"); o != j.end()) pendingOverrides_.push_back({base, &*o});
    // Added components go behind the template's own. If the root already has two, the first added
    // one gets index 2, and the indices recorded in the template's references remain right.
    ReadComponents(j, base);
    ReadChildren(j, base, depth);
  }

  std::string PathUnder(int parent, const json& name) const {
    std::string n = name.get<std::string>();
    return parent >= 0 ? Path(parent) + "/" + n : n;
  }

  // name, id, tag, active and transform: shared by objects and template instances (where
  // each key present replaces the template root's value).
  void ReadCommon(const json& j, int node, const std::string& place) {
    // Without the key a plain object keeps the plan's default name, and an instance keeps the
    // template root's.
    if (auto n = j.find("name"); n != j.end()) {
      if (n->is_string())
        plan_->nodes[node].name = n->get<std::string>();
      else
        Problem(place + ": field \"name\": expected string, got " + JsonKindName(*n));
    }
    if (auto id = j.find("id"); id != j.end()) {
      std::string s;
      // Only ids written in this file enter ids_. Those inside a template were gathered by its own
      // checker and are not copied, so two instances of one template do not clash, and this file
      // cannot refer to them. For a duplicate, the first object keeps the id.
      if (!ReadId(*id, s)) {
        Problem(Object(node) + ": field \"id\": expected a non-empty string or an integer, got " +
                JsonKindName(*id));
      } else if (auto [it, fresh] = ids_.emplace(s, node); !fresh) {
        Problem(Object(node) + ": field \"id\": id " + Quote(s) + " is already used by " +
                Object(it->second));
      }
    }
    // The codecs below write straight into the node. A failed read needs no undoing, because the
    // reported problem discards the plan.
    std::string error;
    if (auto tag = j.find("tag");
        tag != j.end() && !CodecFor<std::string>().Read(*tag, &plan_->nodes[node].tag, *this, error))
      Problem(Object(node) + ": field \"tag\": " + error);
    if (auto active = j.find("active");
        active != j.end() && !CodecFor<bool>().Read(*active, &plan_->nodes[node].active, *this, error))
      Problem(Object(node) + ": field \"active\": " + error);
    if (auto tr = j.find("transform"); tr != j.end()) ReadTransform(*tr, node);
  }

  void ReadTransform(const json& t, int node) {
    // This reference is good for the whole method, since nothing here adds nodes.
    NodePlan& n = plan_->nodes[node];
    std::string error;
    if (!t.is_object())
      return Problem(Object(node) + ": field \"transform\": expected an object, got " + JsonKindName(t));
    for (auto it = t.begin(); it != t.end(); ++it) {
      const std::string& key = it.key();
      const json& v = it.value();
      bool ok = true;
      if (key == "position") {
        // The codec judges the form and the range check judges the numbers as written in the file;
        // && keeps the first error from being overwritten by the second.
        ok = CodecFor<Vec3>().Read(v, &n.position, *this, error) &&
             WithinLimits(v, -kMaxPosition, kMaxPosition, error);
      } else if (key == "rotation") {
        ok = CodecFor<float>().Read(v, &n.rotation, *this, error) &&
             WithinLimits(v, -kMaxRotation, kMaxRotation, error);
      } else if (key == "scale") {
        // The range is tested first because it covers both forms, the single number and the
        // vector.
        if (!WithinLimits(v, -kMaxScale, kMaxScale, error)) {
          ok = false;
        } else if (v.is_number()) {
          // One number is uniform: 2 becomes (2, 2, 2), depth included, unlike [2, 2], which
          // leaves z at 1.
          float s = 1;
          ok = CodecFor<float>().Read(v, &s, *this, error);
          n.scale = {s, s, s};
        } else {
          ok = CodecFor<Vec3>().Read(v, &n.scale, *this, error);
          // A 2D scale leaves depth unscaled.
          if (ok && ((v.is_array() && v.size() == 2) || (v.is_object() && !v.contains("z")))) n.scale.z = 1;
        }
      } else {
        ok = false;
        error = "unknown key";
      }
      if (!ok) Problem(Object(node) + ": field " + Quote("transform." + key) + ": " + error);
    }
  }

  void UnknownKeys(const json& j, const char* const* keys, size_t count, int node) {
    // Reports each key outside the list, in addition to reading the known ones, so a misspelt key
    // is not silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find_if(keys, keys + count, [&](const char* k) { return it.key() == k; }) == keys + count)
        Problem(Object(node) + ": unknown key " + Quote(it.key()));
  }

  // Creates the component plans but leaves their fields for later: a field may refer to an object
  // or component further down the file.
  void ReadComponents(const json& j, int node) {
    auto list = j.find("components");
    if (list == j.end()) return;
    if (!list->is_array())
      return Problem(Object(node) + ": field \"components\": expected a list, got " + JsonKindName(*list));
    for (size_t i = 0; i < list->size(); ++i) {
      const json& c = (*list)[i];
      // A lambda, so the path is put together only for an entry that has a problem.
      auto where = [&] { return Object(node) + ": components[" + std::to_string(i) + "]"; };
      if (!c.is_object()) {
        Problem(where() + ": expected an object, got " + JsonKindName(c));
        continue;
      }
      auto type = c.find("type");
      if (type == c.end() || !type->is_string()) {
        Problem(where() + ": missing \"type\" (the component type name)");
        continue;
      }
      const ComponentType* ct = ComponentRegistry::Get().Find(type->get<std::string>());
      if (!ct) {
        Problem(Object(node) + ": component " + Quote(type->get<std::string>()) + ": unknown component type");
        continue;
      }
      ComponentPlan plan;
      plan.type = ct;
      std::vector<ComponentPlan>& comps = plan_->nodes[node].components;
      comps.push_back(std::move(plan));
      // Holds the index and not a pointer to the plan, since the component list can still grow. &c
      // points into the document, which does not change.
      pendingComponents_.push_back({node, static_cast<int>(comps.size()) - 1, &c});
    }
  }

  void ReadChildren(const json& j, int node, int depth) {
    auto list = j.find("children");
    if (list == j.end()) return;
    if (!list->is_array())
      return Problem(Object(node) + ": field \"children\": expected a list, got " + JsonKindName(*list));
    for (size_t i = 0; i < list->size(); ++i)
      ReadObject((*list)[i], node, depth + 1, "children[" + std::to_string(i) + "]");
  }

  // Judges one field value and stores it (replacing an earlier value of the same field).
  void SetField(int node, int component, const FieldInfo& field, const json& value) {
    // Built to one side and stored only when every check has passed, so a refused value leaves the
    // field's earlier one in place.
    FieldValue fv;
    fv.field = &field;
    std::string error;
    // From here to the reset below, targets the codec resolves are recorded in fv.refs, and a
    // reference without an object falls back to this node.
    recording_ = &fv.refs;
    currentNode_ = node;
    // No destination is passed: the value is judged now and kept as JSON in the plan.
    bool ok = field.codec->Read(value, nullptr, *this, error);
    currentNode_ = -1;
    recording_ = nullptr;
    // Limits look at the raw JSON after the codec has accepted it, so they hold for the elements
    // of lists as well as for a single number.
    if (ok && field.limited) ok = WithinLimits(value, field.min, field.max, error);
    if (ok && field.minMagnitude > 0) ok = AwayFromZero(value, field.minMagnitude, error);
    if (!ok)
      return Problem(Object(node) + ": component " +
                     Quote(plan_->nodes[node].components[component].type->name()) + ": field " +
                     Quote(field.name) + ": " + error);
    // Copied only once accepted: copying JSON recurses, and a refused value may be nested
    // arbitrarily deep.
    fv.value = std::make_shared<const json>(value);
    // A second value for a field replaces the first entirely, along with its references. An
    // override of a list field therefore supplies the whole list; nothing is merged.
    std::vector<FieldValue>& fields = plan_->nodes[node].components[component].fields;
    auto same =
        std::find_if(fields.begin(), fields.end(), [&](const FieldValue& f) { return f.field == &field; });
    if (same != fields.end())
      *same = std::move(fv);
    else
      fields.push_back(std::move(fv));
  }

  // The keys of a component entry (or of an override): "enabled" and declared fields.
  void ReadComponentValues(int node, int component, const json& entry, bool allowType) {
    ComponentPlan& cp = plan_->nodes[node].components[component];
    const ComponentType& type = *cp.type;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string& key = it.key();
      // An override names its type in its key, so there "type" is not skipped but looked up like
      // any other field.
      if (key == "type" && allowType) continue;
      // Built only for a problem: most keys have none, and the path costs a string per level.
      auto where = [&] {
        return Object(node) + ": component " + Quote(type.name()) + ": field " + Quote(key);
      };
      // Handled apart from the declared fields because it is stored on the component plan itself
      // and not among the field values.
      if (key == "enabled") {
        std::string error;
        bool enabled = true;
        if (CodecFor<bool>().Read(it.value(), &enabled, *this, error))
          plan_->nodes[node].components[component].enabled = enabled;
        else
          Problem(where() + ": " + error);
        continue;
      }
      const FieldInfo* field = type.FindField(key);
      if (!field) {
        Problem(where() + ": unknown field");
        continue;
      }
      SetField(node, component, *field, it.value());
    }
  }

  void CheckFields(const PendingComponent& p) { ReadComponentValues(p.node, p.component, *p.entry, true); }

  // Applies an instance's overrides to its copied nodes. In "Eye/SpriteRenderer" the part after
  // the last '/' is the type and the rest is a path below the root; a key without '/' means the
  // root itself. A bad entry is reported and skipped, and the others are still judged.
  void CheckOverrides(const PendingOverrides& p) {
    const json& o = *p.overrides;
    if (!o.is_object())
      return Problem(Object(p.root) + ": field \"overrides\": expected an object, got " + JsonKindName(o));
    for (auto it = o.begin(); it != o.end(); ++it) {
      const std::string& key = it.key();
      auto where = [&] { return Object(p.root) + ": overrides " + Quote(key); };
      size_t slash = key.rfind('/');
      std::string typeName = slash == std::string::npos ? key : key.substr(slash + 1);
      int node = p.root;
      if (slash != std::string::npos) {
        for (const std::string& part : SplitPath(std::string_view(key).substr(0, slash))) {
          int found = -1, count = 0;
          // The count goes on past the first match, since two children of the same name would
          // leave it open which one is meant. Exactly one is required at each step of the path.
          for (int c : plan_->nodes[node].children)
            if (plan_->nodes[c].name == part && count++ == 0) found = c;
          if (count != 1) {
            node = -1;
            Problem(where() + ": " + (count == 0 ? "no child " : "more than one child ") + Quote(part) +
                    " under " + Quote(Path(p.root)));
            break;
          }
          node = found;
        }
        if (node < 0) continue;
      }
      const ComponentType* type = ComponentRegistry::Get().Find(typeName);
      if (!type) {
        Problem(where() + ": unknown component type " + Quote(typeName));
        continue;
      }
      int component = -1;
      const auto& comps = plan_->nodes[node].components;
      // Takes the first component of the type, so a second one of the same type on that object
      // cannot be reached by an override.
      for (size_t k = 0; k < comps.size() && component < 0; ++k)
        if (comps[k].type == type) component = static_cast<int>(k);
      if (component < 0) {
        Problem(where() + ": " + Object(node) + " has no component " + Quote(typeName));
        continue;
      }
      if (!it.value().is_object()) {
        Problem(where() + ": expected an object of field values, got " + JsonKindName(it.value()));
        continue;
      }
      ReadComponentValues(node, component, it.value(), false);
    }
  }

  // Finds the node a reference names. `typeName` (component references) receives the
  // optional "component" key.
  bool FindTarget(const json& v, bool allowComponent, int& node, std::string* typeName, std::string& error) {
    // -1 stands for no target. A JSON null succeeds with it, so a reference can be emptied on
    // purpose, also by an override.
    node = -1;
    if (v.is_null()) return true;
    if (v.is_string()) return FindPath(v.get<std::string>(), node, error);
    const char* forms = allowComponent ? "a path, or {\"path\" or \"id\", optional \"component\"}"
                                       : "a path, {\"path\": ..} or {\"id\": ..}";
    if (!v.is_object()) {
      error = std::string("expected a reference (") + forms + "), got " + JsonKindName(v);
      return false;
    }
    auto path = v.find("path");
    auto id = v.find("id");
    // "component" is known only where a component is wanted, so a reference to an object that has
    // the key is refused here.
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it.key() != "path" && it.key() != "id" && !(allowComponent && it.key() == "component")) {
        error = "reference: unknown key " + Quote(it.key());
        return false;
      }
    // Equal means both keys are missing or both are present; either way the target would be
    // unclear.
    if ((path == v.end()) == (id == v.end())) {
      error = "reference: give exactly one of \"path\" and \"id\"";
      return false;
    }
    // `typeName` may be null when components are not allowed, but the key check above has then
    // already refused this key, so it is not written through.
    if (auto c = v.find("component"); c != v.end()) {
      if (!c->is_string()) {
        error = std::string("reference: \"component\": expected a type name, got ") + JsonKindName(*c);
        return false;
      }
      *typeName = c->get<std::string>();
    }
    if (path != v.end()) {
      if (!path->is_string()) {
        error = std::string("reference: \"path\": expected string, got ") + JsonKindName(*path);
        return false;
      }
      return FindPath(path->get<std::string>(), node, error);
    }
    std::string key;
    if (!ReadId(*id, key)) {
      error = std::string("reference: \"id\": expected a non-empty string or an integer, got ") +
              JsonKindName(*id);
      return false;
    }
    // A plain lookup, since ReadCommon keeps ids unique. The search has no regard for the order of
    // objects in the file: all ids were gathered before any reference is judged.
    auto found = ids_.find(key);
    if (found == ids_.end()) {
      error = "dangling reference: no object with id " + Quote(key) + " in this file";
      return false;
    }
    node = found->second;
    return true;
  }

  // "A/B/C": a root named A, its child B, its child C. Exactly one object must match.
  bool FindPath(const std::string& path, int& node, std::string& error) {
    // An empty path, or one with a doubled, leading or trailing '/', yields an empty part and is
    // refused before any search.
    std::vector<std::string> parts = SplitPath(path);
    for (const std::string& p : parts)
      if (p.empty()) {
        error = "reference " + Quote(path) + " is not a path of object names";
        return false;
      }
    // The roots by name, gathered once every object is read (references are judged after
    // that), so that a file of many references costs one pass, not one per reference.
    if (rootsIndexed_ != plan_->nodes.size()) {
      rootsByName_.clear();
      for (size_t i = 0; i < plan_->nodes.size(); ++i)
        if (plan_->nodes[i].parent < 0) rootsByName_[plan_->nodes[i].name].push_back(static_cast<int>(i));
      rootsIndexed_ = plan_->nodes.size();
    }
    std::vector<int> matches;
    if (auto roots = rootsByName_.find(parts[0]); roots != rootsByName_.end()) matches = roots->second;
    // Each step replaces the matches with their children of the next name, following all
    // candidates at once. With two roots "A" of which one has a child "B", "A/B" finds exactly one
    // object, while "A" alone is ambiguous.
    for (size_t k = 1; k < parts.size(); ++k) {
      std::vector<int> next;
      for (int m : matches)
        for (int c : plan_->nodes[m].children)
          if (plan_->nodes[c].name == parts[k]) next.push_back(c);
      matches = std::move(next);
    }
    if (matches.empty()) {
      error = "dangling reference: no object " + Quote(path) + " in this file";
      return false;
    }
    if (matches.size() > 1) {
      error = "reference " + Quote(path) + " is ambiguous: " + std::to_string(matches.size()) +
              " objects have that path (give the target an \"id\")";
      return false;
    }
    node = matches[0];
    return true;
  }

  SceneFiles& files_;
  bool isTemplate_;
  std::vector<std::string>& problems_;
  size_t start_;
  std::unordered_set<std::string> reported_;                       // this file's lines in problems_
  std::unordered_map<std::string, std::vector<int>> rootsByName_;  // FindPath's, in file order
  size_t rootsIndexed_ = 0;                                        // nodes when it was made
  // Shared so that Run can hand it out; the checker does not change it after that.
  std::shared_ptr<ScenePlan> plan_ = std::make_shared<ScenePlan>();
  std::map<std::string, int> ids_;
  std::vector<PendingComponent> pendingComponents_;
  std::vector<PendingOverrides> pendingOverrides_;
  // Set only while SetField runs a codec; null otherwise, which turns Record into a no-op.
  std::vector<RefTarget>* recording_ = nullptr;
  bool tooMany_ = false;  // past kMaxObjects: reported once, nothing more is read
  int currentNode_ = -1;  // the object whose field is being read
};

// The way in for the rest of the scene file code: one fresh checker per text, so nothing carries
// over from one file to the next except what `files` keeps. Returns null when this text added any
// line to `problems`.
std::shared_ptr<ScenePlan> scene_file_internal::CheckFileText(SceneFiles& files, std::string file,
                                                              bool isTemplate, const std::string& text,
                                                              std::vector<std::string>& problems) {
  FileChecker checker(files, std::move(file), isTemplate, problems);
  return checker.Run(text);
}

}  // namespace engine
