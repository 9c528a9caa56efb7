// The HUD: one per run, the cards of the level's modifiers with the dimmed spent ones and
// the pointer on the next one, cards appended in play, the level text, the "levelLoaded"
// event, the refusal of an incomplete card table, and the touch button's icon.
#include "game/ui/gui_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/analytics.h"
#include "engine/platform/log.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ball/ball_controller.h"
#include "game/ball/input_controller.h"
#include "game/core/board_manager.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/progress/game_save_manager.h"
#include "game/ui/modifier_button_manager.h"
#include "game/ui/modifier_card_icon.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/stats_fixture.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

// The shipped HUD over a board with `list` (ballModifier names, JSON), a game manager
// with its player list, and a ball that is not in play until a test puts it there.
class HudTest : public ::testing::Test {
 protected:
  // The list is pasted into the scene as JSON, so it must be a complete array. An ASSERT in here
  // leaves only this helper, not the calling test. The one step at the end lays the frame out;
  // card and pointer positions mean nothing before it.
  void Load(const std::string& list) {
    ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
        {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "MultiplayerController"}]},
        {"template": "hud"},
        {"name": "Board", "components": [{"type": "BoardManager", "modifierList": )" +
                                                        list + R"(}]},
        {"template": "ball", "name": "Ball", "transform": {"position": [0, 50]}}])")));
    hud = GUIController::instance.Get();
    ASSERT_NE(hud, nullptr);
    f.Step(1);
  }
  engine::GameObject* Pointer() const { return hud->pointer.Get(); }
  // The pictures come in the order of the HUD's own card list, so comparing them with a vector
  // checks the number of cards, their kinds and their order at once.
  std::vector<ModifierPicture> Pictures() const {
    std::vector<ModifierPicture> out;
    for (const auto& card : hud->mods) out.push_back(card->GetComponent<ModifierCardIcon>()->picture);
    return out;
  }
  engine::Color CardColor(size_t i) const { return hud->mods[i]->GetComponent<ModifierCardIcon>()->color; }
  // The centre is in canvas units with y growing upwards, which matters when it is compared with
  // pixels.
  engine::Vec2 CardCentre(size_t i) const {
    return hud->mods[i]->GetComponent<engine::RectTransform>()->rect().center();
  }
  engine::Vec2 PointerCentre() const {
    return Pointer()->GetComponent<engine::RectTransform>()->rect().center();
  }
  // Adds the scene's ball to the player list, as its first entry in these tests. From then on the
  // HUD can follow that ball's modifierIndex.
  void PutBallInPlay() {
    game::GameManager::instance->multiplayerController->balls.emplace_back(
        f.Find("Ball")->GetComponent<BallController>());
  }

  // The fixture owns the engine and the scene; hud is a plain pointer into it, set by Load and
  // valid only while that HUD exists.
  gbtest::CoreFixture f{gbtest::ShippedContent()};
  GUIController* hud = nullptr;
};

// The board's position is checked as well as the HUD, since setting the cards up also starts the
// board at its first modifier.
TEST_F(HudTest, OneCardPerModifierInOrderWithThePointerOnTheFirstOnceTheFrameIsLaidOut) {
  Load(R"(["gravityNorth", "jump", "sizeUp", "none"])");
  EXPECT_EQ(Pictures(), (std::vector<ModifierPicture>{ModifierPicture::arrowNorth, ModifierPicture::spring,
                                                      ModifierPicture::plus, ModifierPicture::ring}));
  // Side by side, left to right, in the panel.
  for (size_t i = 1; i < hud->mods.size(); ++i) EXPECT_GT(CardCentre(i).x, CardCentre(i - 1).x + 40);
  ASSERT_TRUE(Pointer()->activeSelf());
  EXPECT_EQ(PointerCentre(), CardCentre(0));
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(CardColor(i), GUIController::kUnspent);
  EXPECT_EQ(BoardManager::instance->modifierPosition, 0);
}

