/*
 * Answers two questions about a scene plan without building the scene: where a node will stand,
 * and whether a trigger on it covers a point. Both entry points go through WorldFrame, which folds
 * the parent chain into one position, rotation and scale. The trigger test then brings the point
 * into the node's axes, makes a temporary collider from the plan's values for each matching
 * component and compares the point with its scaled shape. The node index must be valid, because it
 * is used to index the plan directly.
 */
#include "engine/physics/plan_shapes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/load_context.h"

namespace engine {
namespace {

struct Frame {
  Vec2 position;
  float rotation = 0;  // degrees
  Vec2 scale{1, 1};
};

// Collects the chain from the node up to the root, where the parent index is negative, then
// composes it from the root down, since each position is read in the frame built so far. With a
// parent at (10, 0), unrotated and scaled by 2, a child at (1, 3) lands at (12, 6).
Frame WorldFrame(const ScenePlan& plan, int node) {
  std::vector<int> chain;
  for (int n = node; n >= 0; n = plan.nodes[n].parent) chain.push_back(n);
  Frame f;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const NodePlan& n = plan.nodes[*it];
    const Vec2 local{n.position.x * f.scale.x, n.position.y * f.scale.y};
    f.position = f.position + Rotate(local, f.rotation);
    f.rotation += n.rotation;
    // Scales multiply axis by axis, whatever the rotation between them, so an uneven parent scale
    // does not shear a rotated child.
    f.scale = {f.scale.x * n.scale.x, f.scale.y * n.scale.y};
  }
  return f;
}

// Reads plain values only: a collider's fields hold no references.
class PlainValues final : public LoadContext {
 public:
  bool checking() const override { return false; }
  const std::filesystem::path& assetsRoot() const override { return root_; }
  bool ResolveObject(const nlohmann::json&, GameObject*&, std::string&) override { return false; }
  bool ResolveComponent(const nlohmann::json&, const ComponentRefCodecBase&, Component*&,
                        std::string&) override {
    return false;
  }
  bool ResolveObjectComponents(const nlohmann::json*, GameObject*&, std::vector<const ComponentType*>&,
                               std::vector<Component*>&, std::string&) override {
    return false;
  }
  bool CheckTemplate(const std::string&, std::string&) override { return true; }
  bool CheckSceneName(const std::string&, std::string&) override { return true; }

 private:
  std::filesystem::path root_;
};

}  // namespace

Vec2 PlanWorldPosition(const ScenePlan& plan, int node) {
  return WorldFrame(plan, node).position;
}

bool PlanTriggerContains(const ScenePlan& plan, int node, Vec2 worldPoint) {
  const Frame f = WorldFrame(plan, node);
  // The point in the object's own axes, still scaled.
  const Vec2 d = Rotate(worldPoint - f.position, -f.rotation);
  PlainValues ctx;
  for (const ComponentPlan& cp : plan.nodes[node].components) {
    const std::string& type = cp.type->name();
    if (type != "BoxCollider2D" && type != "CircleCollider2D") continue;
    // An unattached component of the type, with the plan's values written in: its
    // construction values stand for the fields the file leaves out.
    std::unique_ptr<Component> c = cp.type->Create();
    for (const FieldValue& fv : cp.fields) {
      std::string error;
      fv.field->codec->Read(*fv.value, fv.field->address(*c), ctx, error);
    }
    const auto* collider = dynamic_cast<const Collider2D*>(c.get());
    if (!collider || !collider->isTrigger()) continue;
    // The point was unrotated but not unscaled, so the offset is scaled up to meet it. Dividing
    // the point instead would fail on a zero scale.
    const Vec2 center{collider->offset().x * f.scale.x, collider->offset().y * f.scale.y};
    const Vec2 rel = d - center;
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(collider)) {
      // A negative scale mirrors the box, so the absolute value keeps the half extent positive:
      // size 2 at scale -3 gives 3.
      const float hx = std::fabs(box->size().x * f.scale.x) * 0.5f;
      const float hy = std::fabs(box->size().y * f.scale.y) * 0.5f;
      if (std::fabs(rel.x) <= hx && std::fabs(rel.y) <= hy) return true;
    } else if (const auto* circle = dynamic_cast<const CircleCollider2D*>(collider)) {
      // A circle stays a circle under uneven scale and takes the larger axis: radius 0.5 at scale
      // (2, -3) becomes 1.5.
      const float r = circle->radius() * std::max(std::fabs(f.scale.x), std::fabs(f.scale.y));
      if (rel.x * rel.x + rel.y * rel.y <= r * r) return true;
    }
  }
  return false;
}

}  // namespace engine
