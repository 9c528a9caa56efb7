/*
 * Ties each level component class to the name under which the registry knows it, in one function
 * that needs no level object to exist. The strings repeat the class names letter for letter,
 * unusual spellings included, so renaming a class does not change its registered name unless the
 * string is edited too.
 */
#include "game/level/level_components.h"

#include "engine/scene/component_registry.h"
#include "game/level/ball_out_of_portal.h"
#include "game/level/ball_to_portal.h"
#include "game/level/bouncer.h"
#include "game/level/collectable_controller.h"
#include "game/level/death_animation_helper.h"
#include "game/level/death_controller.h"
#include "game/level/death_sfx_helper.h"
#include "game/level/end_controller.h"
#include "game/level/explosion.h"
#include "game/level/laser_controller.h"
#include "game/level/level_entrance_controller.h"
#include "game/level/level_settings.h"
#include "game/level/locked_gate.h"
#include "game/level/magic_jar.h"
#include "game/level/moving_platform_controller.h"
#include "game/level/platfrom_break.h"
#include "game/level/rotating_platform_controller.h"
#include "game/level/stickty_object.h"
#include "game/level/trigger_enabler.h"

namespace game {

void RegisterLevelComponents() {
  // The reference binds to the registry that Get returns, so the entries land there and not in a
  // local copy.
  [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
  r.Register<DeathController>("DeathController");
  r.Register<Explosion>("Explosion");
  r.Register<DeathAnimationHelper>("DeathAnimationHelper");
  r.Register<DeathSFXHelper>("DeathSFXHelper");
  r.Register<CollectableController>("CollectableController");
  r.Register<LevelEntranceController>("LevelEntranceController");
  r.Register<LockedGate>("LockedGate");
  r.Register<EndController>("EndController");
  r.Register<LaserController>("LaserController");
  r.Register<LevelSettings>("LevelSettings");
  // A static call, made before BallToPortal itself enters the registry.
  BallToPortal::RegisterPortalClips();
  r.Register<BallToPortal>("BallToPortal");
  // The one entry that goes on to use the result of Register: it attaches CheckPlan by address,
  // without calling it here.
  r.Register<MagicJar>("MagicJar").SetPlanRule(&MagicJar::CheckPlan);
  r.Register<BallOutOfPortal>("BallOutOfPortal");
  r.Register<MovingPlatformController>("MovingPlatformController");
  r.Register<RotatingPlatformController>("RotatingPlatformController");
  r.Register<Bouncer>("Bouncer");
  r.Register<SticktyObject>("SticktyObject");
  r.Register<PlatfromBreak>("PlatfromBreak");
  r.Register<TriggerEnabler>("TriggerEnabler");
}

}  // namespace game