TEST_F(HudTest, SpentCardsAreDimmedAndThePointerSitsOnTheNextOneOnScreen) {
  Load(R"(["gravityNorth", "sizeDown", "sizeUp"])");  // no spring: it is yellow too
  // Position 2 means that cards 0 and 1 are spent and card 2 is next. The call writes the position
  // through to the board, so the HUD and the board cannot disagree.
  hud->SetModifierPosition(2);
  EXPECT_EQ(BoardManager::instance->modifierPosition, 2);
  EXPECT_EQ(CardColor(0), GUIController::kSpent);
  EXPECT_EQ(CardColor(1), GUIController::kSpent);
  EXPECT_EQ(CardColor(2), GUIController::kUnspent);
  EXPECT_EQ(PointerCentre(), CardCentre(2));

  // In the picture: the pointer's yellow frame shows around card 2 and nowhere else.
  f.Step(1);
  // The picture has the size of the canvas, so one pixel is one canvas unit and the card centres
  // can be used as pixel positions without scaling.
  auto frame = engine::OffscreenTarget::Create(1280, 720);
  f.engine.render()->DrawInto(frame->target(), 1);
  // The bounds start inside out: the first matching pixel sets all four, and if none matches maxX
  // stays at -1, which the assertion after the loop catches.
  int minX = 1280, maxX = -1, minY = 720, maxY = -1;
  // The strip of cards, with room for the pointer around them.
  const int left = static_cast<int>(CardCentre(0).x) - 60, right = static_cast<int>(CardCentre(2).x) + 60;
  for (int y = 0; y < 120; ++y)
    for (int x = left; x < right; ++x) {
      const engine::Color c = frame->PixelAt(x, y);
      // The frame colour is about (1.0, 0.84, 0.37) as fractions. The limits leave room for small
      // rendering differences, but another yellow drawn in this strip would be counted as pointer
      // too.
      if (c.r > 0.95f && c.g > 0.8f && c.g < 0.9f && c.b < 0.45f) {  // #ffd75e
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
        maxY = std::max(maxY, y);
      }
    }
  ASSERT_GE(maxX, 0) << "no pointer drawn";
  const engine::Vec2 centre = CardCentre(2);  // canvas units; the canvas is 1280 × 720 here
  EXPECT_NEAR((minX + maxX) / 2.0f, centre.x, 3);
  // The cards lie more than 40 units apart, so a second frame around a neighbour would stretch the
  // matched area beyond this width.
  EXPECT_LT(maxX - minX, 70) << "one frame, around one card";
  // Pixel rows count from the top and canvas y from the bottom, hence 720 minus the centre.
  EXPECT_NEAR((minY + maxY) / 2.0f, 720 - centre.y, 12);  // the dot under it pulls the middle down

  // Every card spent: all dimmed, the pointer hidden.
  hud->SetModifierPosition(3);
  // Position 3 equals the number of cards, one past the last index. It is a valid position that
  // stands for nothing left to spend.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(CardColor(i), GUIController::kSpent);
  EXPECT_FALSE(Pointer()->activeSelf());
}

// With no card to point at, the pointer has to be switched off by the layout of the first frame,
// without any call to SetModifierPosition.
TEST_F(HudTest, AnEmptyListHasNoCardsAndNoPointerAfterTheFrame) {
  Load("[]");
  EXPECT_TRUE(hud->mods.empty());
  EXPECT_FALSE(Pointer()->activeSelf());
}

TEST_F(HudTest, ACardAppendedInPlayGoesAtTheEndAndThePointerStaysOnTheFirstBallsNextModifier) {
  Load(R"(["gravityNorth", "jump", "sizeUp"])");
  PutBallInPlay();
  // The ball's own index and the HUD's position are both set to 2, as they would be after two
  // cards are spent. Appending a card must then keep the pointer on card 2 and not send it back to
  // the first card.
  f.Find("Ball")->GetComponent<InputController>()->modifierIndex = 2;
  hud->SetModifierPosition(2);
  // The card is added through the board, not the HUD, so this also covers the board passing the
  // new modifier on. The checks that follow run before any step: the new card and the pointer must
  // be in place at once.
  BoardManager::instance->AddModifier(ballModifier::sizeDown);
  ASSERT_EQ(hud->mods.size(), 4u);
  EXPECT_EQ(Pictures().back(), ModifierPicture::minus);
  EXPECT_EQ(PointerCentre(), CardCentre(2));
  EXPECT_EQ(CardColor(3), GUIController::kUnspent);
  EXPECT_GT(CardCentre(3).x, CardCentre(2).x);
  // The centred strip moves its cards when one is added; the pointer keeps to its card.
  f.Step(2);
  EXPECT_EQ(PointerCentre(), CardCentre(2));
}

