// The menus' controller navigation (the per-frame selection rule and the restore
// sequence) and the options screen's delete-save question.
#include "game/ui/menu_navigation_addition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/save_store.h"
#include "game/progress/settings.h"
#include "game/progress/stats.h"
#include "game/ui/delete_save_controller.h"
#include "support/core_fixture.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

using engine::GameObject;

std::string Button(const std::string& name, float y) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchoredPosition": [0, )" +
         std::to_string(y) + R"(], "sizeDelta": [200, 50]}, {"type": "Image"}, {"type": "Button"}]})";
}

// Two menus on one canvas: Main (Start, Options) shown, Options (Music, Back) hidden.
const std::string kMenus = R"(
  {"name": "Events", "components": [{"type": "EventSystem",
     "onControllerInput": [{"component": "MenuNavigationAddition", "operation": "OnControllerInput"}],
     "onPointerInput": [{"component": "MenuNavigationAddition", "operation": "OnMouseInput"}]},
   {"type": "MenuNavigationAddition", "startingObject": "Canvas/Main/Start"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Main", "components": [{"type": "RectTransform"}], "children": [)" +
                           Button("Start", 50) + "," + Button("Options", -50) + R"(]},
    {"name": "Options", "active": false, "components": [{"type": "RectTransform"}], "children": [)" +
                           Button("Music", 50) + "," + Button("Back", -50) + "]}]}";

class MenuNavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene("[" + kMenus + "]")));
    f.Step(1);
    nav = f.Find("Events")->GetComponent<MenuNavigationAddition>();
    ASSERT_TRUE(nav->eventSystem);
  }
  GameObject* Obj(const std::string& path) { return f.Find("Canvas/" + path); }
  GameObject* Selected() { return nav->eventSystem->currentSelectedGameObject(); }
  void Select(const std::string& path) { nav->eventSystem->SetSelectedGameObject(Obj(path)); }
  std::vector<std::string> History() {
    std::vector<std::string> out;
    for (auto& r : nav->lastSelectedObject) out.push_back(r ? r->name() : "<gone>");
    return out;
  }
  // Shows the options menu in place of the main menu, or back.
  void ShowOptions(bool options) {
    Obj("Main")->SetActive(!options);
    Obj("Options")->SetActive(options);
    nav->startingObject = Obj(options ? "Options/Music" : "Main/Start");
  }

  gbtest::CoreFixture f;
  MenuNavigationAddition* nav = nullptr;
};

TEST_F(MenuNavigationTest, ControllerStartSelectsTheFirstButtonAtTheEndOfTheFrame) {
  EXPECT_EQ(Selected(), nullptr);  // pointer mode: nothing is chosen for the user
  f.engine.input()->Inject(engine::InputEvent::KeyDown(engine::Key::DownArrow));
  f.Step(1);  // the event system reports the controller; the restore runs at frame end
  EXPECT_TRUE(nav->usingController);
  EXPECT_EQ(Selected(), Obj("Main/Start"));
  f.Step(1);
  EXPECT_EQ(History(), (std::vector<std::string>{"Start"}));
}

TEST_F(MenuNavigationTest, ClosingASubmenuSelectsTheNewestWidgetStillOnScreen) {
  nav->OnControllerInput();
  f.Step(1);
  Select("Main/Options");
  f.Step(2);
  Select("Main/Options");  // the same widget again: one entry
  f.Step(1);
  EXPECT_EQ(History(), (std::vector<std::string>{"Start", "Options"}));

  // Into the options menu: nothing of the history is on screen, so its first button.
  ShowOptions(true);
  f.Step(1);
  EXPECT_EQ(Selected(), Obj("Options/Music"));
  Select("Options/Back");
  f.Step(1);
  EXPECT_EQ(History(), (std::vector<std::string>{"Start", "Options", "Music", "Back"}));

  // Back out: Back and Music go off screen; the newest on screen is Options. It and the
  // newer entries leave the history, and it comes back at its end.
  ShowOptions(false);
  f.Step(1);
  EXPECT_EQ(Selected(), Obj("Main/Options"));
  EXPECT_EQ(History(), (std::vector<std::string>{"Start", "Options"}));

  // No history on screen and the first button hidden too: nothing is selected.
  nav->ClearLastSelected();
  Obj("Main/Options")->SetActive(false);
  Obj("Main/Start")->SetActive(false);
  f.Step(1);
  // Nothing on screen is selected: the hidden widget stays the selection.
  EXPECT_EQ(Selected(), Obj("Main/Options"));
  EXPECT_FALSE(MenuNavigationAddition::OnScreen(Selected()));
  EXPECT_EQ(History(), (std::vector<std::string>{"Options"}));
}

