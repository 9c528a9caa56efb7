// A level run finished with the game slowed down (the speed assist) shows its time, marked
// as assisted and held against no best, but is never kept as the best, earns no medal and
// leaves a kept best alone; the same run at full speed is kept.
#include <gtest/gtest.h>

#include <optional>

#include "game/core/game_manager.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/run_records.h"
#include "game/progress/settings.h"
#include "game/progress/time_trials.h"
#include "game/ui/level_moments.h"
#include "game/ui/menu_controller.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

class TimeTrialsAssistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("MainMenu"));
    f.Step(30);
  }
  void TearDown() override { GameSaveManager::SetTarget(GameSaveManager::BuildTarget()); }

  // G-1 started as its entrance would, played for `frames` frames, then ended there.
  const RunRecord& FinishG1(int frames) {
    GameManager::instance->menuController->PlayLevel({"G-1", "GreenOverWorld", "G-1", "", 13});
    TimeTrials* trials = TimeTrials::instance.Get();
    for (int i = 0; i < 120 && !trials->recording(); ++i) f.Step();
    EXPECT_TRUE(trials->recording());
    f.Step(frames);
    GameManager::instance->OnEndLevel("end");
    EXPECT_TRUE(trials->lastRun());
    return *trials->lastRun();
  }

  gbtest::TempDataFolder folder;
  gbtest::CoreFixture f{gbtest::ShippedContent()};
};

TEST_F(TimeTrialsAssistTest, AnAssistedRunIsNeverTheBest) {
  Settings::instance->set_gameSpeed(0.8f);
  ASSERT_TRUE(Settings::IsAssisted());
  const RunRecord slowed = FinishG1(60);
  EXPECT_GT(slowed.time, 0);
  EXPECT_EQ(slowed.medal, "");
  EXPECT_FALSE(TimeTrials::instance->lastRunWasBest());
  EXPECT_FALSE(TimeTrials::instance->Best("G-1"));
  // The card says so, and holds the time against no best.
  LevelMoments* card = f.engine.FindComponent<LevelMoments>(true);
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->completeTime->text.find("(assisted)"), std::string::npos) << card->completeTime->text;

  // At full speed the same level's run is kept; a later assisted one, faster or not, does
  // not replace it.
  GameManager::instance->menuController->MainMenu();
  f.Step(60);
  Settings::instance->set_gameSpeed(1.0f);
  const RunRecord full = FinishG1(90);
  EXPECT_TRUE(TimeTrials::instance->lastRunWasBest());
  std::optional<BestRun> best = TimeTrials::instance->Best("G-1");
  ASSERT_TRUE(best);
  EXPECT_EQ(best->record.time, full.time);

  GameManager::instance->menuController->MainMenu();
  f.Step(60);
  Settings::instance->set_gameSpeed(0.6f);
  FinishG1(30);
  EXPECT_FALSE(TimeTrials::instance->lastRunWasBest());
  EXPECT_EQ(card->completeBest->text.find("\u2212"), std::string::npos) << card->completeBest->text;
  EXPECT_EQ(TimeTrials::instance->Best("G-1")->record.time, full.time);
}

}  // namespace
}  // namespace game
