// Phase two: building objects from a checked plan.
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/load_context.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_plan.h"

namespace engine {

using nlohmann::json;

namespace {

// Replays the references that checking recorded, ignoring the JSON handed in. A codec must
// therefore ask for its references in the same order and number in both phases, or it receives the
// target of another one.
class BuildContext final : public LoadContext {
 public:
  BuildContext(const std::vector<GameObject*>& objects,
               const std::vector<std::vector<Component*>>& components)
      : objects_(objects), components_(components) {}
  // Call before each field is read: it selects that field's recorded targets and starts again at
  // the first.
  void Use(const std::vector<RefTarget>* refs) {
    refs_ = refs;
    next_ = 0;
  }
  bool checking() const override { return false; }
  const std::filesystem::path& assetsRoot() const override { return root_; }
  bool ResolveObject(const json&, GameObject*& out, std::string& error) override {
    RefTarget t;
    if (!Next(t, error)) return false;
    // A negative node index is a null reference, which succeeds with a null `out`.
    out = t.node >= 0 ? objects_[t.node] : nullptr;
    return true;
  }
  bool ResolveComponent(const json&, const ComponentRefCodecBase&, Component*& out,
                        std::string& error) override {
    RefTarget t;
    if (!Next(t, error)) return false;
    out = t.node >= 0 && t.component >= 0 ? components_[t.node][t.component] : nullptr;
    return true;
  }
  // `types` is taken from the live components, so both lists share indices. A null reference
  // succeeds with both left empty.
  bool ResolveObjectComponents(const json*, GameObject*& object, std::vector<const ComponentType*>& types,
                               std::vector<Component*>& components, std::string& error) override {
    object = nullptr;
    types.clear();
    components.clear();
    RefTarget t;
    if (!Next(t, error)) return false;
    if (t.node < 0) return true;
    object = objects_[t.node];
    components = components_[t.node];
    for (Component* c : components) types.push_back(c->type());
    return true;
  }
  // Only plans that passed checking are built, so these names are not looked up again.
  bool CheckTemplate(const std::string&, std::string&) override { return true; }
  bool CheckSceneName(const std::string&, std::string&) override { return true; }

 private:
  // Hands out one target per request and moves on; asking for more than were recorded is an error.
  bool Next(RefTarget& t, std::string& error) {
    if (!refs_ || next_ >= refs_->size()) {
      error = "reference was not found while checking";
      return false;
    }
    t = (*refs_)[next_++];
    return true;
  }
  const std::vector<GameObject*>& objects_;
  const std::vector<std::vector<Component*>>& components_;
  const std::vector<RefTarget>* refs_ = nullptr;
  size_t next_ = 0;
  std::filesystem::path root_;
};

}  // namespace

// Works in passes: create all objects and components, write all fields, apply the pose, wake. Code
// running in Awake thus finds the whole plan in place.
std::vector<GameObject*> BuildPlan(Engine& engine, const ScenePlan& plan, const BuildPose* pose) {
  std::vector<GameObject*> roots;
  try {
    const size_t n = plan.nodes.size();
    std::vector<GameObject*> objects(n, nullptr);
    std::vector<std::vector<Component*>> components(n);
    // Parents must come before their children in `plan.nodes`: a node with parent 3 reads
    // objects[3], which is still null until index 3 has been handled.
    for (size_t i = 0; i < n; ++i) {
      const NodePlan& node = plan.nodes[i];
      GameObject* o = engine.CreateObject(node.name);
      objects[i] = o;
      o->SetTag(node.tag);
      if (!node.active) o->SetActive(false);
      // The pose's parent goes to the first root only; `roots` is empty just until that root is
      // pushed below, so the push has to follow this test.
      Transform* parent = node.parent >= 0 ? &objects[node.parent]->transform()
                                           : (pose && roots.empty() ? pose->parent : nullptr);
      if (parent) o->transform().SetParent(parent, false);
      if (node.parent < 0) roots.push_back(o);
      // Set after parenting, so the authored local values stand whatever SetParent did to them.
      o->transform().SetLocalPosition(node.position);
      o->transform().SetLocalRotation(node.rotation);
      o->transform().SetLocalScale(node.scale);
      for (const ComponentPlan& cp : node.components) {
        std::unique_ptr<Component> c = cp.type->Create();
        // Disabled before attaching, so waking the tree does not enable it first.
        if (!cp.enabled) c->SetEnabled(false);
        components[i].push_back(o->AttachUnawoken(std::move(c)));
      }
    }
    // Every object and component exists: fields (references included) can be written.
    BuildContext ctx(objects, components);
    for (size_t i = 0; i < n; ++i)
      for (size_t k = 0; k < plan.nodes[i].components.size(); ++k)
        for (const FieldValue& fv : plan.nodes[i].components[k].fields) {
          ctx.Use(&fv.refs);
          std::string error;
          // A field that fails to read is logged and the remaining fields are still written.
          if (!fv.field->codec->Read(*fv.value, fv.field->address(*components[i][k]), ctx, error))
            Log::Error(plan.file + ": object \"" + objects[i]->name() + "\": component \"" +
                       plan.nodes[i].components[k].type->name() + "\": field \"" + fv.field->name +
                       "\": " + error);
        }
    // Replaces the first root's authored position and rotation but keeps its scale. With an
    // authored [0, -3] and a pose at [5, 2], it ends at [5, 2]. Done before waking, so Awake sees
    // the final place.
    if (pose && !roots.empty()) {
      roots[0]->transform().SetPosition(pose->position);
      roots[0]->transform().SetRotation(pose->rotation);
    }
    for (GameObject* r : roots) engine.WakeTree(r);
  } catch (const std::exception& e) {
    // An exception that gets here ends the build at that point; the roots made so far are still
    // returned, though some may be unfilled or not woken.
    Log::Error(plan.file + ": building its objects failed: " + e.what());
  }
  return roots;
}

}  // namespace engine
