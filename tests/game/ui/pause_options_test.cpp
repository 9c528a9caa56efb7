// The shipped menus as a player sees them: the options opened from the pause menu are
// drawn over the pause menu's dimming, as bright as the options of the main menu; a
// window that loses its focus in a level opens the pause menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/input.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/settings.h"
#include "game/progress/stats.h"
#include "game/ui/menu_controller.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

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

TEST(PauseOptionsTest, LosingTheFocusInALevelOpensThePauseMenuUnlessTurnedOff) {
  struct Case {
    const char* scene;
    bool setting;
    bool pausedBefore;  // the player had paused already
    bool paused;        // after the focus loss
  };
  const Case cases[] = {
      {"G-1", true, false, true},
      {"G-1", false, false, false},
      {"GreenOverWorld", true, false, false},  // a hub has no level time to stop
      {"G-1", true, true, true},               // stays paused, never toggled back
  };
  GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.setting ? " on" : " off") + (c.pausedBefore ? " paused" : ""));
    gbtest::TempDataFolder folder;
    gbtest::CoreFixture f(gbtest::ShippedContent());
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow(c.scene));  // opened on its own: menus in gameplay
    f.Step(90);
    MenuController* menus = GameManager::instance->menuController.Get();
    ASSERT_NE(menus, nullptr);
    ASSERT_TRUE(Settings::instance);
    Settings::instance->set_pauseOnFocusLoss(c.setting);
    if (c.pausedBefore) menus->PauseToggle();
    f.Step(10);
    Stats* stats = GameManager::instance->stats.Get();
    ASSERT_NE(stats, nullptr);

    f.engine.input()->Inject(engine::InputEvent::FocusLost());
    f.Step();
    const float levelTime = stats->time;  // the pause comes within the frame of the loss
    f.Step(30);
    EXPECT_EQ(f.engine.time().timeScale(), c.paused ? 0.0f : 1.0f);
    EXPECT_EQ(menus->pauseMenuBacking->activeSelf(), c.paused);
    if (c.paused) {
      EXPECT_EQ(menus->_animator->currentState(), "PauseAnimation");
      EXPECT_EQ(stats->time, levelTime) << "the level time stands still";
    }
    f.engine.input()->Inject(engine::InputEvent::FocusGained());
    f.Step(5);
    EXPECT_EQ(f.engine.time().timeScale(), c.paused ? 0.0f : 1.0f) << "regaining the focus does not resume";
  }
  GameSaveManager::SetTarget(GameSaveManager::BuildTarget());
}

// In a hub the pause menu leaves out "Exit level", which would only load the same hub
// again; in a level it is there, and the buttons close up around the gap.
TEST(PauseOptionsTest, TheHubsPauseMenuHasNoExitLevel) {
  GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
  {
    gbtest::TempDataFolder folder;
    gbtest::CoreFixture f(gbtest::ShippedContent());
    auto button = [&](const char* name) {
      return f.Find(std::string("GameManager/Menus/PauseBacking/PauseMenu/Buttons/") + name);
    };
    // One run: a level, then a hub, then a level again.
    for (const char* scene : {"G-1", "GreenOverWorld", "G-1"}) {
      SCOPED_TRACE(scene);
      ASSERT_TRUE(f.engine.scenes().LoadSceneNow(scene));  // opened on its own: menus in gameplay
      f.Step(90);
      MenuController* menus = GameManager::instance->menuController.Get();
      ASSERT_NE(menus, nullptr);
      menus->PauseToggle();
      f.Step(10);
      ASSERT_EQ(menus->_animator->currentState(), "PauseAnimation");
      const bool hub = std::string(scene) == "GreenOverWorld";
      EXPECT_EQ(button("ExitLevel")->activeSelf(), !hub);
      // Main menu follows straight under the button above it: one row down in a hub, two in
      // a level (a row is a button and the spacing).
      auto* restart = button("Restart")->GetComponent<engine::RectTransform>();
      auto* main = button("MainMenu")->GetComponent<engine::RectTransform>();
      const float rows = (restart->rect().min.y - main->rect().min.y) / restart->rect().size.y;
      EXPECT_NEAR(rows, hub ? 1.24f : 2.48f, 0.05f);
      menus->PauseToggle();
      f.Step(10);
    }
  }
  GameSaveManager::SetTarget(GameSaveManager::BuildTarget());
}

}  // namespace
}  // namespace game
