// The level select from the main menu: which levels a save opens and what their cards
// say; Play and Race ghost start a level as its entrance would (the ghost only when
// raced, where the best run went); Watch asks for the best run and comes back here.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/level_stats.h"
#include "game/progress/run_records.h"
#include "game/progress/stats.h"
#include "game/progress/time_trials.h"
#include "game/ui/level_select.h"
#include "game/ui/menu_controller.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

class LevelSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("MainMenu"));
    f.Step(30);
  }
  void TearDown() override { GameSaveManager::SetTarget(GameSaveManager::BuildTarget()); }

  GameSave& Save() { return *GameManager::instance->gameSaveManager->gameSave; }
  // A level record with `gems` collectables found (ids "ID-gem-N").
  void Found(const std::string& id, int gems, bool unlocked = false) {
    auto stats = std::make_shared<LevelStats>(id);
    for (int i = 0; i < gems; ++i) stats->levelCollectables.Add(id + "-gem-" + std::to_string(i), "");
    stats->isUnlocked = unlocked;
    Save().levelStats.Remove(id);
    Save().levelStats.Add(id, stats);
  }
  LevelSelect* OpenLevels() {
    engine::GameObject* page = f.Find("GameManager/Menus/Levels");
    EXPECT_NE(page, nullptr);
    if (!page) return nullptr;
    GameManager::instance->menuController->_animator->SetTrigger("Levels");
    f.Step(3);
    EXPECT_TRUE(page->activeInHierarchy());
    return page->GetComponent<LevelSelect>();
  }
  const LevelSelect::Card* CardOf(LevelSelect& select, const std::string& id) {
    for (const LevelSelect::Card& c : select.cards())
      if (c.level.id == id) return &c;
    ADD_FAILURE() << "no card for " << id;
    return nullptr;
  }
  int IndexOf(LevelSelect& select, const std::string& id) {
    for (size_t i = 0; i < select.cards().size(); ++i)
      if (select.cards()[i].level.id == id) return static_cast<int>(i);
    return -1;
  }
  // A best run of G-1 as if recorded on today's content: the ball shown at `x` = frame / 100.
  RunRecord StoreBest(float time) {
    RunRecord r;
    r.gameVersion = f.engine.config().appVersion;
    r.level = "G-1";
    r.scenes = {"G-1", "G-1-2"};
    r.startScene = "GreenOverWorld";
    r.contentHash = TimeTrials::instance->ContentHashOf(r.scenes);
    r.time = time;
    r.frames = 600;
    r.medal = "Silver";
    r.gemsInLevel = 13;
    for (int i = 0; i < 600; ++i) r.ghost.push_back(GhostSample{i / 100.0f, -5.5f, 0, i >= 12});
    EXPECT_TRUE(RunRecords::Store(r, false));
    return r;
  }

  gbtest::TempDataFolder folder;
  gbtest::CoreFixture f{gbtest::ShippedContent()};
};

