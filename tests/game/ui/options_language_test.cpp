// The options screen's language button: it steps System, English, Deutsch, Español and
// back to System, names the choice, shows the menus in it at once, and the choice is
// stored and applied again by the next run; a stored code the game does not have leaves
// the system's language.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/language.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/save_store.h"
#include "game/progress/settings.h"
#include "game/ui/menu_controller.h"
#include "game/ui/options_manager.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

TEST(OptionsLanguageTest, TheButtonStepsThroughTheLanguagesAndTheChoiceIsKept) {
  GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
  engine::Language::Init(GRAVBALL_TEST_LOCALE_DIR);
  gbtest::TempDataFolder folder;
  {
    gbtest::CoreFixture f(gbtest::ShippedContent());
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("MainMenu"));
    f.Step(10);
    auto* options = f.engine.FindComponent<OptionsManager>(true);
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->languageLabel.Get(), nullptr);
    engine::Text* title = f.Find("GameManager/Menus/Options/Title")->GetComponent<engine::Text>();
    ASSERT_NE(title, nullptr);
    const struct {
      const char* stored;  // the setting after the press
      const char* label;
      const char* title;  // the options' title as shown
    } steps[] = {{"en", "English", "Options"},
                 {"de", "Deutsch", "Optionen"},
                 {"es", "Español", "Opciones"},
                 {"", "System", "Options"}};  // the test's system language is English
    for (const auto& s : steps) {
      options->NextLanguage();
      EXPECT_EQ(Settings::instance->language(), s.stored);
      EXPECT_EQ(engine::Language::chosen(), s.stored);
      EXPECT_EQ(options->languageLabel->text, s.label);
      EXPECT_STREQ(engine::Tr(title->text.c_str()), s.title);
      LoadResult<std::string> kept = SaveStore::Default().Load<std::string>("language");
      ASSERT_TRUE(kept) << s.stored;
      EXPECT_EQ(*kept, s.stored);
    }
    options->NextLanguage();
    options->NextLanguage();  // German
  }
  {
    engine::Language::Use("");
    gbtest::CoreFixture f(gbtest::ShippedContent());
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("MainMenu"));
    f.Step(10);
    EXPECT_EQ(Settings::instance->language(), "de");
    EXPECT_EQ(engine::Language::chosen(), "de");
    // The button names it once the options screen comes on.
    GameManager::instance->menuController->_animator->SetTrigger("Options");
    f.Step(10);
    EXPECT_EQ(f.engine.FindComponent<OptionsManager>(true)->languageLabel->text, "Deutsch");
  }
  // A code the game does not have (a hand-edited store) is not used.
  ASSERT_TRUE(SaveStore::Default().Save(std::string("xx"), "language"));
  {
    gbtest::CoreFixture f(gbtest::ShippedContent());
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("MainMenu"));
    f.Step(2);
    EXPECT_EQ(Settings::instance->language(), "");
    EXPECT_EQ(engine::Language::chosen(), "");
  }
  engine::Language::Use("");
  GameSaveManager::SetTarget(GameSaveManager::BuildTarget());
}

}  // namespace
}  // namespace game
