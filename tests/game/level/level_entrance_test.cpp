// Overworld entrances in a hub: their texts, the lock state decided from the global
// count and the saved record, the unlock animation on the first visit and the open
// entrance on the next one, and the level's statistics started by the trip.
#include "game/level/level_entrance_controller.h"

#include <gtest/gtest.h>

#include "support/stats_fixture.h"

namespace game {
namespace {

class LevelEntranceTest : public gbtest::StatsFixture {
 protected:
  // An entrance with its portal and its shown and hidden parts. The explosion starts
  // hidden, the others start in the opposite of what a locked entrance shows, so that
  // every set-up step is seen.
  static std::string Entrance(const std::string& id, int requirement, bool alwaysUnlocked = false) {
    return R"({"name": "Entrance", "components": [{"type": "LevelEntranceController", "id": ")" + id +
           R"(", "collectableRequirement": )" + std::to_string(requirement) +
           R"(, "maxCollectables": 13, "levelGate": "Entrance/Gate", "levelExplosion": "Entrance/Boom",
              "levelInfo": "Entrance/Info", "levelRequirements": "Entrance/Needs",
              "requirement": "Entrance/Needs/Text", "collectables": "Entrance/Info/Count",
              "bestTime": "Entrance/Info/Time", "endController": "Entrance/Portal", "alwaysUnlocked": )" +
           (alwaysUnlocked ? "true" : "false") + R"(}],
              "children": [
                {"name": "Gate", "active": false}, {"name": "Boom", "active": false},
                {"name": "Info", "children": [{"name": "Count", "components": [{"type": "TextRenderer"}]},
                                              {"name": "Time", "components": [{"type": "TextRenderer"}]}]},
                {"name": "Needs", "active": false,
                 "children": [{"name": "Text", "components": [{"type": "TextRenderer"}]}]},
                {"name": "Portal", "tag": "Portal", "components": [
                  {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 1]},
                  {"type": "UniqueId", "uniqueId": "hub-portal-1"},
                  {"type": "EndController", "portalType": "levelBegin"}]}]})";
  }
  LevelEntranceController* entrance() const {
    return Find("Entrance")->GetComponent<LevelEntranceController>();
  }
  bool Shown(const std::string& part) const { return Find("Entrance/" + part)->activeSelf(); }
  std::string Text(const std::string& path) const {
    return Find("Entrance/" + path)->GetComponent<engine::TextRenderer>()->text;
  }
  // The hub is entered again: a scene of its own, after the manager's first one.
  void VisitHub(const std::string& entrance) {
    ASSERT_TRUE(f->LoadScene(gbtest::SceneFixture::Scene("[" + Hud() + "," + entrance + "]"), "Hub"));
    f->Step();
  }
  void ExpectLocked() {
    EXPECT_TRUE(Shown("Gate"));
    EXPECT_FALSE(Shown("Info"));
    EXPECT_TRUE(Shown("Needs"));
  }
  void ExpectOpen() {
    EXPECT_FALSE(Shown("Gate"));
    EXPECT_TRUE(Shown("Info"));
    EXPECT_FALSE(Shown("Needs"));
  }
};

TEST_F(LevelEntranceTest, ShowsTheRequirementTheFoundCountAndTheBestTime) {
  Load();
  PutLevel("G-1", 83.4f, {"a", "b", "c"}, true);
  PutLevel("G-2", 3725.5f, {}, true);
  VisitHub(Entrance("G-1", 2));
  EXPECT_EQ(Text("Needs/Text"), "2");
  EXPECT_EQ(Text("Info/Count"), "3/13");
  EXPECT_EQ(Text("Info/Time"), "01:23:40");
  VisitHub(Entrance("G-2", 0));
  EXPECT_EQ(Text("Info/Time"), "02:05:50");
  EXPECT_EQ(Text("Info/Count"), "0/13");
  VisitHub(Entrance("G-9", 0));  // never played: its entry is made, no time yet
  EXPECT_EQ(Text("Info/Time"), "none");
  EXPECT_EQ(Text("Info/Count"), "0/13");
  EXPECT_TRUE(save().levelStats.ContainsKey("G-9"));
}