TEST_F(MenuNavigationTest, WithThePointerAHiddenWidgetIsNotReplaced) {
  nav->OnMouseInput();
  Select("Main/Options");
  f.Step(1);
  ShowOptions(true);
  f.Step(3);
  EXPECT_EQ(Selected(), Obj("Main/Options"));  // still the hidden one: nothing replaces it
  EXPECT_EQ(History(), (std::vector<std::string>{"Options"}));
  // The pointer taking over clears a selection.
  nav->OnMouseInput();
  EXPECT_EQ(Selected(), nullptr);
}

TEST_F(MenuNavigationTest, NothingStaysSelectedDuringGameplay) {
  nav->OnControllerInput();
  f.Step(1);
  nav->startingObject = nullptr;
  Select("Main/Start");  // even a click on a widget left on screen
  f.Step(1);
  EXPECT_EQ(Selected(), nullptr);
  // The restore sequence does not select anything either.
  nav->OnControllerInput();
  f.Step(2);
  EXPECT_EQ(Selected(), nullptr);
}

// The delete-save question on the same menus; the hidden Options panel stands in for the
// question, its Music button for the question's default (cancelling) button.
TEST(DeleteSaveControllerTest, CancelRestoresTheSelectionAndDeleteKeepsTheSettings) {
  gbtest::TempDataFolder folder;
  // A stored record with a hub, and a stored setting.
  {
    GameSave save;
    save.lastOverWorld = "GreenOverWorld";
    ASSERT_TRUE(SaveStore::Default().Save(save, "gameSave1"));
    ASSERT_TRUE(SaveStore::Default().Save(0.3f, "musicVolume"));
  }
  gbtest::CoreFixture f;
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene("[" + kMenus + R"(,
    {"name": "GM", "components": [{"type": "GameManager", "FadeImg": "GM"}, {"type": "ScreenRectRenderer"},
      {"type": "GameSaveManager"}, {"type": "Stats"}, {"type": "Settings"}]},
    {"name": "Question", "components": [{"type": "DeleteSaveController", "navigation": "Events",
       "question": "Canvas/Options", "defaultButton": "Canvas/Options/Music"}]}])")));
  f.Step(1);
  auto* nav = f.Find("Events")->GetComponent<MenuNavigationAddition>();
  auto* del = f.Find("Question")->GetComponent<DeleteSaveController>();
  nav->OnControllerInput();
  f.Step(1);
  nav->eventSystem->SetSelectedGameObject(f.Find("Canvas/Main/Options"));
  f.Step(1);
  ASSERT_EQ(nav->lastSelectedObject.size(), 2u);

  del->AskDelete();
  EXPECT_TRUE(f.Find("Canvas/Options")->activeSelf());
  EXPECT_TRUE(nav->lastSelectedObject.empty());
  f.Step(1);
  EXPECT_EQ(nav->eventSystem->currentSelectedGameObject(), f.Find("Canvas/Options/Music"));

  del->RemoveQuestion();
  EXPECT_FALSE(f.Find("Canvas/Options")->activeSelf());
  f.Step(1);
  EXPECT_EQ(nav->eventSystem->currentSelectedGameObject(), f.Find("Canvas/Main/Options"));
  EXPECT_EQ(nav->startingObject.Get(), f.Find("Canvas/Options/Music"));  // left as the question set it

  // Delete while a level's statistics are running.
  GameManager& gm = *GameManager::instance;
  ASSERT_EQ(gm.gameSaveManager->gameSave->lastOverWorld, std::optional<std::string>("GreenOverWorld"));
  gm.stats->OnLevelStart("G-1");
  ASSERT_TRUE(gm.stats->currentLevelStats);
  del->AskDelete();
  del->DeleteSave();
  EXPECT_FALSE(SaveStore::Default().Exists("gameSave1"));
  EXPECT_TRUE(SaveStore::Default().Exists("musicVolume"));
  EXPECT_FALSE(gm.gameSaveManager->gameSave->lastOverWorld.has_value());
  EXPECT_TRUE(gm.gameSaveManager->gameSave->levelStats.Empty());
  EXPECT_EQ(gm.stats->currentLevelStats, nullptr);
  EXPECT_FALSE(f.Find("Canvas/Options")->activeSelf());
  // The level's end now stores nothing in the new record.
  gm.stats->OnLevelEnd();
  EXPECT_TRUE(gm.gameSaveManager->gameSave->levelStats.Empty());
  EXPECT_FALSE(SaveStore::Default().Exists("gameSave1"));
}

}  // namespace
}  // namespace game
