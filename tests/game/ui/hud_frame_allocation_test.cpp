// A level's frame with the HUD drawn, the clock text changing every frame, allocates
// nothing of its own once every digit has been drawn: the program's allocations go
// through operator new, counted here for the whole test binary (SDL's own go through
// malloc and are not counted).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "game/ui/gui_controller.h"
#include "support/shipped_content.h"
#include "support/stats_fixture.h"

namespace {
std::atomic<long> g_news{0};
}  // namespace

void* operator new(std::size_t n) {
  g_news.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  g_news.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace game {
namespace {

class HudFrameAllocationTest : public gbtest::StatsFixture {
 protected:
  HudFrameAllocationTest() : StatsFixture(gbtest::ShippedAssets().string()) {}
};

TEST_F(HudFrameAllocationTest, ADrawnFrameWithATickingClockAllocatesNothing) {
  ASSERT_TRUE(f->LoadScene(gbtest::SceneFixture::Scene(R"([
      {"name": "GameManager", "components": [
         {"type": "GameSaveManager"}, {"type": "Stats"}, {"type": "GameManager", "FadeImg": "GameManager/Fade"}],
       "children": [{"name": "Fade", "components": [{"type": "ScreenRectRenderer"}]}, {"template": "hud"}]},
      {"name": "Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
      {"name": "Board", "components": [{"type": "BoardManager", "modifierList": ["jump", "gravityNorth", "sizeUp"]}]},
      {"name": "Settings", "components": [{"type": "LevelSettings", "isOverworld": false}]}])"),
                           "G-2"));
  if (!f->engine.render()->fonts().Get(16)) GTEST_SKIP() << "no font on this machine";
  auto frame = engine::OffscreenTarget::Create(1280, 720);
  ASSERT_TRUE(frame);
  auto play = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      f->Step(1);
      f->engine.render()->DrawInto(frame->target(), 1);
    }
  };
  play(130);  // every digit of the clock has been drawn, the title card has gone
  const std::string before = GUIController::instance->timeText->text;
  const long news = g_news.load();
  play(120);
  EXPECT_EQ(g_news.load() - news, 0) << "allocations in 120 frames";
  EXPECT_NE(GUIController::instance->timeText->text, before);  // the clock did tick
}

}  // namespace
}  // namespace game
