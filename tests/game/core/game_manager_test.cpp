// The game manager through the frame loop: the single instance across scene loads, the
// load behind the fades (overlapping loads and a paused game included), the level-flow
// operations and their events, the save before the breadcrumb, and the gravity pitch.
#include "game/core/game_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_file.h"
#include "game/progress/game_save_manager.h"
#include "support/core_fixture.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

// A game manager object as a first scene carries it: the fade rectangle on a child, an
// audio source, and whatever else is given in `extra` (more component entries).
std::string ManagerObject(const std::string& extra = "") {
  return R"({"name": "GameManager", "components": [
              {"type": "GameManager", "FadeImg": "GameManager/Fade", "score": 3},
              {"type": "AudioSource"})" +
         extra + R"(],
            "children": [{"name": "Fade",
                          "components": [{"type": "ScreenRectRenderer", "sortingOrder": 100000}]}]})";
}

std::string SceneWith(const std::string& marker, const std::string& manager = ManagerObject()) {
  return gbtest::SceneFixture::Scene("[" + manager + R"(, {"name": ")" + marker + R"("}])");
}

class Listener : public engine::Component {
 public:
  std::vector<std::string>* calls = nullptr;
  std::vector<std::string> breadcrumbsSeen;
  void OnBallDeath() { calls->push_back("ballDeath"); }
  void OnSegmentEnd() { calls->push_back("segmentEnd"); }
  void OnLevelEnd() { calls->push_back("levelEnd"); }
  void OnLevelBegin() {
    calls->push_back("levelBegin");
    breadcrumbsSeen = GameManager::instance->portalBreadCrumbs;
  }
};

class GameManagerTest : public ::testing::Test {
 protected:
  // Loads "First" (with a game manager), adds "Second" (with its own copy of the game
  // manager object) to the build list, and runs one frame.
  void SetUpScenes(const std::string& manager = ManagerObject()) {
    ASSERT_TRUE(f.LoadScene(SceneWith("FirstMarker", manager), "First"));
    ASSERT_TRUE(engine::RegisterSceneSource(f.engine, "Second", SceneWith("SecondMarker", manager)));
    f.Step();
    gm = GameManager::instance.Get();
    ASSERT_NE(gm, nullptr);
    fade = gm->FadeImg.Get();
    ASSERT_NE(fade, nullptr);
  }
  Listener* AddListener() {
    auto* l = f.engine.CreateObject("Listener")->AddComponent<Listener>();
    l->calls = &calls;
    gm->OnBallDeathHandler.Add(l, &Listener::OnBallDeath);
    gm->OnSegmentEndHandler.Add(l, &Listener::OnSegmentEnd);
    gm->OnLevelEndHandler.Add(l, &Listener::OnLevelEnd);
    gm->OnLevelBeginHandler.Add(l, &Listener::OnLevelBegin);
    return l;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& o : f.engine.objects())
      if (!o->destroyed() && o->name() == name) ++n;
    return n;
  }

  gbtest::CoreFixture f;
  GameManager* gm = nullptr;
  engine::ScreenRectRenderer* fade = nullptr;
  std::vector<std::string> calls;
};

TEST_F(GameManagerTest, CreationMakesThePersistentInstance) {
  SetUpScenes();
  EXPECT_EQ(gm->gameObject().name(), "GameManager");
  EXPECT_TRUE(gm->gameObject().persistent());
  EXPECT_EQ(gm->score, 3);
  EXPECT_TRUE(gm->sceneStarting);
  EXPECT_FALSE(gm->fadeToBlack || gm->fadeToClear);
  EXPECT_TRUE(gm->portalBreadCrumbs.empty());
  EXPECT_EQ(gm->audioSource.Get(), gm->GetComponent<engine::AudioSource>());
  EXPECT_EQ(gm->gameSaveManager.Get(), nullptr);  // none on this object
  EXPECT_EQ(f.engine.scenes().sceneLoaded.size(), 1u);
}