TEST_F(HudTest, SettingUpAgainReplacesTheCards) {
  Load(R"(["jump", "jump"])");
  // The old address is kept only to be compared later; the card it names is gone by then and must
  // not be read through it.
  const engine::GameObject* old = hud->mods[0].Get();
  hud->SetModifierPosition(1);
  // The new set is shorter than the old one and the position was 1, which would be past its single
  // card. Setting up therefore has to put the position back to 0.
  hud->SetupIcons({ballModifier::gravityEast});
  EXPECT_EQ(Pictures(), (std::vector<ModifierPicture>{ModifierPicture::arrowEast}));
  // The removed cards leave the panel by the end of a step, so its children are counted only after
  // one.
  f.Step(1);
  EXPECT_EQ(hud->infoPanel->transform().childCount(), 1) << "the old cards are gone";
  EXPECT_NE(hud->mods[0].Get(), old);
  EXPECT_EQ(PointerCentre(), CardCentre(0));
  EXPECT_EQ(BoardManager::instance->modifierPosition, 0);
}

// A level id is one capital colour letter followed by groups of a dash and digits, and only its
// letter is turned into the world number: G is 1, B is 2, P is 3, W is 4 and R is 5, so W-3-2
// reads 4-3-2. S ids keep their letter. The hub names are matched whole, so a trailing digit makes
// RedOverWorld1 plain OverWorld.
TEST(GUIControllerTest, LevelTextsFromSceneNames) {
  const std::pair<const char*, const char*> cases[] = {{"BlueOverWorld", "World 2"},
                                                       {"GreenOverWorld", "World 1"},
                                                       {"PurpleOverWorld", "World 3"},
                                                       {"WhiteOverWorld", "World 4"},
                                                       {"RedOverWorld", "World 5"},
                                                       {"StarOverWorld", "Bonus World"},
                                                       {"S-2", "S-2"},
                                                       {"R-12", "5-12"},
                                                       {"G-1", "1-1"},
                                                       {"W-3-2", "4-3-2"},
                                                       {"OverWorld1", "OverWorld"},
                                                       {"RedOverWorld1", "OverWorld"},
                                                       {"g-1", "g-1"},
                                                       {"P-2-1", "3-2-1"},
                                                       {"B-4-2", "2-4-2"},
                                                       // Only level ids change: these are
                                                       // names, shown as they are.
                                                       {"Practice", "Practice"},
                                                       {"Practice Platforms", "Practice Platforms"},
                                                       {"Practice Pieces", "Practice Pieces"},
                                                       {"BGPWR", "BGPWR"},
                                                       {"G-", "G-"},
                                                       {"G-1a", "G-1a"},
                                                       {"Level", "Level"}};
  for (const auto& [scene, text] : cases) EXPECT_EQ(GUIController::convertLevelText(scene), text) << scene;
}

TEST(GUIControllerTest, EverySceneLoadSendsLevelLoadedAndSetsTheLevelText) {
  gbtest::CoreFixture f(gbtest::ShippedContent());
  std::vector<engine::AnalyticsEvent> events;
  const int listener = engine::Analytics::AddListener([&](const engine::AnalyticsEvent& e) {
    // Other analytics events are dropped here, so the counts below are counts of scene loads
    // alone.
    if (e.name == "levelLoaded") events.push_back(e);
  });
  ASSERT_TRUE(
      f.LoadScene(gbtest::SceneFixture::Scene(R"([{"name": "Keep", "components": [{"type": "GameManager"}],
                                                          "children": [{"template": "hud"}]}])"),
                  "First"));
  // The HUD made with the first scene hears of that scene's load too.
  EXPECT_EQ(GUIController::instance->levelText->text, "First");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].values, (engine::AnalyticsValues{{"name", "First"}}));
  // Clearing the list makes the next count cover the second load alone.
  events.clear();
  ASSERT_TRUE(engine::RegisterSceneSource(f.engine, "B-12", gbtest::SceneFixture::Scene("[]")));
  // LoadScene only asks for the load, which is carried out in the step that follows. B-12 is an
  // empty scene, so the HUD checked afterwards can only be the one kept from the first scene.
  f.engine.scenes().LoadScene("B-12");
  f.Step(1);
  // The listener holds a reference to the local vector, so it must not outlive this test.
  engine::Analytics::RemoveListener(listener);
  ASSERT_NE(GUIController::instance.Get(), nullptr);
  EXPECT_EQ(GUIController::instance->levelText->text, "2-12");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].values, (engine::AnalyticsValues{{"name", "B-12"}}));
}

// Start on a fresh save begins G-1's statistics before its scene loads; its count is on
// the HUD with the scene, before the ball is placed (which refreshes the HUD too).
class HudCountTest : public gbtest::StatsFixture {
 protected:
  HudCountTest() : StatsFixture(gbtest::ShippedAssets().string()) {}
};

