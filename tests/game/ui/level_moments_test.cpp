// The level's moments: the title card when a level begins (not for its later segments,
// not in a hub), and the level-complete card with the run's time, the best time and the
// collectables, with the new-best flash and the time's pulse.
#include "game/ui/level_moments.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/ball_modifier.h"
#include "game/ui/hud_layout.h"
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
  bool BannerShown() const { return moments->completeBanner->activeSelf(); }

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
    const char* time = "00:31:50";
  };
  // With a best from before, the card also says how far ahead or behind this run came:
  // the difference of the two times as shown (39:21 against 38:90 is +0.31, though the
  // times themselves are 0.3193 s apart).
  const Case cases[] = {{40, 31.5f, "00:31:50   \u22128.50", true},
                        {20, 31.5f, "00:20:00   +11.50", false},
                        {0, 31.5f, "00:31:50", false},
                        {38.9001f, 39.2194f, "00:38:90   +0.31", false, "00:39:21"}};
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
    EXPECT_EQ(moments->completeTime->text, std::string("Time  ") + c.time) << where;
    EXPECT_EQ(moments->completeBest->text, std::string("Best  ") + c.best) << where;
    EXPECT_EQ(moments->completeCount->text, "3 / 13") << where;
    EXPECT_EQ(moments->newBest->activeSelf(), c.newBest) << where;
    EXPECT_EQ(moments->lastWasNewBest(), c.newBest) << where;
    // The level time pulses gold on a new best only, and settles back.
    Seconds(0.15f);
    const engine::Color pulsing = GUIController::instance->timeText->color;
    EXPECT_EQ(pulsing.b < 0.9f, c.newBest) << where << " blue " << pulsing.b;
    Seconds(1.5f);
    EXPECT_EQ(GUIController::instance->timeText->color, (engine::Color{1, 1, 1, 1})) << where;
    // Back in the hub the card gives way to the banner with the same figures, which
    // then goes too.
    LoadNext("GreenOverWorld", R"("isOverworld": true)");
    EXPECT_FALSE(CompleteShown()) << where;
    ASSERT_TRUE(BannerShown()) << where;
    EXPECT_EQ(moments->bannerText->text, std::string("Level complete \u00b7 Time ") + c.time +
                                             " \u00b7 Best " + std::string(c.best).substr(0, 8) +
                                             " \u00b7 3 / 13" + (c.newBest ? " \u00b7 New best!" : ""))
        << where;
    Seconds(moments->bannerHold + moments->bannerFade + 0.1f);
    EXPECT_FALSE(BannerShown()) << where;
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
  for (const Run& r :
       {Run{31.5f, "Best  00:20:00   +11.50", false}, Run{25, "Best  00:20:00   +5.00", false},
        Run{18, "Best  00:18:00   \u22122.00", true}, Run{19, "Best  00:18:00   +1.00", false}}) {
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

// Pausing puts away whichever card is up, so that none lies over the pause menu's buttons;
// after the pause it does not come back.
TEST_F(LevelMomentsTest, PausingPutsAwayTheCardThatIsUp) {
  Start("Boot", "");
  PutLevel("G-2", 0, {});
  const char* cards[] = {"title", "complete", "banner"};
  for (const char* card : cards) {
    stats()->OnLevelStart("G-2");
    LoadNext("G-2", R"("isOverworld": false)");
    if (std::string(card) != "title") {
      Seconds(2);  // the title has gone
      gm()->OnEndLevel("end");
    }
    if (std::string(card) == "banner") LoadNext("GreenOverWorld", R"("isOverworld": true)");
    ASSERT_TRUE(TitleShown() || CompleteShown() || BannerShown()) << card;
    f->engine.time().SetTimeScale(0);
    f->Step();
    EXPECT_FALSE(TitleShown() || CompleteShown() || BannerShown()) << card;
    f->engine.time().SetTimeScale(1);
    f->Step();
    EXPECT_FALSE(TitleShown() || CompleteShown() || BannerShown()) << card;
    EXPECT_FLOAT_EQ(moments->titleNumber->color.a, 1) << card << ": as authored for the next time";
    LoadNext("Menu", "");
  }
}

// The banner in windows of several shapes: inside the safe area, below every widget of
// the HUD (the cards and the pointer's dot included), its text inside its plate.
TEST_F(LevelMomentsTest, BackInAHubTheBannerSitsUnderTheHudAndClearOfItInEveryWindowShape) {
  using engine::UiRect;
  auto inside = [](const UiRect& in, const UiRect& out) {
    return in.min.x >= out.min.x - 0.5f && in.min.y >= out.min.y - 0.5f && in.max().x <= out.max().x + 0.5f &&
           in.max().y <= out.max().y + 0.5f;
  };
  struct Case {
    int w, h;
    bool oneLine;
  };
  for (const Case& c : {Case{1280, 720, true}, Case{800, 600, true}, Case{1920, 1080, true},
                        Case{720, 1280, false}, Case{600, 700, false}}) {
    NewRun();
    Start("Boot", "");
    f->engine.render()->SetTargetSize(c.w, c.h);
    auto frame = engine::OffscreenTarget::Create(c.w, c.h);
    ASSERT_TRUE(frame);
    auto draw = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        f->Step(1);
        f->engine.render()->DrawInto(frame->target(), 1);
      }
    };
    const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h);
    PutLevel("G-2", 40, {});
    stats()->OnLevelStart("G-2");
    stats()->currentLevelMaxCollectables = 13;
    LoadNext("G-2", R"("isOverworld": false)");
    stats()->time = 31.5f;  // a new best: the longest banner
    gm()->OnEndLevel("end");
    GUIController* hud = GUIController::instance.Get();
    // A hub of eight modifiers: the widest strip of cards.
    for (ballModifier m : {ballModifier::jump, ballModifier::sizeUp, ballModifier::sizeDown,
                           ballModifier::gravityWest, ballModifier::gravityNorth, ballModifier::gravityEast,
                           ballModifier::gravitySouth, ballModifier::jump})
      hud->AddIcon(m);
    hud->SetModifierPosition(0);
    LoadNext("GreenOverWorld", R"("isOverworld": true)");
    hud->levelText->text = "World 1";
    hud->collectablesText->text = "188";
    hud->timeText->gameObject().SetActive(false);
    draw(3);
    ASSERT_TRUE(BannerShown()) << where;

    const auto* layout = hud->GetComponent<HudLayout>();
    const engine::Vec2 size = hud->GetComponent<engine::Canvas>()->size();
    const float inset = layout->InsetFor(size);
    const UiRect safe{{inset, inset}, {size.x - 2 * inset, size.y - 2 * inset}};
    const UiRect banner = moments->completeBanner->GetComponent<engine::RectTransform>()->rect();
    EXPECT_TRUE(inside(banner, safe)) << where;
    EXPECT_TRUE(inside(moments->bannerText->drawnRect(), banner)) << where;
    EXPECT_GT(moments->bannerText->drawnRect().size.x, 0) << where;
    EXPECT_EQ(moments->bannerText->text.find('\n') == std::string::npos, c.oneLine) << where;
    // Canvas y runs up: everything of the HUD lies above the banner's top edge.
    std::vector<std::pair<std::string, UiRect>> widgets = {
        {"level", hud->levelText->GetComponent<engine::RectTransform>()->rect()},
        {"count", hud->collectablesText->GetComponent<engine::RectTransform>()->rect()}};
    for (size_t i = 0; i < hud->mods.size(); ++i)
      widgets.emplace_back("card " + std::to_string(i),
                           hud->mods[i]->GetComponent<engine::RectTransform>()->rect());
    ASSERT_TRUE(hud->pointer->activeSelf()) << where;
    for (engine::Transform* dot : hud->pointer->transform().children())
      widgets.emplace_back("pointer dot", dot->gameObject().GetComponent<engine::RectTransform>()->rect());
    for (const auto& [name, rect] : widgets) EXPECT_GE(rect.min.y, banner.max().y) << where << ": " << name;

    // A level loaded before the banner has gone takes it away.
    stats()->OnLevelStart("G-3");
    LoadNext("G-3", R"("isOverworld": false)");
    EXPECT_FALSE(BannerShown()) << where;
  }

  // A hub reached without a level end shows no banner.
  NewRun();
  Start("Boot", "");
  LoadNext("GreenOverWorld", R"("isOverworld": true)");
  EXPECT_FALSE(BannerShown());
  EXPECT_FALSE(CompleteShown());
}

}  // namespace
}  // namespace game
