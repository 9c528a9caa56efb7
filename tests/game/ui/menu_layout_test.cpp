// The shipped menus in windows of every shape, 4:3 to 21:9 and portrait, in every
// language the game has (the longest translation included): every text and
// every control of the main menu, the options and the credits lies whole inside the
// window, and every text inside its own rectangle (nothing cut at the sides, nothing
// spilling over its neighbours).
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/language.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save_manager.h"
#include "game/ui/menu_controller.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"
#include "support/ui_rect_checks.h"

namespace game {
namespace {

using engine::UiRect;
using gbtest::Inside;
using gbtest::Str;

// Checks every active object under `o` with a rectangle, and every text's drawn block.
void ExpectWhole(engine::GameObject& o, const UiRect& canvas, const std::string& where) {
  if (!o.activeInHierarchy()) return;
  if (const auto* rt = o.GetComponent<engine::RectTransform>()) {
    EXPECT_TRUE(Inside(rt->rect(), canvas)) << where << ": " << o.name() << " " << Str(rt->rect());
    if (const auto* t = o.GetComponent<engine::Text>(); t && !t->text.empty()) {
      EXPECT_GT(t->drawnRect().size.x, 0) << where << ": " << o.name();
      EXPECT_TRUE(Inside(t->drawnRect(), rt->rect()))
          << where << ": " << o.name() << " text " << Str(t->drawnRect()) << " in " << Str(rt->rect());
    }
  }
  for (engine::Transform* child : o.transform().children()) ExpectWhole(child->gameObject(), canvas, where);
}

TEST(MenuLayoutTest, EveryMenuIsWholeInsideTheWindowInEveryShape) {
  GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
  {
    gbtest::TempDataFolder folder;
    gbtest::CoreFixture f(gbtest::ShippedContent());
    engine::Language::Init(GRAVBALL_TEST_LOCALE_DIR);
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("MainMenu"));
    f.Step(10);
    MenuController* menus = GameManager::instance->menuController.Get();
    ASSERT_NE(menus, nullptr);
    engine::GameObject* root = f.Find("GameManager/Menus");
    ASSERT_NE(root, nullptr);
    auto* canvas = root->GetComponent<engine::Canvas>();
    const struct {
      int w, h;
    } sizes[] = {{1280, 720}, {800, 600}, {1920, 1080}, {2560, 1080}, {720, 1280}, {600, 900}};
    for (const auto& language : engine::Language::Languages())
      for (const char* panel : {"Main", "Options", "Credits"}) {
        engine::Language::Use(language.code);
        if (std::string(panel) != "Main") menus->_animator->SetTrigger(panel);
        f.Step(10);
        ASSERT_TRUE(f.Find(std::string("GameManager/Menus/") + panel)->activeSelf()) << panel;
        for (const auto& s : sizes) {
          const std::string where = std::string(language.code) + " " + panel + " " + std::to_string(s.w) +
                                    "x" + std::to_string(s.h);
          f.engine.render()->SetTargetSize(s.w, s.h);
          auto frame = engine::OffscreenTarget::Create(s.w, s.h);
          ASSERT_TRUE(frame);
          for (int i = 0; i < 2; ++i) {
            f.Step(1);
            f.engine.render()->DrawInto(frame->target(), 1);
          }
          const UiRect whole{{0, 0}, canvas->size()};
          ExpectWhole(*f.Find(std::string("GameManager/Menus/") + panel), whole, where);
        }
        if (std::string(panel) != "Main") menus->_animator->SetTrigger("Back");
        f.Step(10);
      }
  }
  engine::Language::Use("");
  GameSaveManager::SetTarget(GameSaveManager::BuildTarget());
}

}  // namespace
}  // namespace game