TEST_F(LevelEntranceTest, AMetRequirementUnlocksWithTheAnimationOnceAndOpensAtOnceAfterASave) {
  Load();
  VisitHub(Entrance("G-1", 0));  // a fresh save: 0 of 0 meets the requirement
  ExpectLocked();
  EXPECT_FALSE(Shown("Boom"));
  EXPECT_TRUE(stats()->GetLevelStats("G-1")->isUnlocked);

  f->Step(59);  // just before 1 s
  EXPECT_FALSE(Shown("Boom"));
  f->Step(1);
  EXPECT_TRUE(Shown("Boom"));
  ExpectLocked();
  f->Step(14);
  ExpectLocked();
  f->Step(1);  // 1.25 s
  ExpectOpen();
  EXPECT_TRUE(Shown("Boom"));
  f->Step(119);
  EXPECT_TRUE(Shown("Boom"));
  f->Step(1);  // 3.25 s
  EXPECT_FALSE(Shown("Boom"));
  ExpectOpen();

  ASSERT_TRUE(gm()->gameSaveManager->Save().ok);
  NewRun();
  Load();
  VisitHub(Entrance("G-1", 0));
  ExpectOpen();
  f->Step(240);
  EXPECT_FALSE(Shown("Boom"));
}

TEST_F(LevelEntranceTest, AlwaysUnlockedOpensWithoutTheAnimationOnlyOnceTheRequirementIsMet) {
  Load();
  PutLevel("G-1", 20, {"a", "b"});
  VisitHub(Entrance("G-2", 3, /*alwaysUnlocked=*/true));  // 2 of 3
  ExpectLocked();
  f->Step(240);
  ExpectLocked();
  EXPECT_FALSE(Shown("Boom"));
  EXPECT_FALSE(stats()->GetLevelStats("G-2")->isUnlocked);

  VisitHub(Entrance("G-2", 2, /*alwaysUnlocked=*/true));  // 2 of 2
  ExpectOpen();
  f->Step(240);
  EXPECT_FALSE(Shown("Boom"));
  EXPECT_FALSE(stats()->GetLevelStats("G-2")->isUnlocked);  // open, but nothing recorded
}

TEST_F(LevelEntranceTest, AnUnmetRequirementStaysLockedEvenIfTheRecordIsUnlocked) {
  Load();
  PutLevel("G-2", 0, {}, /*unlocked=*/true);
  VisitHub(Entrance("G-2", 5));
  ExpectLocked();
  f->Step(240);
  ExpectLocked();
}

// A gate between hubs never shuts a world already opened, but opens a new one only at its
// requirement.
TEST_F(LevelEntranceTest, AGateThatKeepsOpenStaysOpenOnceUnlockedWhateverTheCount) {
  auto gate = [](int requirement) {
    std::string e = Entrance("Gate 2", requirement);
    e.replace(e.find("\"alwaysUnlocked\": false"), 23,
              "\"alwaysUnlocked\": false, \"keepsOpenOnceUnlocked\": true");
    return e;
  };
  Load();
  PutLevel("G-1", 20, {"a", "b"});
  VisitHub(gate(5));  // 2 of 5, never opened
  ExpectLocked();
  EXPECT_FALSE(stats()->GetLevelStats("Gate 2")->isUnlocked);

  stats()->GetLevelStats("Gate 2")->isUnlocked = true;  // opened in an earlier visit
  VisitHub(gate(5));
  ExpectOpen();
  f->Step(240);
  ExpectOpen();
  EXPECT_FALSE(Shown("Boom"));
}

TEST_F(LevelEntranceTest, TheTripIntoItsPortalStartsTheLevelsStatistics) {
  Load();
  PutLevel("G-1", 50, {"a"});
  VisitHub(Entrance("G-1", 0));
  stats()->time = 12;
  Find("Entrance/Portal")->GetComponent<EndController>()->LoadPortalLevel();
  EXPECT_EQ(stats()->currentLevelMaxCollectables, 13);
  ASSERT_NE(stats()->currentLevelStats, nullptr);
  EXPECT_EQ(stats()->currentLevelStats->id, "G-1");
  EXPECT_EQ(Ids(*stats()->currentLevelStats), (std::vector<std::string>{"a"}));
  EXPECT_NE(stats()->currentLevelStats, stats()->GetLevelStats("G-1"));
  EXPECT_EQ(stats()->time, 0);
}

}  // namespace
}  // namespace game
