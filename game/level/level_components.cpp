#include "game/level/level_components.h"

#include "engine/scene/component_registry.h"
#include "game/level/ball_out_of_portal.h"
#include "game/level/ball_to_portal.h"
#include "game/level/collectable_controller.h"
#include "game/level/death_animation_helper.h"
#include "game/level/death_controller.h"
#include "game/level/death_sfx_helper.h"
#include "game/level/end_controller.h"
#include "game/level/explosion.h"
#include "game/level/laser_controller.h"
#include "game/level/level_entrance_controller.h"
#include "game/level/level_settings.h"
#include "game/level/magic_jar.h"

namespace game {

void RegisterLevelComponents() {
  [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
  r.Register<DeathController>("DeathController");
  r.Register<Explosion>("Explosion");
  r.Register<DeathAnimationHelper>("DeathAnimationHelper");
  r.Register<DeathSFXHelper>("DeathSFXHelper");
  r.Register<CollectableController>("CollectableController");
  r.Register<LevelEntranceController>("LevelEntranceController");
  r.Register<EndController>("EndController");
  r.Register<LaserController>("LaserController");
  r.Register<LevelSettings>("LevelSettings");
  BallToPortal::RegisterPortalClips();
  r.Register<BallToPortal>("BallToPortal");
  r.Register<MagicJar>("MagicJar");
  r.Register<BallOutOfPortal>("BallOutOfPortal");
}

}  // namespace game
