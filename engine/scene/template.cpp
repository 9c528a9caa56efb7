/*
 * Reads template references from JSON and copies templates into a running engine. The codec
 * reduces a value to a bare name and, in the checking pass, has the load context check that
 * template. Both Instantiate overloads get the checked plan through PlanFor, which asks the
 * engine's SceneFiles, and the objects are then made by BuildPlan. When there is no plan, the
 * reason is logged and the caller gets null.
 */
#include "engine/scene/template.h"

#include <nlohmann/json.hpp>

#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/load_context.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_plan.h"

namespace engine {

namespace {

class TemplateRefCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "template"; }
  bool Read(const nlohmann::json& v, void* field, LoadContext& ctx, std::string& error) const override {
    std::string name;
    if (v.is_string()) {
      name = v.get<std::string>();
      // 10 is the length of "templates/", so "templates/ball" is stored as "ball".
      if (name.rfind("templates/", 0) == 0) name.erase(0, 10);
      if (!name.empty() && !IsPlainContentName(name)) {
        error = ShortQuote(v.get_ref<const std::string&>()) + " is not a template name";
        return false;
      }
    } else if (!v.is_null()) {
      error = std::string("expected template name, got ") + JsonKindName(v);
      return false;
    }
    // Null and an empty string both give an empty reference, which is valid here and refused only
    // by Instantiate. The move below must come after this check, which still needs the name.
    if (!name.empty() && ctx.checking() && !ctx.CheckTemplate(name, error)) return false;
    if (field) static_cast<TemplateRef*>(field)->name = std::move(name);
    return true;
  }
};

}  // namespace

template <>
const FieldCodec& CodecFor<TemplateRef>() {
  static const TemplateRefCodec codec;
  return codec;
}

namespace {

// The checked plan of `templ`, or nullptr after logging why it cannot be copied.
std::shared_ptr<const ScenePlan> PlanFor(Engine& engine, const TemplateRef& templ) {
  if (!templ) {
    Log::Error("Instantiate: the template reference is empty; nothing was copied");
    return nullptr;
  }
  SceneFiles* files = SceneFilesOf(engine);
  if (!files) {
    Log::Error("Instantiate: no scene files are installed; template \"" + templ.name + "\" was not copied");
    return nullptr;
  }
  std::vector<std::string> problems;
  std::shared_ptr<const ScenePlan> plan = files->CheckTemplate(templ.name, problems);
  if (!plan) {
    for (const std::string& p : problems) Log::Error(p);
    Log::Error("Instantiate: template \"" + templ.name + "\" was not copied");
    return nullptr;
  }
  return plan;
}

}  // namespace

GameObject* Instantiate(Engine& engine, const TemplateRef& templ, Vec3 position, float rotationDeg,
                        Transform* parent) {
  std::shared_ptr<const ScenePlan> plan = PlanFor(engine, templ);
  if (!plan) return nullptr;
  BuildPose pose{position, rotationDeg, parent};
  std::vector<GameObject*> roots = BuildPlan(engine, *plan, &pose);
  // A template with several roots is built whole, but only the first root is returned.
  return roots.empty() ? nullptr : roots.front();
}

GameObject* Instantiate(Engine& engine, const TemplateRef& templ) {
  std::shared_ptr<const ScenePlan> plan = PlanFor(engine, templ);
  if (!plan || plan->nodes.empty()) return nullptr;
  // Uses the pose the first node has in the file. The call looks the plan up a second time, which
  // is cheap because SceneFiles keeps template plans.
  return Instantiate(engine, templ, plan->nodes.front().position, plan->nodes.front().rotation);
}

}  // namespace engine