TEST_F(GameManagerTest, LoadFadesToBlackLoadsOnceAndFadesBackWhileALaterCopyDestroysItself) {
  SetUpScenes();
  engine::LogCapture log;
  gm->LoadLevel("Second");
  EXPECT_TRUE(gm->fadeToBlack);

  f.Step(15);  // a quarter of a second: half way to black
  EXPECT_NEAR(fade->color.a, 0.5f, 1e-4f);
  EXPECT_EQ(fade->color.r + fade->color.g + fade->color.b, 0.0f);
  EXPECT_EQ(log.CountPrefix("Loading level: "), 0);
  EXPECT_NE(f.Find("FirstMarker"), nullptr);

  f.Step(17);  // the wait of 0.5 s is over: the scene was asked for and loaded
  EXPECT_EQ(log.Count("Loading level: Second"), 1);
  EXPECT_EQ(log.CountPrefix("Loading level: "), 1);
  EXPECT_EQ(f.Find("FirstMarker"), nullptr);
  EXPECT_NE(f.Find("SecondMarker"), nullptr);
  EXPECT_FALSE(gm->fadeToBlack);
  EXPECT_TRUE(gm->fadeToClear);
  EXPECT_GT(fade->color.a, 0.85f);

  // The copy of the game manager object that the second scene brought is gone with its
  // child and its other components; the run's game manager is unchanged.
  EXPECT_EQ(GameManager::instance.Get(), gm);
  EXPECT_EQ(Count("GameManager"), 1);
  EXPECT_EQ(Count("Fade"), 1);
  EXPECT_EQ(f.engine.FindComponents<GameManager>(true), std::vector<GameManager*>{gm});
  EXPECT_EQ(f.engine.FindComponents<engine::AudioSource>(true).size(), 1u);
  EXPECT_EQ(f.engine.scenes().sceneLoaded.size(), 1u);  // the copy never subscribed
  EXPECT_EQ(gm->FadeImg.Get(), fade);

  f.Step(30);
  EXPECT_FALSE(gm->fadeToClear);
  EXPECT_EQ(fade->color.a, 0.0f);
  EXPECT_EQ(gm->fadeTime, 0.0f);
  EXPECT_EQ(log.CountPrefix("Loading level: "), 1);
}

TEST_F(GameManagerTest, LoadStartedWhileClearingRunsBothFadesWithTheClearShown) {
  // Frames of 0.015 s keep every fade end away from the float rounding at exactly 1.
  f.dt = 0.015f;
  SetUpScenes();
  engine::LogCapture log;
  gm->LoadLevel("Second");
  f.Step(34);  // black reached (progress 1.02) in the frame the wait ends
  ASSERT_EQ(log.CountPrefix("Loading level: "), 1);
  ASSERT_FALSE(gm->fadeToBlack);
  ASSERT_TRUE(gm->fadeToClear);
  f.Step(11);  // clearing: progress 0.33
  ASSERT_NEAR(gm->fadeTime, 0.33f, 1e-4f);

  gm->LoadLevel("First");
  EXPECT_TRUE(gm->fadeToBlack && gm->fadeToClear);
  float progress = gm->fadeTime;
  for (int m = 0; m <= 10; ++m) {  // both steps run: four times the frame time a frame
    f.Step();
    progress += 4 * f.dt;
    ASSERT_TRUE(gm->fadeToBlack && gm->fadeToClear) << m;
    EXPECT_NEAR(gm->fadeTime, progress, 1e-4f) << m;
    EXPECT_NEAR(fade->color.a, 1 - progress, 1e-4f) << m;  // the fade to clear's colour
  }
  f.Step();  // the fade to black ends (1.02) and the clear starts over from black
  EXPECT_FALSE(gm->fadeToBlack);
  EXPECT_TRUE(gm->fadeToClear);
  EXPECT_NEAR(gm->fadeTime, 2 * f.dt, 1e-4f);
  EXPECT_NEAR(fade->color.a, 1 - 2 * f.dt, 1e-4f);

  f.Step(80);  // the second load happens and both fades end
  EXPECT_EQ(log.Count("Loading level: First"), 1);
  EXPECT_EQ(log.CountPrefix("Loading level: "), 2);
  EXPECT_NE(f.Find("FirstMarker"), nullptr);
  EXPECT_FALSE(gm->fadeToBlack || gm->fadeToClear);
  EXPECT_EQ(fade->color.a, 0.0f);
  EXPECT_EQ(GameManager::instance.Get(), gm);
}

TEST_F(GameManagerTest, PausedGameHoldsTheFadeAndTheLoad) {
  SetUpScenes();
  engine::LogCapture log;
  f.Step(10);
  f.engine.time().SetTimeScale(0);
  gm->LoadLevel("Second");
  f.Step(120);
  EXPECT_TRUE(gm->fadeToBlack);
  EXPECT_EQ(gm->fadeTime, 0.0f);
  EXPECT_EQ(log.CountPrefix("Loading level: "), 0);
  f.engine.time().SetTimeScale(1);
  f.Step(32);
  EXPECT_EQ(log.Count("Loading level: Second"), 1);
  EXPECT_NE(f.Find("SecondMarker"), nullptr);
}

