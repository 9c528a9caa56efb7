#include "game/level/magic_jar.h"

#include "engine/physics/plan_shapes.h"
#include "engine/scene/scene_plan.h"

namespace game {

// MagicJar holds only its authored field; BallToPortal reads it. Its file rule refuses a
// teleport location that would let the ball out where the jar takes it in again at once.
bool MagicJar::CheckPlan(const engine::ScenePlan& plan, int node, const engine::ComponentPlan& jar,
                         std::string& error) {
  for (const engine::FieldValue& v : jar.fields) {
    if (v.field->name != "TeleportLocation" || v.refs.empty()) continue;
    const int target = v.refs.front().node;
    if (target < 0) return true;  // unset: refused as a required field
    if (target == node) {
      error = "field \"TeleportLocation\": is the jar itself, which would take the ball in again at once";
      return false;
    }
    if (engine::PlanTriggerContains(plan, node, engine::PlanWorldPosition(plan, target))) {
      error =
          "field \"TeleportLocation\": lies inside the jar's own trigger, which would take the ball in "
          "again at once";
      return false;
    }
  }
  return true;
}

}  // namespace game
