/*
 * Binds nine component types to the text names under which the engine's registry knows them, and
 * has SFXManager register its gravity change clips. The names are plain strings, so renaming a
 * class does not change its registered name.
 */
#include "game/progress/progress_components.h"

#include "engine/scene/component_registry.h"
#include "game/progress/fullscreen_shortcut.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/platform_enabler.h"
#include "game/progress/settings.h"
#include "game/progress/sfx_manager.h"
#include "game/progress/stats.h"
#include "game/progress/time_trials.h"
#include "game/progress/volume_adjuster.h"
#include "game/progress/zindle_debug.h"

namespace game {

void RegisterProgressComponents() {
  // Has to be a reference, so that the registrations land in the registry that Get returns.
  [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
  r.Register<SFXManager>("SFXManager");
  SFXManager::RegisterGravityChangeClips();
  r.Register<GameSaveManager>("GameSaveManager");
  r.Register<ZindleDebug>("ZindleDebug");
  r.Register<Stats>("Stats");
  r.Register<TimeTrials>("TimeTrials");
  r.Register<Settings>("Settings");
  r.Register<VolumeAdjuster>("VolumeAdjuster");
  r.Register<PlatformEnabler>("PlatformEnabler");
  r.Register<FullscreenShortcut>("FullscreenShortcut");
}

}  // namespace game