TEST_F(HudCountTest, ALevelStartedBeforeItsSceneShowsItsCountWithTheScene) {
  ASSERT_TRUE(f->LoadScene(gbtest::SceneFixture::Scene(R"([
      {"name": "GameManager", "components": [
         {"type": "GameSaveManager"}, {"type": "Stats"}, {"type": "GameManager", "FadeImg": "GameManager/Fade"}],
       "children": [{"name": "Fade", "components": [{"type": "ScreenRectRenderer"}]}, {"template": "hud"}]}])"),
                           "MainMenu"));
  f->Step();
  // The save gets two collected gems for G-1 and the level's total is set to 13 by hand, which
  // gives the expected 2/13.
  PutLevel("G-1", 0, {"g1-a", "g1-b"});
  stats()->currentLevelMaxCollectables = 13;
  // The order matters: the level's statistics start while the menu scene is still up, and the G-1
  // scene comes after. That scene is empty, so no ball can refresh the HUD and the count has to
  // come from the scene load itself.
  stats()->OnLevelStart("G-1");
  ASSERT_TRUE(engine::RegisterSceneSource(f->engine, "G-1", gbtest::SceneFixture::Scene("[]")));
  f->engine.scenes().LoadScene("G-1");
  f->Step();
  EXPECT_EQ(CountText(), "2/13");
  EXPECT_TRUE(TimeShown());
}

TEST(GUIControllerTest, ACardTableWithoutATemplateForAModifierIsRefusedNamingIt) {
  // An element's index in the table is the value of its ballModifier: gravityEast is 13 and none
  // is 15. Elements 3 to 10 are null in every case and are not what the errors name. The second
  // list has 15 elements, so it ends just before index 15.
  const struct {
    const char* name;
    std::string list;
    std::string problem;
  } cases[] = {
      {"gravityEast null",
       R"(["cardJump", "cardSizeUp", "cardSizeDown", null, null, null, null, null, null, null,
                              null, "cardGravityWest", "cardGravityNorth", null, "cardGravitySouth", "cardNone"])",
       "no card template for gravityEast (element 13)"},
      {"too short for none",
       R"(["cardJump", "cardSizeUp", "cardSizeDown", null, null, null, null, null, null, null,
                                 null, "cardGravityWest", "cardGravityNorth", "cardGravityEast", "cardGravitySouth"])",
       "no card template for none (element 15)"},
      {"an unknown template",
       R"(["cardJump", "cardSizeUp", "cardSizeDown", null, null, null, null, null, null, null,
                                  null, "cardGravityWest", "cardGravityNorth", "cardGravityEast", "cardGravitySouth",
                                  "noSuchCard"])",
       "element 15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gbtest::CoreFixture f(gbtest::ShippedContent());
    // The capture starts after the fixture is up, so only lines from the failing load are
    // searched.
    engine::LogCapture log;
    EXPECT_FALSE(f.LoadScene(gbtest::SceneFixture::Scene(
        R"([{"name": "HUD", "components": [{"type": "GUIController", "modifierTemplateList": )" + c.list +
        "}]}]")));
    bool named = false;
    // Both the field's name and the problem must stand in the same log line; two separate lines
    // would not tell a level's author where to look.
    for (const std::string& l : log.Lines())
      named |= l.find("field \"modifierTemplateList\"") != std::string::npos &&
               l.find(c.problem) != std::string::npos;
    EXPECT_TRUE(named);
  }
}

TEST(GUIControllerTest, TheFirstHudStaysASecondOneRemovesItself) {
  gbtest::CoreFixture f(gbtest::ShippedContent());
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(
      R"([{"template": "hud", "name": "First"}, {"template": "hud", "name": "Second"}])")));
  f.Step();
  ASSERT_NE(GUIController::instance.Get(), nullptr);
  // Both HUDs come from the same template and differ only by name, so the object's identity shows
  // which of them became the instance.
  EXPECT_EQ(&GUIController::instance->gameObject(), f.Find("First"));
  EXPECT_EQ(f.Find("Second"), nullptr);
  // The next scene's HUD takes over once the old scene is gone.
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([{"template": "hud", "name": "Next"}])"), "Other"));
  f.Step();
  EXPECT_EQ(&GUIController::instance->gameObject(), f.Find("Next"));
}

