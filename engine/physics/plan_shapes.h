// Where the objects of a checked scene plan will stand, and what their trigger colliders
// will cover, worked out from the plan alone (before anything is built), for file rules
// that judge a layout (ComponentType::SetPlanRule).
//
// Units: metres. Only plain box and circle triggers are seen; other shapes count as not
// containing any point. Pure functions of the plan; callable from any thread.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/scene_plan.h"

namespace engine {

// The world x and y of plan node `node` once built: its own position under every parent's
// position, rotation and scale.
Vec2 PlanWorldPosition(const ScenePlan& plan, int node);

// Whether `worldPoint` lies inside (or on the edge of) a BoxCollider2D or CircleCollider2D
// trigger on plan node `node` itself.
bool PlanTriggerContains(const ScenePlan& plan, int node, Vec2 worldPoint);

}  // namespace engine
