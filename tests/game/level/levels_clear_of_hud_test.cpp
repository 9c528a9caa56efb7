// The HUD is drawn over the top of every level: its modifier cards in the middle, the time,
// the level's number and the gem count at the sides. Nothing the player has to see may lie
// under them: a spike strip, a gem, a laser, a portal, a platform or another piece there
// is hidden (the cards once hid most of B-3's ceiling spikes, and the bridge and the ferry
// of P-3-2 and P-2-2). A long strip that runs on in plain view past a widget may pass
// under it. Each shipped level is loaded as it starts, in the usual 16:9 window, and the
// area under each widget is searched for such pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/level/bouncer.h"
#include "game/level/collectable_controller.h"
#include "game/level/end_controller.h"
#include "game/level/laser_controller.h"
#include "game/level/magic_jar.h"
#include "game/level/moving_platform_controller.h"
#include "game/level/platfrom_break.h"
#include "game/level/rotating_platform_controller.h"
#include "game/level/stickty_object.h"
#include "game/ui/gui_controller.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"

namespace game {
namespace {

// What a player must see, or "" for anything else (walls, floors, triggers of the HUD).
std::string Kind(const engine::GameObject& o) {
  if (o.tag() == "Border") return "deadly border";
  if (o.GetComponent<CollectableController>()) return "gem";
  if (o.GetComponent<LaserController>()) return "laser";
  if (o.GetComponent<EndController>()) return "portal";
  if (o.GetComponent<MovingPlatformController>() || o.GetComponent<RotatingPlatformController>())
    return "moving platform";
  // The blue fields of bridges that show are not here: they are large areas, whose edges
  // may pass under a widget while the rest shows (W-3-2's two, on either side of the cards).
  if (o.GetComponent<MagicJar>() || o.GetComponent<Bouncer>() || o.GetComponent<SticktyObject>() ||
      o.GetComponent<PlatfromBreak>())
    return "piece";
  return "";
}

struct Widget {
  std::string name;
  engine::Vec2 worldMin, worldMax;
};

// The HUD's widgets as world rectangles under the main camera.
std::vector<Widget> HudWidgets(GUIController& hud) {
  auto* canvas = hud.GetComponent<engine::Canvas>();
  engine::Camera* camera = engine::Camera::main();
  std::vector<Widget> out;
  auto add = [&](const std::string& name, const engine::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    const engine::UiRect r = o.GetComponent<engine::RectTransform>()->rect();
    const engine::Vec2 a = camera->ScreenToWorldPoint(canvas->CanvasToScreen(r.min));
    const engine::Vec2 b = camera->ScreenToWorldPoint(canvas->CanvasToScreen(r.max()));
    out.push_back({name, {std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}});
  };
  for (size_t i = 0; i < hud.mods.size(); ++i)
    if (hud.mods[i]) add("card " + std::to_string(i + 1), *hud.mods[i]);
  for (engine::Text* t : {hud.timeText.Get(), hud.levelText.Get(), hud.collectablesText.Get()})
    if (t) add(t->gameObject().name(), t->gameObject());
  // The gem beside the count.
  for (engine::Transform* child : hud.transform().children())
    if (child->gameObject().name() == "Gem") add("gem icon", child->gameObject());
  return out;
}

// Whether a border strip under the widget goes on, in plain view, at least 2 units beyond
// one of its sides at height y: a long strip (a ceiling of spikes) shows where it is.
bool RunsOnPast(engine::Engine& engine, engine::Collider2D& strip, const Widget& w, float y) {
  for (const float x : {w.worldMin.x - 2, w.worldMax.x + 2}) {
    for (engine::Collider2D* c : engine.physics()->OverlapCircleAll({x, y}, 0.05f, true))
      if (c == &strip) return true;
  }
  return false;
}

TEST(LevelsClearOfHudTest, NothingThePlayerMustSeeLiesUnderTheHud) {
  const char* levels[] = {"G-1",   "G-1-2", "G-2",   "G-3",   "G-4",   "G-4-2", "B-1",   "B-2",   "B-2-2",
                          "B-3",   "B-3-2", "B-4",   "B-4-2", "P-1",   "P-1-2", "P-2",   "P-2-2", "P-3",
                          "P-3-2", "P-4",   "P-4-2", "W-1",   "W-1-2", "W-2",   "W-2-2", "W-3",   "W-3-2",
                          "W-4",   "W-4-2", "R-1",   "R-1-2", "R-2",   "R-2-2", "R-3",   "R-3-2", "R-4",
                          "R-4-2", "S-1",   "S-2",   "S-3",   "S-4",   "S-4-2"};
  for (const char* level : levels) {
    SCOPED_TRACE(level);
    engine::EngineConfig config = gbtest::ShippedContent();
    config.offscreenRender = true;
    config.windowWidth = 1280;
    config.windowHeight = 720;
    gbtest::CoreFixture f(config);
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow(level));
    // The ball is placed and the HUD laid out with the level's cards. Platforms have not
    // moved far yet: they are checked where the level puts them.
    f.Step(20);
    GUIController* hud = GUIController::instance.Get();
    ASSERT_NE(hud, nullptr);
    const std::vector<Widget> widgets = HudWidgets(*hud);
    ASSERT_GE(widgets.size(), 4u) << "the cards and the texts";
    std::set<std::string> reported;
    for (const Widget& w : widgets) {
      ASSERT_LT(w.worldMin.x, w.worldMax.x);
      // Every 0.1 units under the widget.
      for (float x = w.worldMin.x; x <= w.worldMax.x; x += 0.1f) {
        for (float y = w.worldMin.y; y <= w.worldMax.y; y += 0.1f) {
          for (engine::Collider2D* c : f.engine.physics()->OverlapCircleAll({x, y}, 0.05f, true)) {
            const engine::GameObject& o = c->gameObject();
            const std::string kind = Kind(o);
            if (kind.empty() || !reported.insert(w.name + o.name()).second) continue;
            if (kind == "deadly border" && RunsOnPast(f.engine, *c, w, y)) continue;
            ADD_FAILURE() << level << ": " << kind << " \"" << o.name() << "\" lies under the HUD's "
                          << w.name << " (world x " << w.worldMin.x << " to " << w.worldMax.x << ", y "
                          << w.worldMin.y << " to " << w.worldMax.y << ")";
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace game
