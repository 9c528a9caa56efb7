// A scene's level settings: arriving in a hub records it as the last overworld and saves;
// a level only switches the statistics back to the level's own count.
#include "game/level/level_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_file.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/stats.h"
#include "support/core_fixture.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

class LevelSettingsTest : public ::testing::Test {
 protected:
  LevelSettingsTest() { GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms); }

  // The first scene with the game manager, its save manager and statistics; then `name`
  // with one LevelSettings object.
  void Arrive(const std::string& name, bool isOverworld) {
    if (!GameManager::instance) {
      ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([{"name": "GameManager",
        "components": [{"type": "GameManager", "FadeImg": "GameManager/Fade"}, {"type": "GameSaveManager"},
                       {"type": "Stats"}],
        "children": [{"name": "Fade", "components": [{"type": "ScreenRectRenderer"}]}]}])"),
                              "Menu"));
      f.Step();
    }
    ASSERT_TRUE(engine::RegisterSceneSource(
        f.engine, name,
        gbtest::SceneFixture::Scene(
            std::string(R"([{"name": "Settings", "components": [{"type": "LevelSettings", "isOverworld": )") +
            (isOverworld ? "true" : "false") + "}]}]")));
    ASSERT_TRUE(f.engine.scenes().LoadScene(name));
    f.Step(2);
    ASSERT_EQ(f.engine.scenes().activeScene().name, name);
  }
  GameSaveManager* save() { return GameManager::instance->gameSaveManager.Get(); }
  Stats* stats() { return GameManager::instance->stats.Get(); }

  gbtest::TempDataFolder folder;
  gbtest::CoreFixture f;
};

TEST_F(LevelSettingsTest, ArrivingInAHubRecordsItAsTheLastOverworldShowsTheGlobalScoreAndSaves) {
  Arrive("BlueOverWorld", true);
  ASSERT_NE(save(), nullptr);
  ASSERT_NE(stats(), nullptr);
  EXPECT_EQ(save()->gameSave->lastOverWorld, "BlueOverWorld");
  EXPECT_TRUE(stats()->showGlobalScore);

  // What was stored is what a new run would read.
  save()->gameSave->lastOverWorld = "somewhere else";
  save()->LoadAllOtherPlatforms();
  EXPECT_EQ(save()->gameSave->lastOverWorld, "BlueOverWorld");
}

TEST_F(LevelSettingsTest, ALevelSwitchesTheGlobalScoreOffAndNeitherRecordsNorSaves) {
  Arrive("BlueOverWorld", true);
  auto files = folder.Files();
  Arrive("B-1", false);
  EXPECT_FALSE(stats()->showGlobalScore);
  EXPECT_EQ(save()->gameSave->lastOverWorld, "BlueOverWorld");
  EXPECT_EQ(folder.Files(), files);
  save()->LoadAllOtherPlatforms();
  EXPECT_EQ(save()->gameSave->lastOverWorld, "BlueOverWorld");
}

TEST_F(LevelSettingsTest, WithoutAGameManagerAHubDoesNothing) {
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(
      R"([{"name": "Settings", "components": [{"type": "LevelSettings", "isOverworld": true}]}])")));
  f.Step(2);
  EXPECT_TRUE(folder.Files().empty());
}

// A medal is earned at or under its time; a level without all three times gives none.
TEST(TargetTimesTest, MedalsAtTheirBoundaries) {
  const TargetTimes t{10, 14, 20};
  const struct {
    float time;
    Medal medal;
  } cases[] = {{9.99f, Medal::Gold},    {10, Medal::Gold},   {10.01f, Medal::Silver}, {14, Medal::Silver},
               {14.01f, Medal::Bronze}, {20, Medal::Bronze}, {20.01f, Medal::None},   {0, Medal::None}};
  for (const auto& c : cases) EXPECT_EQ(t.MedalFor(c.time), c.medal) << c.time;
  EXPECT_EQ((TargetTimes{10, 14, 0}).MedalFor(5), Medal::None) << "no bronze time: no medals";
  EXPECT_STREQ(MedalName(Medal::Silver), "Silver");
}

}  // namespace
}  // namespace game