// A level opened on its own, played from the keyboard: its game manager brings the HUD,
// whose cards and pointer follow the spending and the respawn.
TEST(GUIControllerTest, InALevelTheCardsFollowTheActionButtonAndTheRespawn) {
  // The save target is static and outlives the test, so it is put back at the end. The inner block
  // destroys the game before that, while the target it ran with is still set.
  GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
  gbtest::TempDataFolder folder;
  {
    gbtest::CoreFixture f(gbtest::ShippedContent());
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("G-1"));  // modifiers: [jump]
    f.Step(120);                                         // the ball spawns and lands
    GUIController* hud = GUIController::instance.Get();
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->mods.size(), 1u);
    EXPECT_EQ(hud->levelText->text, "1-1");
    EXPECT_TRUE(hud->pointer->activeSelf());
    // The press and the release get a frame each, so the key is seen going down and then up.
    f.engine.input()->Inject(engine::InputEvent::KeyDown(engine::Key::Space));
    f.Step(1);
    f.engine.input()->Inject(engine::InputEvent::KeyUp(engine::Key::Space));
    f.Step(1);
    // The level has a single card, so spending it also leaves nothing to point at: dimming and
    // hiding are checked by one key press.
    EXPECT_EQ(hud->mods[0]->GetComponent<ModifierCardIcon>()->color, GUIController::kSpent);
    EXPECT_FALSE(hud->pointer->activeSelf());
    // R restarts the segment: the respawn shows the first card again.
    f.engine.input()->Inject(engine::InputEvent::KeyDown(engine::Key::R));
    f.Step(1);
    f.engine.input()->Inject(engine::InputEvent::KeyUp(engine::Key::R));
    // The respawn is not immediate; the second of steps gives it time to finish before the card is
    // checked.
    f.Step(60);
    EXPECT_EQ(hud->mods[0]->GetComponent<ModifierCardIcon>()->color, GUIController::kUnspent);
    EXPECT_TRUE(hud->pointer->activeSelf());
  }
  GameSaveManager::SetTarget(GameSaveManager::BuildTarget());
}

// --- ModifierButtonManager -----------------------------------------------------------

TEST(ModifierButtonManagerTest, ShowsTheNextModifiersIconAndLeavesItAloneForAnEqualOne) {
  gbtest::CoreFixture f;
  std::string icons, children;
  // Builds one child and one icon path for each modifier value from 0 to 15, so the number in an
  // icon's name is the modifier it stands for.
  for (int i = 0; i < 16; ++i) {
    icons += std::string(i ? ", " : "") + "\"Button/I" + std::to_string(i) + "\"";
    children += std::string(i ? ", " : "") + R"({"name": "I)" + std::to_string(i) + "\"}";
  }
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(
      R"([{"name": "Board", "components": [{"type": "BoardManager", "modifierList": ["sizeUp", "sizeUp", "jump"]}]},
          {"name": "Button", "components": [{"type": "ModifierButtonManager", "modifierButtonIcons": [)" +
      icons + "]}], \"children\": [" + children + "]}]")));
  // Returns the numbers of the icons switched on, in rising order, so one comparison checks both
  // the icon that shows and all those that must not.
  auto shown = [&] {
    std::vector<int> out;
    for (int i = 0; i < 16; ++i)
      if (f.Find("Button/I" + std::to_string(i))->activeSelf()) out.push_back(i);
    return out;
  };
  BoardManager* board = BoardManager::instance.Get();
  f.Step(1);
  EXPECT_EQ(shown(), (std::vector<int>{1}));
  // The same kind next: the icons are not touched (one switched off by hand stays off).
  f.Find("Button/I1")->SetActive(false);
  // Positions 0 and 1 both hold sizeUp. The manager compares the next modifier with prevModifier
  // and does nothing when they are equal, so the icon hidden by hand stays hidden.
  board->modifierPosition = 1;
  f.Step(1);
  EXPECT_TRUE(shown().empty());
  board->modifierPosition = 2;
  f.Step(1);
  EXPECT_EQ(shown(), (std::vector<int>{0}));
  // Position 3 is the length of the list. The next modifier then counts as none, but its icon,
  // I15, is not shown either.
  board->modifierPosition = 3;  // all spent
  f.Step(1);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(f.Find("Button")->GetComponent<ModifierButtonManager>()->prevModifier, ballModifier::none);

  // An empty list: every icon hidden.
  board->modifierList.clear();
  board->modifierPosition = 0;
  // prevModifier is already none at this point, so an equal modifier must not stop the hiding: the
  // icon switched on here has to go off because the list is empty.
  f.Find("Button/I5")->SetActive(true);
  f.Step(1);
  EXPECT_TRUE(shown().empty());
}

}  // namespace
}  // namespace game
