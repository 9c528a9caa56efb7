// A scene portal: a trigger area tagged "Portal" that leads to another scene.
//
// - When a ball's trip into it is over, the ball double calls LoadPortalLevel: the portal
//   raises OnEnterPortal, waits 0.5 s of game time, reports the trip to the game manager
//   by its portalType (segment end, level begin with its uniqueId, level end) and starts
//   the game manager's load of sceneToLoadName. The load runs on the game manager, which
//   outlives this portal's scene. Without a game manager the active scene is reloaded by
//   its build index and nothing is reported.
// - Before its first frame it is a return point: every entry of the game manager's
//   portal breadcrumbs equal to its uniqueId is removed, and if there was one, the start
//   point's next spawn is moved onto this portal and portal entry is blocked
//   (BallController::canNotEnterPortal), so that a ball coming back to a hub comes out of
//   the entrance it went in by and is not sucked straight back in.
// - Whenever any body leaves its trigger area, portal entry is allowed again (the guard
//   is shared by every ball and every portal).
//
// The object needs a trigger collider and a UniqueId beside this component; without a
// UniqueId the portal logs one line naming its object and never acts as a return point.
//
// Units: seconds of game time; positions in world units. References are weak. Main
// thread only; LoadPortalLevel and ParticleEffect may be called from any callback, not
// from a destructor.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/time/sequence.h"
#include "game/core/handler.h"
#include "game/level/portal_type.h"

namespace engine {
class Collider2D;
}

namespace game {

class EndController : public engine::Component {
 public:
  // Authored: particleEffect, portalType, sceneToLoadName.
  static void DeclareFields(engine::FieldList<EndController>& f);

  // --- Fields, in declaration order -------------------------------------------------
  // Switched on when a trip into this portal begins (for example a ParticleEffect).
  engine::Ref<engine::GameObject> particleEffect;
  PortalType portalType = PortalType::segment;
  // The scene loaded after the trip; must be on the build list.
  std::string sceneToLoadName;
  // Raised when the trip into this portal is over, before anything is reported. The
  // entrance that owns this portal listens to it.
  Handler OnEnterPortal;
  // This portal's id in the breadcrumbs: copied before the first frame from the
  // UniqueId on the same object.
  std::string uniqueId;

  // The ball double's trip into this portal is over: raises OnEnterPortal, then starts
  // LoadPortalLevelSequence.
  void LoadPortalLevel();
  // The report-and-load sequence (see above). Named `_LoadPortalLevel` in the game's
  // documentation; C++ reserves names that begin with an underscore and a capital.
  engine::Sequence LoadPortalLevelSequence();
  // The ball double's trip into this portal begins: activates particleEffect.
  void ParticleEffect();

  // Seconds between the end of the trip and the report.
  static constexpr float kReportDelay = 0.5f;

 protected:
  void Start() override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace game