TEST_F(LevelSelectTest, ASaveOpensTheLevelsItsHubsWouldOpen) {
  struct Case {
    const char* what;
    std::map<std::string, int> found;
    std::vector<std::string> unlocked;  // records marked unlocked
    std::vector<std::string> open, locked;
    std::map<std::string, int> needed;  // gems that open a locked one
  };
  const Case cases[] = {
      {"a fresh save",
       {},
       {},
       {"G-1", "G-3"},
       {"G-2", "G-4", "B-1", "P-1", "R-4"},
       {{"B-1", 10}, {"G-4", 3}, {"R-4", 62}}},
      {"G-1 found whole",
       {{"G-1", 13}},
       {},
       {"G-1", "G-2", "G-4", "B-1", "B-2", "B-3"},
       {"B-4", "P-1"},
       {{"B-4", 16}, {"P-1", 24}}},
      // A gate kept open once unlocked opens its world below its count; its levels' own
      // requirements still count.
      {"world 2 gate unlocked, 5 gems",
       {{"G-1", 5}},
       {"World 2 Gate"},
       {"B-1", "G-4"},
       {"B-2", "G-2"},
       {{"B-2", 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Save().levelStats.Clear();
    for (const auto& [id, n] : c.found) Found(id, n);
    for (const std::string& id : c.unlocked) Found(id, 0, true);
    LevelSelect* select = OpenLevels();
    ASSERT_NE(select, nullptr);
    ASSERT_GE(select->cards().size(), 20u);
    for (const std::string& id : c.open)
      if (const LevelSelect::Card* card = CardOf(*select, id)) {
        EXPECT_TRUE(card->open) << id;
        ASSERT_TRUE(card->button) << id;
        EXPECT_TRUE(card->button->interactable) << id;
      }
    for (const std::string& id : c.locked)
      if (const LevelSelect::Card* card = CardOf(*select, id)) {
        EXPECT_FALSE(card->open) << id;
        EXPECT_FALSE(card->button->interactable) << id;
        EXPECT_NE(card->info.find("Locked"), std::string::npos) << card->info;
      }
    for (const auto& [id, n] : c.needed)
      if (const LevelSelect::Card* card = CardOf(*select, id)) {
        EXPECT_EQ(card->needed, n) << id;
        EXPECT_NE(card->info.find(std::to_string(n) + " gems"), std::string::npos) << card->info;
      }
    // Choosing a locked card does nothing.
    select->Choose(IndexOf(*select, c.locked.front()));
    EXPECT_EQ(select->chosen(), -1);
    GameManager::instance->menuController->_animator->SetTrigger("Back");
    f.Step(3);
  }
}

TEST_F(LevelSelectTest, CardsShowGemsAndTheBestKeptRunWithItsMedal) {
  Found("G-1", 7);
  StoreBest(16.9f);
  LevelSelect* select = OpenLevels();
  ASSERT_NE(select, nullptr);
  const LevelSelect::Card* g1 = CardOf(*select, "G-1");
  ASSERT_NE(g1, nullptr);
  EXPECT_EQ(g1->title, "G-1  First Roll");
  EXPECT_EQ(g1->found, 7);
  EXPECT_TRUE(g1->canRace);
  EXPECT_EQ(g1->info, "7/13 gems \u00b7 00:16:90 Silver");
  const LevelSelect::Card* g3 = CardOf(*select, "G-3");
  EXPECT_FALSE(g3->canRace || g3->canWatch);
  // The panel offers racing and watching only with a best run that fits the level.
  select->Choose(IndexOf(*select, "G-3"));
  EXPECT_FALSE(select->raceButton->interactable);
  EXPECT_FALSE(select->watchButton->interactable);
  select->Back();
  EXPECT_EQ(select->chosen(), -1);
  select->Choose(IndexOf(*select, "G-1"));
  EXPECT_TRUE(select->raceButton->interactable);
  EXPECT_TRUE(select->watchButton->interactable);
  EXPECT_NE(select->detailText->text.find("Targets: Gold"), std::string::npos) << select->detailText->text;
  // Edit asks the window loop for the level's first scene in the editor.
  select->EditLevel();
  EXPECT_EQ(GameManager::instance->menuController->editorRequest, "G-1");
  GameManager::instance->menuController->editorRequest.clear();
}

// Play and Race ghost start G-1 from the menu as its entrance would; only the raced run has
// a ghost, and it stands where the best run's ball stood at the same frame.
TEST_F(LevelSelectTest, PlayAndRaceStartTheLevelAsItsEntranceWould) {
  const RunRecord best = StoreBest(16.9f);
  for (bool race : {false, true}) {
    SCOPED_TRACE(race ? "race ghost" : "play");
    LevelSelect* select = OpenLevels();
    ASSERT_NE(select, nullptr);
    select->Choose(IndexOf(*select, "G-1"));
    race ? select->RaceGhost() : select->Play();
    TimeTrials* trials = TimeTrials::instance.Get();
    int waited = 0;
    while (!trials->recording() && waited++ < 120) f.Step();
    ASSERT_TRUE(trials->recording());
    EXPECT_EQ(f.engine.scenes().activeScene().name, "G-1");
    EXPECT_EQ(*Save().lastOverWorld, "GreenOverWorld");
    Stats* stats = GameManager::instance->stats.Get();
    ASSERT_TRUE(stats->currentLevelStats);
    EXPECT_EQ(stats->currentLevelStats->id, "G-1");
    EXPECT_EQ(stats->currentLevelMaxCollectables, 13);
    for (int frame = 1; frame <= 40; ++frame) {
      f.Step();
      engine::GameObject* ghost = trials->ghost();
      if (!race) {
        EXPECT_EQ(ghost, nullptr);
        continue;
      }
      ASSERT_NE(ghost, nullptr);
      // The level loads at the end of a frame; the run's first frame is the next one, and
      // the ghost shows the best run's sample of the same frame.
      const GhostSample& s = best.ghost[frame - 1];
      EXPECT_EQ(ghost->activeSelf(), s.shown) << frame;
      if (s.shown) {
        EXPECT_EQ(ghost->transform().position().x, s.x) << frame;
        EXPECT_EQ(ghost->transform().position().y, s.y) << frame;
      }
    }
    GameManager::instance->menuController->MainMenu();
    f.Step(60);
  }
}

TEST_F(LevelSelectTest, WatchAsksForTheBestRunAndComesBackHere) {
  StoreBest(16.9f);
  LevelSelect* select = OpenLevels();
  ASSERT_NE(select, nullptr);
  select->Choose(IndexOf(*select, "G-1"));
  TimeTrials* trials = TimeTrials::instance.Get();
  select->WatchBest();
  std::optional<RunRecord> asked = trials->TakeWatchRequest();
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->level, "G-1");
  EXPECT_FALSE(trials->watchRequested());
  // Watched as the window would: played back from the menu, then given up halfway.
  ASSERT_TRUE(trials->PlayReplay(*asked));
  f.Step(90);
  EXPECT_EQ(f.engine.scenes().activeScene().name, "G-1");
  EXPECT_TRUE(GameManager::instance->gameSaveManager->readOnly);
  trials->EndWatch();
  f.Step(90);
  EXPECT_EQ(f.engine.scenes().activeScene().name, "MainMenu");
  EXPECT_FALSE(GameManager::instance->gameSaveManager->readOnly);
  EXPECT_TRUE(f.Find("GameManager/Menus/Levels")->activeInHierarchy());
  EXPECT_FALSE(trials->replaying());
  // To the watched level's panel.
  EXPECT_EQ(select->chosen(), IndexOf(*select, "G-1"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A level left for the main menu is over: the practice room opened next shows no level
// clock and no level's gems, and its pause menu's Exit level leads back to the main menu.
TEST_F(LevelSelectTest, ALevelLeftForTheMenusIsNotCarriedIntoPractice) {
  MenuController* menus = GameManager::instance->menuController.Get();
  menus->PlayLevel({"G-1", "GreenOverWorld", "G-1", "", 13});
  f.Step(90);
  ASSERT_EQ(f.engine.scenes().activeScene().name, "G-1");
  Stats* stats = GameManager::instance->stats.Get();
  ASSERT_FALSE(stats->showGlobalScore);
  menus->MainMenu();
  f.Step(60);
  menus->StartPractice();
  f.Step(90);
  ASSERT_EQ(f.engine.scenes().activeScene().name, "Practice");
  EXPECT_TRUE(stats->showGlobalScore);
  EXPECT_EQ(stats->currentLevelStats, nullptr);
  const float clock = stats->time;
  f.Step(30);
  EXPECT_EQ(stats->time, clock);
  menus->ExitLevel();
  f.Step(90);
  EXPECT_EQ(f.engine.scenes().activeScene().name, "MainMenu");
}

}  // namespace
}  // namespace game
