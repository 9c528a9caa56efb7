// The HUD never hides the ball. The whole-game route (every level's playthrough, played
// from the main menu on a fresh save) is replayed, and after every frame each HUD widget
// drawn at more than its faded strength must lie clear of the ball. The widgets' world
// rectangles are worked out here from the HUD's own objects, as the player sees them in a
// 16:9 window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/ball/ball_controller.h"
#include "game/ui/gui_controller.h"
#include "support/core_fixture.h"
#include "support/script_replay.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The route's length, from its "# frames: N" line.
int RouteFrames(const std::string& route) {
  const std::string key = "# frames: ";
  const size_t at = route.find(key);
  return at == std::string::npos ? 0 : std::stoi(route.substr(at + key.size()));
}

// A widget drawn at this alpha or less is faded: the ball shows through it.
constexpr float kFaded = 0.35f;

struct Widget {
  engine::GameObject* object;
  engine::Vec2 min, max;
};

// The HUD's widgets that are shown, with their world rectangles under the main camera.
std::vector<Widget> ShownWidgets(GUIController& hud) {
  std::vector<Widget> out;
  auto* canvas = hud.GetComponent<engine::Canvas>();
  engine::Camera* camera = engine::Camera::main();
  if (!canvas || !camera) return out;
  std::vector<engine::GameObject*> objects;
  for (engine::Transform* child : hud.transform().children())
    if (child->gameObject().name() != "Moments" && child->gameObject().name() != "Cards")
      objects.push_back(&child->gameObject());
  for (const auto& card : hud.mods)
    if (card) objects.push_back(card.Get());
  for (engine::GameObject* o : objects) {
    const auto* rect = o->GetComponent<engine::RectTransform>();
    if (!o->activeInHierarchy() || !rect) continue;
    const engine::UiRect r = rect->rect();
    const engine::Vec2 a = camera->ScreenToWorldPoint(canvas->CanvasToScreen(r.min));
    const engine::Vec2 b = camera->ScreenToWorldPoint(canvas->CanvasToScreen(r.max()));
    out.push_back({o, {std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}});
  }
  return out;
}

float Alpha(const engine::GameObject& o) {
  float alpha = 1;
  for (const engine::Transform* t = &o.transform(); t; t = t->parent())
    if (const auto* group = t->gameObject().GetComponent<engine::CanvasGroup>()) alpha *= group->alpha;
  return alpha;
}

TEST(HudOverBallTest, NoWidgetAtFullStrengthCoversTheBallAlongTheWholeRoute) {
  const std::string route = ReadFile(gbtest::ShippedAssets().parent_path() / "tests/app/game_route.txt");
  const int frames = RouteFrames(route);
  ASSERT_GT(frames, 1000);
  gbtest::TempDataFolder data;
  engine::EngineConfig config = gbtest::ShippedContent();
  config.windowWidth = 1280;
  config.windowHeight = 720;
  gbtest::CoreFixture f(config);
  ASSERT_TRUE(gbtest::PlayInputScript(f.engine, route));
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("MainMenu"));

  std::map<std::string, int> fadedFrames;  // per scene: frames with a widget faded over the ball
  std::map<std::string, int> reported;
  for (int frame = 1; frame <= frames; ++frame) {
    f.Step();
    GUIController* hud = GUIController::instance.Get();
    BallController* ball = gbtest::FirstBall();
    if (!hud || !ball || !ball->gameObject().activeInHierarchy()) continue;
    const std::string scene = f.engine.scenes().activeScene().name;
    const engine::Vec2 c = ball->transform().position().xy();
    const float radius = 0.5f * std::fabs(ball->transform().lossyScale().x);
    for (const Widget& w : ShownWidgets(*hud)) {
      const engine::Vec2 near{std::clamp(c.x, w.min.x, w.max.x), std::clamp(c.y, w.min.y, w.max.y)};
      if ((c - near).SqrLength() > radius * radius) continue;
      const float alpha = Alpha(*w.object);
      if (alpha <= kFaded) {
        ++fadedFrames[scene];
        continue;
      }
      if (reported[scene]++ < 3)
        ADD_FAILURE() << scene << ", frame " << frame << ": the HUD's " << w.object->name() << " at alpha "
                      << alpha << " covers the ball at (" << c.x << ", " << c.y << ")";
    }
  }
  EXPECT_EQ(f.engine.scenes().activeScene().name, "StarOverWorld") << "the route played to its end";
  // The route does pass under the HUD (the ceiling routes of G-2, B-1, W-2 ...): the
  // check above has looked at the fade, not at nothing.
  for (const char* level : {"G-2", "B-1", "P-2-2", "W-2"})
    EXPECT_GT(fadedFrames[level], 0) << level << " passes under the HUD";
}

}  // namespace
}  // namespace game
