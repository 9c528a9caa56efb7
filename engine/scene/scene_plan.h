// The checked description of a scene or template file: what loading builds, with every
// value already judged and every reference already found. Made by SceneFiles
// (scene_file_check.cpp), built by BuildPlan. Loader internals: game code only reads
// plans, to check rules that span scenes (game/level/content_rules.h).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class ComponentType;
struct FieldInfo;

// A reference found while checking: a node of the plan, and for component references
// the index of the component in that node (-1: the object itself). node -1: null.
struct RefTarget {
  int node = -1;
  int component = -1;
};

struct FieldValue {
  const FieldInfo* field = nullptr;
  // Never null once checked. Shared, not copied, by every instance of a template: a value
  // is never changed after checking, and copying JSON allocates for every string and list.
  std::shared_ptr<const nlohmann::json> value;
  // Targets of the references inside `value`, in the order the codec asks for them.
  std::vector<RefTarget> refs;
};

struct ComponentPlan {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<FieldValue> fields;

  // The checked value the file gives the field `name`, or null when it gives none.
  const nlohmann::json* Value(std::string_view name) const;
  // The field `name` read as two numbers ([x, y], {"x", "y"} or one number for both), or
  // `fallback` when the file gives none. For rules and estimates over checked plans.
  Vec2 Vec2Value(std::string_view name, Vec2 fallback) const;
};

struct NodePlan {
  std::string name = "GameObject";
  std::string tag = "Untagged";
  bool active = true;
  Vec3 position{};
  float rotation = 0;
  Vec3 scale{1, 1, 1};
  int parent = -1;  // index in ScenePlan::nodes, -1 for a root
  std::vector<int> children;
  std::vector<ComponentPlan> components;
};

struct ScenePlan {
  std::string file;  // as shown in messages
  // Depth first, parents before their children, siblings in file order.
  std::vector<NodePlan> nodes;
};

}  // namespace engine
