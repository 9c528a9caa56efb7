/*
 * Ties the C++ classes of the menus and HUD to the names that scene files use for them, by filling
 * the engine's component registry. The function keeps nothing itself: its whole effect is on that
 * registry.
 */
#include "game/ui/ui_components.h"

#include "engine/scene/component_registry.h"
#include "game/ui/button_glyph.h"
#include "game/ui/button_glyph_image.h"
#include "game/ui/controller_ui_enabler.h"
#include "game/ui/controls_menu.h"
#include "game/ui/delete_save_controller.h"
#include "game/ui/ending_controller.h"
#include "game/ui/game_finished_sign.h"
#include "game/ui/gui_controller.h"
#include "game/ui/hint_prompts.h"
#include "game/ui/hud_clear_view.h"
#include "game/ui/hud_layout.h"
#include "game/ui/key_button.h"
#include "game/ui/level_moments.h"
#include "game/ui/level_only_controls.h"
#include "game/ui/level_select.h"
#include "game/ui/menu_controller.h"
#include "game/ui/menu_navigation_addition.h"
#include "game/ui/modifier_button_manager.h"
#include "game/ui/modifier_card_icon.h"
#include "game/ui/music_tracks.h"
#include "game/ui/nice_scene_transition.h"
#include "game/ui/options_manager.h"
#include "game/ui/options_page.h"
#include "game/ui/save_problem_notice.h"
#include "game/ui/splash_screen_listener.h"

namespace game {

void RegisterUiComponents() {
  // Bound by reference so that the registrations land in the registry that Get hands out, not in a
  // local copy that would be gone on return.
  [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
  // In this list each string spells its class's name exactly, capitals included, as in
  // `GUIController`. The two are still independent: renaming a class need not touch its string,
  // while changing a string cuts off scene files that still use the old one.
  r.Register<GUIController>("GUIController");
  r.Register<HudLayout>("HudLayout");
  r.Register<EndingController>("EndingController");
  r.Register<GameFinishedSign>("GameFinishedSign");
  r.Register<HintPrompts>("HintPrompts");
  r.Register<HudClearView>("HudClearView");
  r.Register<LevelMoments>("LevelMoments");
  r.Register<LevelOnlyControls>("LevelOnlyControls");
  r.Register<NiceSceneTransition>("NiceSceneTransition");
  r.Register<ButtonGlyph>("ButtonGlyph");
  r.Register<ButtonGlyphImage>("ButtonGlyphImage");
  r.Register<ModifierCardIcon>("ModifierCardIcon");
  r.Register<ModifierButtonManager>("ModifierButtonManager");
  r.Register<ControllerUIEnabler>("ControllerUIEnabler");
  r.Register<KeyButton>("KeyButton");
  r.Register<SplashScreenListener>("SplashScreenListener");
  r.Register<MenuNavigationAddition>("MenuNavigationAddition");
  r.Register<MenuController>("MenuController");
  r.Register<OptionsManager>("OptionsManager");
  r.Register<SaveProblemNotice>("SaveProblemNotice");
  r.Register<OptionsPage>("OptionsPage");
  r.Register<ControlsMenu>("ControlsMenu");
  r.Register<LevelSelect>("LevelSelect");
  r.Register<DeleteSaveController>("DeleteSaveController");
  // MusicTracks registers through its own static function, which is not handed `r`, so the name it
  // goes by is not set in this list.
  MusicTracks::Register();
}

}  // namespace game
