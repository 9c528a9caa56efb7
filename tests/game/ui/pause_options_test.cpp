// The shipped menus as a player sees them: the options opened from the pause menu are
// drawn over the pause menu's dimming, as bright as the options of the main menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/temp_data_folder.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save_manager.h"
#include "game/ui/menu_controller.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"

namespace game {
namespace {

// The brightest red, green or blue value in the band where the options' title is drawn
// (the top of a 1280 x 720 frame, around its middle).
float BrightestInTitleBand(gbtest::CoreFixture& f) {
  auto frame = engine::OffscreenTarget::Create(1280, 720);
  f.engine.render()->DrawInto(frame->target(), 1);
  float brightest = 0;
  for (int y = 50; y < 130; ++y)
    for (int x = 520; x < 760; ++x) {
      const engine::Color c = frame->PixelAt(x, y);
      brightest = std::max({brightest, c.r, c.g, c.b});
    }
  return brightest;
}

TEST(PauseOptionsTest, OptionsFromThePauseMenuAreDrawnOverItsDimming) {
  GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
  gbtest::TempDataFolder folder;
  {
    gbtest::CoreFixture f(gbtest::ShippedContent());
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("G-1"));  // opened on its own: menus in gameplay
    f.Step(90);
    MenuController* menus = GameManager::instance->menuController.Get();
    ASSERT_NE(menus, nullptr);
    menus->PauseToggle();
    f.Step(10);
    ASSERT_EQ(menus->_animator->currentState(), "PauseAnimation");
    menus->_animator->SetTrigger("Options");
    f.Step(10);
    ASSERT_EQ(menus->_animator->currentState(), "PauseOptionsAnimation");
    // The white title: under the dimming it would show at about a third of its brightness.
    EXPECT_GT(BrightestInTitleBand(f), 0.9f);
  }
  GameSaveManager::SetTarget(GameSaveManager::BuildTarget());
}

}  // namespace
}  // namespace game
