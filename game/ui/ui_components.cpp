#include "game/ui/ui_components.h"

#include "engine/scene/component_registry.h"
#include "game/ui/gui_controller.h"
#include "game/ui/music_tracks.h"

namespace game {

void RegisterUiComponents() {
  [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
  r.Register<GUIController>("GUIController");
  MusicTracks::Register();
}

}  // namespace game
