// The level's moments: the title card when a level begins (not for its later segments,
// not in a hub), and the level-complete card with the run's time, the best time and the
// collectables, with the new-best flash and the time's pulse.
#include "game/ui/level_moments.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_file.h"
#include "support/shipped_content.h"
#include "support/stats_fixture.h"

namespace game {
namespace {

class LevelMomentsTest : public gbtest::StatsFixture {
 protected:
  LevelMomentsTest() : StatsFixture(gbtest::ShippedAssets().string()) {}

  // The game manager object with the shipped HUD on it, kept across loads, in a scene
  // named `name` with `settings` (a LevelSettings entry, or none).
  void Start(const std::string& name, const std::string& settings) {
    ASSERT_TRUE(f->LoadScene(gbtest::SceneFixture::Scene(R"([
        {"name": "GameManager", "components": [
           {"type": "GameSaveManager"}, {"type": "Stats"}, {"type": "GameManager", "FadeImg": "GameManager/Fade"}],
         "children": [{"name": "Fade", "components": [{"type": "ScreenRectRenderer"}]}, {"template": "hud"}]})" +
                                                         Settings(settings) + "]"),
                             name));
    f->Step();
    ASSERT_NE(gm(), nullptr);
    if (!save().lastOverWorld) save().lastOverWorld = "Hub";
    moments = GUIController::instance->GetComponent<LevelMoments>();
    ASSERT_NE(moments, nullptr);
  }
  static std::string Settings(const std::string& s) {
    return s.empty() ? "" : R"(, {"name": "Settings", "components": [{"type": "LevelSettings", )" + s + "}]}";
  }
  // Loads the scene `name` through the scene loader, with `settings`.
  void LoadNext(const std::string& name, const std::string& settings) {
    const std::string objects = Settings(settings);
    ASSERT_TRUE(engine::RegisterSceneSource(
        f->engine, name, gbtest::SceneFixture::Scene("[" + objects.substr(objects.empty() ? 0 : 1) + "]")));
    f->engine.scenes().LoadScene(name);
    f->Step();
  }
  void Seconds(float s) { f->Step(static_cast<int>(s * 60 + 0.5f)); }
  bool TitleShown() const { return moments->titleCard->activeSelf(); }
  bool CompleteShown() const { return moments->completeCard->activeSelf(); }

  LevelMoments* moments = nullptr;
};

TEST_F(LevelMomentsTest, ATitleCardOpensEachLevelAndFadesAfterASecond) {
  Start("Boot", "");
  EXPECT_FALSE(TitleShown());
  stats()->OnLevelStart("G-2");
  LoadNext("G-2", R"("isOverworld": false, "levelName": "Spring Step")");
  ASSERT_TRUE(TitleShown());
  EXPECT_EQ(moments->titleNumber->text, "1-2");
  EXPECT_EQ(moments->titleName->text, "Spring Step");
  const float authored = moments->titleNumber->color.a;
  Seconds(0.9f);
  EXPECT_TRUE(TitleShown());
  EXPECT_FLOAT_EQ(moments->titleNumber->color.a, authored);  // full strength for a second
  Seconds(0.3f);
  EXPECT_TRUE(TitleShown());
  EXPECT_LT(moments->titleNumber->color.a, authored);  // fading
  EXPECT_GT(moments->titleNumber->color.a, 0);
  Seconds(0.4f);
  EXPECT_FALSE(TitleShown());
  EXPECT_FLOAT_EQ(moments->titleNumber->color.a, authored);  // as authored for the next one

  // The level's next segment is the same level: no title.
  LoadNext("G-2-2", R"("isOverworld": false)");
  EXPECT_FALSE(TitleShown());
  // A hub: none either.
  LoadNext("GreenOverWorld", R"("isOverworld": true)");
  EXPECT_FALSE(TitleShown());
  // A new level without a name of its own shows its scene's name; a scene without level
  // settings (a menu) none.
  stats()->OnLevelStart("B-12");
  LoadNext("B-12", R"("isOverworld": false)");
  EXPECT_TRUE(TitleShown());
  EXPECT_EQ(moments->titleNumber->text, "2-12");
  EXPECT_EQ(moments->titleName->text, "B-12");
  Seconds(2);
  stats()->OnLevelStart("Menu");
  LoadNext("Menu", "");
  EXPECT_FALSE(TitleShown());
}

TEST_F(LevelMomentsTest, TheCompleteCardShowsTimeBestAndCountAndFlashesANewBest) {
  struct Case {
    float stored;  // the level's time before this run; 0: never completed
    float run;
    const char* best;
    bool newBest;
  };
  const Case cases[] = {{40, 31.5f, "Best  00:31:50", true},
                        {20, 31.5f, "Best  00:20:00", false},
                        {0, 31.5f, "Best  00:31:50", false}};
  for (const Case& c : cases) {
    NewRun();
    Start("Boot", "");
    PutLevel("G-2", c.stored, {"g1", "g2"});
    stats()->OnLevelStart("G-2");
    stats()->currentLevelMaxCollectables = 13;
    LoadNext("G-2", R"("isOverworld": false)");
    Seconds(2);
    stats()->OnCollectableCollected("g3");
    GUIController::instance->timeText->color = engine::Color{1, 1, 1, 1};
    stats()->time = c.run;
    gm()->OnEndLevel("end");
    const std::string where = "stored " + std::to_string(c.stored);
    ASSERT_TRUE(CompleteShown()) << where;
    EXPECT_EQ(moments->completeTime->text, "Time  00:31:50") << where;
    EXPECT_EQ(moments->completeBest->text, c.best) << where;
    EXPECT_EQ(moments->completeCount->text, "3 / 13") << where;
    EXPECT_EQ(moments->newBest->activeSelf(), c.newBest) << where;
    EXPECT_EQ(moments->lastWasNewBest(), c.newBest) << where;
    // The level time pulses gold on a new best only, and settles back.
    Seconds(0.15f);
    const engine::Color pulsing = GUIController::instance->timeText->color;
    EXPECT_EQ(pulsing.b < 0.9f, c.newBest) << where << " blue " << pulsing.b;
    Seconds(1.5f);
    EXPECT_EQ(GUIController::instance->timeText->color, (engine::Color{1, 1, 1, 1})) << where;
    // The card stays over the fade and the next scene's load, then goes.
    LoadNext("GreenOverWorld", R"("isOverworld": true)");
    EXPECT_TRUE(CompleteShown()) << where;
    Seconds(1.5f);
    EXPECT_FALSE(CompleteShown()) << where;
  }

  // The save holds the last completion's time only: a slower completion in between does
  // not make the next one, slower than the best, a new best.
  struct Run {
    float time;
    const char* best;
    bool newBest;
  };
  NewRun();
  Start("Boot", "");
  PutLevel("G-2", 20, {});
  for (const Run& r : {Run{31.5f, "Best  00:20:00", false}, Run{25, "Best  00:20:00", false},
                       Run{18, "Best  00:18:00", true}, Run{19, "Best  00:18:00", false}}) {
    stats()->OnLevelStart("G-2");
    LoadNext("G-2", R"("isOverworld": false)");
    stats()->time = r.time;
    gm()->OnEndLevel("end");
    EXPECT_EQ(moments->completeBest->text, r.best) << r.time;
    EXPECT_EQ(moments->lastWasNewBest(), r.newBest) << r.time;
    LoadNext("GreenOverWorld", R"("isOverworld": true)");
    Seconds(3);
  }
}

}  // namespace
}  // namespace game
