// The shipped HUD in windows of every shape: each widget inside the safe area, none over
// another, every text inside its plate, the gem beside the count, the pointer on its card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/language.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/gui_controller.h"
#include "game/ui/hud_layout.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/ui_rect_checks.h"

namespace game {
namespace {

using engine::UiRect;
using gbtest::Inside;
using gbtest::Str;

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST(HudLayoutTest, EveryWidgetStaysWholeInsideTheSafeAreaInEveryWindowShape) {
  struct Case {
    int w, h;
    bool ownRowInLevel, ownRowInHub;  // the cards below the texts (a hub shows no time)
  };
  const Case cases[] = {{1024, 768, false, false}, {1280, 720, false, false}, {2560, 1080, false, false},
                        {640, 360, false, false},  {720, 1280, true, true},   {600, 700, true, false},
                        {3840, 2160, false, false}};
  engine::Language::Init(GRAVBALL_TEST_LOCALE_DIR);
  // Every language at 100 % and at the largest text size, English at 125 % too.
  for (const float textScale : {1.0f, 1.25f, 1.5f})
    for (const auto& language : engine::Language::Languages())
      for (const bool inHub : {false, true}) {
        for (const Case& c : cases) {
          if (textScale == 1.25f && std::string(language.code) != "en") continue;
          engine::Language::Use(language.code);
          gbtest::CoreFixture f{gbtest::ShippedContent()};
          // The longest list of the shipped levels, eight cards, and a long time and count.
          ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
        {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "MultiplayerController"}]},
        {"template": "hud"},
        {"name": "Board", "components": [{"type": "BoardManager", "modifierList":
          ["jump", "sizeUp", "sizeDown", "gravityWest", "gravityNorth", "gravityEast", "gravitySouth", "jump"]}]}])")));
          GUIController* hud = GUIController::instance.Get();
          ASSERT_NE(hud, nullptr);
          hud->timeText->text = "59:59:99";
          hud->levelText->text = inHub ? "World 5" : "5-12";
          hud->collectablesText->text = inHub ? "188" : "13/13";
          hud->timeText->gameObject().SetActive(!inHub);
          f.engine.render()->SetAccessibility({false, false, false, textScale});
          f.engine.render()->SetTargetSize(c.w, c.h);
          auto frame = engine::OffscreenTarget::Create(c.w, c.h);
          ASSERT_TRUE(frame);
          // The first pass measures the texts, the next ones size the plates to them and put
          // the pointer on its card.
          for (int i = 0; i < 3; ++i) {
            f.Step(1);
            f.engine.render()->DrawInto(frame->target(), 1);
          }
          const std::string where = std::string(language.code) + " " + std::to_string(c.w) + "x" +
                                    std::to_string(c.h) + (inHub ? " hub" : " level") + " text " +
                                    std::to_string(static_cast<int>(textScale * 100)) + "%";
          auto* canvas = hud->GetComponent<engine::Canvas>();
          const auto* layout = hud->GetComponent<HudLayout>();
          ASSERT_NE(layout, nullptr);
          const engine::Vec2 size = canvas->size();
          const float inset = layout->InsetFor(size);
          const UiRect safe{{inset, inset}, {size.x - 2 * inset, size.y - 2 * inset}};

          std::vector<std::pair<std::string, UiRect>> widgets;
          for (engine::Text* t : {hud->timeText.Get(), hud->levelText.Get(), hud->collectablesText.Get()}) {
            if (!t->gameObject().activeSelf()) continue;
            const UiRect plate = t->GetComponent<engine::RectTransform>()->rect();
            widgets.emplace_back(t->gameObject().name(), plate);
            EXPECT_TRUE(Inside(t->drawnRect(), plate)) << where << ": " << t->gameObject().name() << " text "
                                                       << Str(t->drawnRect()) << " plate " << Str(plate);
            EXPECT_GT(t->drawnRect().size.x, 0) << where;
          }
          // The gem stands just left of the count's plate, centred on it.
          ASSERT_NE(layout->countIcon.Get(), nullptr);
          const UiRect gem = layout->countIcon->rect();
          const UiRect count = hud->collectablesText->GetComponent<engine::RectTransform>()->rect();
          widgets.emplace_back("gem", gem);
          EXPECT_LE(gem.max().x, count.min.x + 0.5f) << where;
          EXPECT_LE(count.min.x - gem.max().x, layout->gap) << where;
          EXPECT_NEAR(gem.center().y, count.center().y, 1) << where;
          ASSERT_EQ(hud->mods.size(), 8u);
          for (size_t i = 0; i < hud->mods.size(); ++i)
            widgets.emplace_back("card " + std::to_string(i),
                                 hud->mods[i]->GetComponent<engine::RectTransform>()->rect());
          for (size_t i = 0; i < widgets.size(); ++i) {
            EXPECT_TRUE(Inside(widgets[i].second, safe)) << where << ": " << widgets[i].first << " "
                                                         << Str(widgets[i].second) << " out of " << Str(safe);
            for (size_t j = i + 1; j < widgets.size(); ++j)
              EXPECT_FALSE(Overlap(widgets[i].second, widgets[j].second))
                  << where << ": " << widgets[i].first << " over " << widgets[j].first;
          }
          // Larger texts may push the cards onto a row of their own sooner.
          if (std::string(language.code) == "en" && textScale == 1.0f) {
            EXPECT_EQ(layout->cardsOnOwnRow(), inHub ? c.ownRowInHub : c.ownRowInLevel) << where;
          }
          // The pointer frames the first card.
          const UiRect pointer = hud->pointer->GetComponent<engine::RectTransform>()->rect();
          EXPECT_TRUE(hud->pointer->activeSelf()) << where;
          EXPECT_TRUE(Inside(widgets[widgets.size() - 8].second, pointer)) << where;
          // Texts at least 12 pixels tall, so they are read without effort.
          EXPECT_GE(hud->collectablesText->rasterPixelSize(), 12) << where;
          // The text size shows: the count is drawn that much larger than at 100 %.
          const float em = hud->collectablesText->fontSize * canvas->scaleFactor();
          EXPECT_GE(hud->collectablesText->rasterPixelSize(), static_cast<int>(em * textScale * 0.9f))
              << where;
        }
      }
  engine::Language::Use("");
}

}  // namespace
}  // namespace game
