// The ending: its statistics from the save, the credits rolling, the way back to the red
// hub; and the red hub's sign once the game is finished.
#include "game/ui/ending_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/log.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/canvas.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/level_stats.h"
#include "game/ui/gui_controller.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

// The times add to 61.4 + 3600 = 3661.4 s, shown as 1:01:01 with the fraction dropped. The gems
// are the two of G-1 and the one of R-4. The B-1 entry must add nothing to either sum, and the
// falls and the gem total are passed in, not read from the save.
TEST(EndingTest, StatsAddUpTheLevelsTimesAndGems) {
  GameSave save;
  auto a = std::make_shared<LevelStats>("G-1");
  a->bestTime = 61.4f;
  a->levelCollectables.Add("g1-a", "g1-a");
  a->levelCollectables.Add("g1-b", "g1-b");
  auto b = std::make_shared<LevelStats>("R-4");
  b->bestTime = 3600;
  b->levelCollectables.Add("r4-a", "r4-a");
  save.levelStats.Add("G-1", a);
  save.levelStats.Add("R-4", b);
  save.levelStats.Add("B-1", std::make_shared<LevelStats>("B-1"));  // started, never finished
  EXPECT_EQ(EndingController::StatsText(save, 7, 150),
            "Time in the levels   1:01:01\nFalls on the way   7\nGems   3 / 150");
  // An empty save still gives all three lines, with zeros in the same format.
  EXPECT_EQ(EndingController::StatsText(GameSave{}, 0, 150),
            "Time in the levels   0:00:00\nFalls on the way   0\nGems   0 / 150");
}

// The log capture is made before the scene loads, so its counts cover the whole run, including the
// direct load of the ending.
TEST(EndingTest, TheEndingRollsTheCreditsHidesTheHudAndGoesBackToTheRedHub) {
  gbtest::TempDataFolder data;
  engine::LogCapture log;
  gbtest::CoreFixture f(gbtest::ShippedContent());
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("Ending"));
  f.Step(2);
  auto* ending = f.engine.FindComponent<EndingController>();
  ASSERT_NE(ending, nullptr);
  GUIController* hud = GUIController::instance.Get();
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(hud->GetComponent<engine::Canvas>()->enabled()) << "the HUD steps aside";
  EXPECT_NE(ending->statsText->text.find("/ 150"), std::string::npos) << ending->statsText->text;
  const float start = ending->credits->anchoredPosition.y;
  f.Step(120);
  // The fixture steps 60 frames a second, so 120 steps are 2 s of rolling; the tolerance is a
  // tenth of a second's travel.
  EXPECT_NEAR(ending->credits->anchoredPosition.y - start, ending->creditsSpeed * 2,
              ending->creditsSpeed * 0.1f);
  EXPECT_EQ(log.CountPrefix("Loading level: "), 0);
  // The 122 frames already run are not subtracted, so the wait overshoots the end on purpose; the
  // count below still has to be exactly one.
  f.Step(static_cast<int>(ending->duration * 60) + 70);  // and the load behind its fade
  EXPECT_EQ(log.Count("Loading level: RedOverWorld"), 1);
  // The pointer was taken in the ending scene, so this also needs the same HUD object to live
  // through the load.
  EXPECT_TRUE(hud->GetComponent<engine::Canvas>()->enabled()) << "back with the hub";
}

TEST(EndingTest, TheRedHubsSignSaysTheGameIsFinishedOnceR4IsDone) {
  gbtest::TempDataFolder data;
  gbtest::CoreFixture f(gbtest::ShippedContent());
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("RedOverWorld"));
  f.Step(2);
  // The sign is looked up on every call because reloading the hub replaces the object; a pointer
  // kept from the first load would dangle.
  auto sign = [&] { return f.Find("Worlds/Closing Line")->GetComponent<engine::TextRenderer>()->text; };
  const std::string before = sign();
  EXPECT_EQ(before.find("finished"), std::string::npos) << before;
  GameSave* save = GameManager::instance->gameSaveManager->gameSave.get();
  ASSERT_NE(save, nullptr);
  // The hub's entrances made R-4's entry; a finished R-4 has a time.
  std::shared_ptr<LevelStats>* r4 = save->levelStats.Find("R-4");
  // Find returns a pointer to the stored shared_ptr, so both the entry and the statistics it holds
  // are checked before the write.
  ASSERT_TRUE(r4 && *r4);
  (*r4)->bestTime = 80;
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("RedOverWorld"));
  f.Step(2);
  EXPECT_NE(sign().find("finished"), std::string::npos) << sign();
}

}  // namespace
}  // namespace game
