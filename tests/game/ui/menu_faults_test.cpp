// The shipped menus played from the keyboard as a new player meets them: the practice
// room from the main menu with a readable title, Escape on the delete-save question, the
// sideways-remote row that only TV boxes show, and the full-screen shortcut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/save_store.h"
#include "game/progress/settings.h"
#include "game/ui/gui_controller.h"
#include "game/ui/menu_controller.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

using engine::InputEvent;
using engine::Key;

class MenuFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("MainMenu"));
    f.Step(30);
    menus = GameManager::instance->menuController.Get();
    ASSERT_NE(menus, nullptr);
  }
  void TearDown() override { GameSaveManager::SetTarget(GameSaveManager::BuildTarget()); }
  // A key pressed for one frame, let go in the next, then a few frames to settle.
  void Tap(std::vector<Key> keys, int settle = 4) {
    for (Key k : keys) f.engine.input()->Inject(InputEvent::KeyDown(k));
    f.Step();
    for (Key k : keys) f.engine.input()->Inject(InputEvent::KeyUp(k));
    f.Step(settle);
  }
  engine::GameObject* Selected() const {
    return GameManager::instance->GetComponent<engine::EventSystem>()->currentSelectedGameObject();
  }
  engine::GameObject* Menu(const std::string& path) const { return f.Find("GameManager/Menus/" + path); }

  gbtest::TempDataFolder folder;
  gbtest::CoreFixture f{gbtest::ShippedContent()};
  MenuController* menus = nullptr;
};

TEST_F(MenuFaultsTest, PracticeUnderStartOpensThePracticeRoomWithItsNameAsTheTitle) {
  Tap({Key::DownArrow});  // wakes the controller navigation on Start
  ASSERT_EQ(Selected(), Menu("Main/Buttons/Start"));
  Tap({Key::DownArrow});
  ASSERT_EQ(Selected(), Menu("Main/Buttons/Practice"));
  Tap({Key::Return}, 120);
  EXPECT_EQ(f.engine.scenes().activeScene().name, "Practice");
  EXPECT_EQ(menus->_animator->currentState(), "GamePlayAnimation");
  MultiplayerController* players = GameManager::instance->multiplayerController.Get();
  ASSERT_EQ(players->balls.size(), 1u);
  ASSERT_TRUE(GUIController::instance);
  EXPECT_EQ(GUIController::instance->levelText->text, "Practice");
  // Its portal leads on to the platforms' room: the title reads as its name too.
  GameManager::instance->LoadLevel("Practice Platforms");
  f.Step(90);
  ASSERT_EQ(f.engine.scenes().activeScene().name, "Practice Platforms");
  EXPECT_EQ(GUIController::instance->levelText->text, "Practice Platforms");
  // Nothing of the save was touched: Start still begins at G-1.
  EXPECT_FALSE(SaveStore::Default().Exists("gameSave1"));
}

TEST_F(MenuFaultsTest, EscapeOnTheDeleteSaveQuestionCancelsItAndRestoresTheSelection) {
  menus->_animator->SetTrigger("Options");
  f.Step(5);
  ASSERT_EQ(menus->_animator->currentState(), "OptionsAnimation");
  Tap({Key::DownArrow});  // wakes the navigation on the music slider
  engine::GameObject* deleteButton = Menu("Options/List/Delete/Button");
  for (int i = 0; i < 12 && Selected() != deleteButton; ++i) Tap({Key::DownArrow});
  ASSERT_EQ(Selected(), deleteButton);
  Tap({Key::Return});
  ASSERT_TRUE(Menu("Options/Question")->activeInHierarchy());
  EXPECT_EQ(Selected(), Menu("Options/Question/Box/Buttons/Keep"));

  Tap({Key::Escape});
  EXPECT_FALSE(Menu("Options/Question")->activeInHierarchy()) << "the question is cancelled";
  EXPECT_EQ(menus->_animator->currentState(), "OptionsAnimation") << "still on the options screen";
  EXPECT_EQ(Selected(), deleteButton);
  // A second Escape, with no question open, goes back to the main menu as before.
  Tap({Key::Escape});
  EXPECT_EQ(menus->_animator->currentState(), "MainMenuAnimation");
}

TEST_F(MenuFaultsTest, TheSidewaysRemoteIsOfferedOnTvBoxesOnly) {
  menus->_animator->SetTrigger("Options");
  f.Step(5);
  ASSERT_TRUE(Menu("Options/List")->activeInHierarchy());
  EXPECT_FALSE(Menu("Options/List/Remote")->activeInHierarchy()) << "a desktop has no TV remote";
  EXPECT_TRUE(Menu("Options/List/Fullscreen")->activeInHierarchy());
}

TEST_F(MenuFaultsTest, F11AndAltEnterTurnFullScreenOverAndTheToggleShowsIt) {
  ASSERT_TRUE(Settings::instance);
  ASSERT_FALSE(Settings::instance->fullscreen());
  Tap({Key::DownArrow});
  ASSERT_EQ(Selected(), Menu("Main/Buttons/Start"));
  Tap({Key::F11});
  EXPECT_TRUE(Settings::instance->fullscreen());
  ASSERT_TRUE(SaveStore::Default().Exists("fullscreen"));
  EXPECT_TRUE(*SaveStore::Default().Load<bool>("fullscreen"));
  // Alt+Enter turns it back, and is no press of the selected Start.
  f.engine.input()->Inject(InputEvent::KeyDown(Key::LeftAlt));
  f.Step();
  Tap({Key::Return});
  f.engine.input()->Inject(InputEvent::KeyUp(Key::LeftAlt));
  f.Step(60);
  EXPECT_FALSE(Settings::instance->fullscreen());
  EXPECT_FALSE(*SaveStore::Default().Load<bool>("fullscreen"));
  EXPECT_EQ(f.engine.scenes().activeScene().name, "MainMenu") << "Alt+Enter started no game";

  // On the options screen the toggle follows the shortcut, and showing it stores nothing.
  SaveStore::Default().Delete("fullscreen");
  menus->_animator->SetTrigger("Options");
  f.Step(5);
  auto* toggle = Menu("Options/List/Fullscreen/Toggle")->GetComponent<engine::Toggle>();
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(SaveStore::Default().Exists("fullscreen")) << "opening the options wrote nothing back";
  Tap({Key::F11});
  EXPECT_TRUE(toggle->isOn);
  Tap({Key::F11});
  EXPECT_FALSE(toggle->isOn);
}

}  // namespace
}  // namespace game