TEST_F(GameManagerTest, LevelFlowOperationsRaiseTheirEvents) {
  SetUpScenes();
  // No listeners: raising does nothing, "You died" is still logged.
  {
    engine::LogCapture log;
    gm->OnResetSegment();
    gm->OnEndSegment("unused");
    gm->OnEndLevel("");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"You died"});
  }

  AddListener();
  struct Case {
    const char* name;
    void (*run)(GameManager&);
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"reset", [](GameManager& g) { g.OnResetSegment(); }, {"ballDeath"}},
      {"segment", [](GameManager& g) { g.OnEndSegment("portal-a"); }, {"segmentEnd"}},
      {"segment, other id", [](GameManager& g) { g.OnEndSegment("portal-b"); }, {"segmentEnd"}},
      {"level end", [](GameManager& g) { g.OnEndLevel("portal-c"); }, {"levelEnd"}},
      {"level begin", [](GameManager& g) { g.OnBeginLevel("portal-d"); }, {"levelBegin"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    engine::LogCapture log;
    c.run(*gm);
    EXPECT_EQ(calls, c.expected) << c.name;
    EXPECT_EQ(log.Count("You died"), c.expected[0] == "ballDeath" ? 1 : 0) << c.name;
  }
  // Only the level-begin portal leaves a breadcrumb; without a save manager nothing saves.
  EXPECT_EQ(gm->portalBreadCrumbs, std::vector<std::string>{"portal-d"});
}

// Write steps that note how many breadcrumbs the game manager holds whenever a file is
// put in place, so the test sees what had happened at the moment of the save.
class BreadcrumbsAtWrite : public engine::FileWriteSteps {
 public:
  std::vector<size_t> seen;
  bool Rename(const std::string& from, const std::string& to) override {
    seen.push_back(GameManager::instance ? GameManager::instance->portalBreadCrumbs.size() : 999);
    return FileWriteSteps::Rename(from, to);
  }
};

TEST_F(GameManagerTest, LevelBeginSavesBeforeTheBreadcrumbIsAppended) {
  gbtest::TempDataFolder folder;
  GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
  BreadcrumbsAtWrite steps;
  engine::DataFolder::SetWriteStepsForTesting(&steps);
  // The save manager comes after the game manager on the object: it is found all the same.
  SetUpScenes(ManagerObject(R"(, {"type": "GameSaveManager"})"));
  Listener* l = AddListener();
  GameSaveManager* save = gm->gameSaveManager.Get();
  ASSERT_EQ(save, gm->GetComponent<GameSaveManager>());
  ASSERT_NE(save, nullptr);
  save->gameSave->lastOverWorld = "GreenOverWorld";  // a record that may be stored

  gm->OnBeginLevel("entrance-1");
  EXPECT_EQ(steps.seen, std::vector<size_t>{0});
  EXPECT_EQ(l->breadcrumbsSeen, std::vector<std::string>{"entrance-1"});
  gm->OnBeginLevel("entrance-2");
  EXPECT_EQ(steps.seen, (std::vector<size_t>{0, 1}));
  EXPECT_EQ(gm->portalBreadCrumbs, (std::vector<std::string>{"entrance-1", "entrance-2"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"levelBegin", "levelBegin"}));
  EXPECT_FALSE(folder.Files().empty());

  engine::DataFolder::SetWriteStepsForTesting(nullptr);
}

TEST_F(GameManagerTest, ChangeGravityDrawsAPitchEachTime) {
  SetUpScenes();
  engine::AudioSource* source = gm->audioSource.Get();
  ASSERT_NE(source, nullptr);
  std::set<float> pitches;
  for (int i = 0; i < 50; ++i) {
    gm->ChangeGravity();
    EXPECT_GE(source->pitch(), 0.9f);
    EXPECT_LE(source->pitch(), 1.1f);
    pitches.insert(source->pitch());
  }
  EXPECT_GT(pitches.size(), 40u);
}

TEST_F(GameManagerTest, ChangeGravityWithoutAnAudioSourceChangesNothing) {
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([{"name": "GameManager",
      "components": [{"type": "GameManager"}]}])")));
  f.Step();
  GameManager* g = GameManager::instance.Get();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->audioSource.Get(), nullptr);
  g->ChangeGravity();
  // No fade image either: a load still runs its fades and its load, unseen.
  engine::LogCapture log;
  g->LoadLevel("Test");
  f.Step(70);
  EXPECT_EQ(log.Count("Loading level: Test"), 1);
  EXPECT_FALSE(g->fadeToBlack || g->fadeToClear);
}

}  // namespace
}  // namespace game
