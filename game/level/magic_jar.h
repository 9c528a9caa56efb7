// A portal that teleports inside the scene: the marker on a "Portal" object whose ball
// double comes out again at `TeleportLocation` (its x and y; the ball keeps its own z).
//
// The jar itself does nothing at run time; BallToPortal reads it when a ball enters the
// portal. A scene file must name the teleport location (a jar without one would let the
// ball out inside itself, to be taken in again at once), and that location may be neither
// the jar itself nor a point inside the jar's own trigger, for the same reason (both are
// refused at load and by the content check); if that object is destroyed during play, the
// ball comes out where it went in.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace game {

class MagicJar : public engine::Component {
 public:
  // Authored: TeleportLocation.
  static void DeclareFields(engine::FieldList<MagicJar>& f) {
    f.Field("TeleportLocation", &MagicJar::TeleportLocation).Required();
  }

  // Where the ball comes out (a scene object; its world x and y are used). Weak: reads
  // empty once that object is destroyed.
  engine::Ref<engine::GameObject> TeleportLocation;

  // The file rule registered with the type (ComponentType::SetPlanRule): refuses a
  // TeleportLocation that is the jar itself or lies inside the jar's own trigger.
  static bool CheckPlan(const engine::ScenePlan& plan, int node, const engine::ComponentPlan& jar,
                        std::string& error);
};

}  // namespace game
