// The level statistics through the game manager's events and real collectables: what
// counts for a segment and for the level, what reaches the save record at a level end
// and what does not when a level is left, the clock text, and the hub's global score.
#include "game/progress/stats.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/scene_file.h"
#include "game/level/collectable_controller.h"
#include "game/progress/time_text.h"
#include "support/stats_fixture.h"

namespace game {
namespace {

using IdList = std::vector<std::string>;

class StatsTest : public gbtest::StatsFixture {
 protected:
  // A level with two collectables, started as an entrance starts it.
  void StartLevelWithTwo() {
    Load(Collectable("A", "L-a", 0) + "," + Collectable("B", "L-b", 5));
    stats()->currentLevelMaxCollectables = 13;
    stats()->OnLevelStart("L");
    gm()->OnResetSegment();  // the start point places the ball
    f->Step();
  }
  bool Available(const std::string& name) {
    return Find(name + "/Look")->activeSelf() && Find(name)->GetComponent<engine::Collider2D>()->enabled();
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& o : f->engine.objects())
      if (!o->destroyed() && o->name() == name) ++n;
    return n;
  }
};

TEST_F(StatsTest, ADeathThrowsAwayTheSegmentsPickupsAndPutsTheirItemsBack) {
  StartLevelWithTwo();
  EXPECT_EQ(CountText(), "0/13");

  Touch("A");
  EXPECT_FALSE(Available("A"));
  EXPECT_TRUE(Find("A")->GetComponent<engine::AudioSource>()->isPlaying());
  ASSERT_EQ(Count("Spark"), 1);  // the collect effect, at the item
  EXPECT_EQ(f->engine.Find("Spark")->transform().position().xy(), (engine::Vec2{0, 0}));
  Touch("B");
  EXPECT_EQ(CountText(), "2/13");
  Touch("A");  // an item already taken is not taken twice
  EXPECT_EQ(CountText(), "2/13");
  EXPECT_EQ(Count("Spark"), 2);

  gm()->OnResetSegment();
  EXPECT_EQ(CountText(), "0/13");
  EXPECT_TRUE(Available("A"));
  EXPECT_TRUE(Available("B"));

  Touch("B");
  EXPECT_EQ(CountText(), "1/13");
  gm()->OnEndSegment("");
  EXPECT_EQ(Ids(*stats()->currentLevelStats), (IdList{"L-b"}));
  EXPECT_EQ(CountText(), "1/13");
  // The save record has not changed yet: the working copy is a copy.
  EXPECT_TRUE(stats()->GetLevelStats("L")->levelCollectables.Empty());
}

TEST_F(StatsTest, APickupKeptAtASegmentEndSurvivesALaterDeath) {
  StartLevelWithTwo();
  Touch("A");
  gm()->OnEndSegment("");
  gm()->OnResetSegment();
  EXPECT_EQ(Ids(*stats()->currentLevelStats), (IdList{"L-a"}));
  EXPECT_EQ(CountText(), "1/13");
}

TEST_F(StatsTest, ALevelEndStoresThisRunsTimeAndPickupsAndSaves) {
  Load();
  PutLevel("L", 40, {"L-old"});
  stats()->OnLevelStart("L");
  stats()->OnCollectableCollected("L-a");
  gm()->OnEndSegment("");
  stats()->OnCollectableCollected("L-b");  // last segment: folded in by the level end
  stats()->time = 70;                      // a slower run than the stored one
  gm()->OnEndLevel("");

  EXPECT_EQ(stats()->GetLevelStats("L"), stats()->currentLevelStats);
  EXPECT_TRUE(stats()->_segmentCollectables.Empty());
  EXPECT_EQ(stats()->globalScore, 3);

  NewRun();  // what was stored
  Load();
  std::shared_ptr<LevelStats> stored = stats()->GetLevelStats("L");
  EXPECT_FLOAT_EQ(stored->bestTime, 70);
  EXPECT_EQ(Ids(*stored), (IdList{"L-old", "L-a", "L-b"}));
}

TEST_F(StatsTest, LeavingALevelBeforeItsEndKeepsNothingOfTheRun) {
  ASSERT_TRUE(engine::RegisterSceneSource(f->engine, "Hub", gbtest::SceneFixture::Scene("[" + Hud() + "]")));
  Load();
  PutLevel("L", 40, {"L-old"});
  gm()->gameSaveManager->Save();
  stats()->OnLevelStart("L");
  stats()->OnCollectableCollected("L-a");
  gm()->OnEndSegment("");
  stats()->OnCollectableCollected("L-b");
  gm()->OnEndSegment("");
  gm()->LoadLevel("Hub");  // the pause menu's exit
  f->Step(90);
  ASSERT_EQ(f->engine.scenes().activeScene().name, "Hub");

  std::shared_ptr<LevelStats> saved = stats()->GetLevelStats("L");
  EXPECT_FLOAT_EQ(saved->bestTime, 40);
  EXPECT_EQ(Ids(*saved), (IdList{"L-old"}));
  NewRun();
  Load();
  EXPECT_EQ(Ids(*stats()->GetLevelStats("L")), (IdList{"L-old"}));
}

TEST_F(StatsTest, ALevelEndWithoutAWorkingCopyDoesNothing) {
  Load("", "Level", /*hud=*/false);  // a HUD refresh would make the placeholder copy
  gm()->OnEndLevel("");
  EXPECT_EQ(stats()->currentLevelStats, nullptr);
  EXPECT_TRUE(save().levelStats.Empty());
  EXPECT_TRUE(folder.Files().empty());
}

TEST_F(StatsTest, ALevelEnteredTheFirstTimeHasItsEntryAtOnce) {
  Load();
  stats()->OnLevelStart("G-2");
  const std::shared_ptr<LevelStats>* entry = save().levelStats.Find("G-2");
  ASSERT_TRUE(entry && *entry);
  EXPECT_EQ((*entry)->id, "G-2");
  EXPECT_EQ((*entry)->bestTime, 0);
  EXPECT_TRUE((*entry)->levelCollectables.Empty());
  EXPECT_NE(stats()->currentLevelStats, *entry);  // the working copy is its own object
  // The queries create entries too, and hand out the saved object itself.
  EXPECT_EQ(stats()->CollectablesInLevel("G-3"), 0);
  EXPECT_TRUE(save().levelStats.ContainsKey("G-3"));
  stats()->GetLevelStats("G-3")->isUnlocked = true;
  EXPECT_TRUE((*save().levelStats.Find("G-3"))->isUnlocked);
}

TEST_F(StatsTest, TheTimerRunsOnGameTimeAndRestartsAtLevelStart) {
  Load();
  stats()->OnLevelStart("L");
  f->Step(120);  // 2 s
  EXPECT_EQ(TimeText(), "00:02:00");
  f->engine.time().SetTimeScale(0);  // paused
  f->Step(60);
  EXPECT_EQ(TimeText(), "00:02:00");
  f->engine.time().SetTimeScale(1);
  stats()->OnLevelStart("L");
  f->Step(30);
  EXPECT_EQ(TimeText(), "00:00:50");
}

TEST_F(StatsTest, TheClockTextDropsHoursAndShowsHundredths) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case& c : {Case{3725.4f, "02:05:40"}, Case{3725.5f, "02:05:50"}, Case{83.4f, "01:23:40"},
                        Case{0, "00:00:00"}, Case{59.999f, "00:59:99"}, Case{59.9996f, "01:00:00"},
                        Case{0.0104f, "00:00:01"}, Case{7200.25f, "00:00:25"}})
    EXPECT_EQ(game::TimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(StatsTest, AHubShowsTheGlobalScoreAndTheTimerStandsStill) {
  Load();
  PutLevel("G-1", 50, {"a", "b", "c"});
  PutLevel("G-2", 0, {"d"});
  stats()->OnLevelStart("G-1");
  f->Step(30);
  stats()->showGlobalScore = true;  // as the hub's level settings do
  stats()->UpdateGlobalScore();
  f->Step();
  EXPECT_FALSE(TimeShown());
  EXPECT_EQ(CountText(), "4");
  float standing = stats()->time;
  f->Step(120);
  EXPECT_EQ(stats()->time, standing);

  stats()->showGlobalScore = false;  // back in a level
  stats()->currentLevelMaxCollectables = 13;
  f->Step();
  EXPECT_TRUE(TimeShown());
  EXPECT_EQ(CountText(), "3/13");
  EXPECT_GT(stats()->time, standing);
}

TEST_F(StatsTest, WithoutAHudTheTimerStillRuns) {
  Load("", "Level", /*hud=*/false);
  stats()->OnLevelStart("L");
  stats()->OnCollectableCollected("x");  // refreshes nothing, fails nothing
  f->Step(60);
  EXPECT_NEAR(stats()->time, 1.0f, 1e-4f);
}

TEST_F(StatsTest, AnItemFoundInAnEarlierRunShowsItsInactiveLookAndStaysOut) {
  // The level was finished before with "L-a" collected.
  Load();
  PutLevel("L", 30, {"L-a"});
  stats()->OnLevelStart("L");
  ASSERT_TRUE(f->LoadScene(gbtest::SceneFixture::Scene("[" + Hud() + "," + BallObject() + "," +
                                                       Collectable("A", "L-a", 0) + "," +
                                                       Collectable("B", "L-b", 5) + "]")));
  f->Step();

  auto* a = Find("A")->GetComponent<CollectableController>();
  EXPECT_TRUE(a->collectedPreviously);
  EXPECT_FALSE(Find("A/Look")->activeSelf());
  EXPECT_TRUE(Find("A/Found")->activeSelf());
  EXPECT_FALSE(Find("A")->GetComponent<engine::Collider2D>()->enabled());
  EXPECT_FALSE(Find("B")->GetComponent<CollectableController>()->collectedPreviously);
  EXPECT_TRUE(Find("B/Look")->activeSelf());

  Touch("A");
  gm()->OnResetSegment();
  EXPECT_FALSE(Find("A/Look")->activeSelf());
  EXPECT_FALSE(Find("A")->GetComponent<engine::Collider2D>()->enabled());
  EXPECT_TRUE(stats()->_segmentCollectables.Empty());
}

TEST_F(StatsTest, AnItemWithoutAnIdCannotBeCollected) {
  Load(R"({"name": "Nameless", "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 0.5},
                                               {"type": "CollectableController"}]})");
  stats()->OnLevelStart("L");
  Touch("Nameless");
  gm()->OnResetSegment();
  Touch("Nameless");
  EXPECT_TRUE(stats()->_segmentCollectables.Empty());
  EXPECT_FALSE(Find("Nameless")->GetComponent<engine::Collider2D>()->enabled());
}

}  // namespace
}  // namespace game
