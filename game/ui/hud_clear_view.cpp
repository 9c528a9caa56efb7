/*
 * Fades HUD widgets by comparing them with balls and portals in world space. Update refreshes the
 * canvas layout, gathers the circles to keep visible into keep_, then runs each listed widget and
 * each GUIController card through Fade, which reads both results, so that order must hold. Portals
 * are looked up only at Awake and after a scene load, while their positions and the balls are read
 * anew every frame.
 */
#include "game/ui/hud_clear_view.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/level/end_controller.h"
#include "game/ui/gui_controller.h"

namespace game {

void HudClearView::DeclareFields(engine::FieldList<HudClearView>& f) {
  f.Field("widgets", &HudClearView::widgets)
      .Field("fadedAlpha", &HudClearView::fadedAlpha)
      .Limits(0, 1)
      .Field("margin", &HudClearView::margin)
      .Limits(0, 10)
      .Field("recoverTime", &HudClearView::recoverTime)
      .Limits(0, 10);
}

void HudClearView::Awake() {
  // The subscription serves later scenes; the direct call covers portals already present when this
  // component wakes.
  engine().scenes().sceneLoaded.Subscribe(this, [this](const engine::SceneInfo&) { FindPortals(); });
  FindPortals();
}

void HudClearView::FindPortals() {
  portals_.clear();
  for (EndController* end : engine().FindComponents<EndController>()) portals_.push_back(&end->gameObject());
}

bool HudClearView::WorldArea(const engine::GameObject& widget, Area& out) const {
  const auto* canvas = GetComponent<engine::Canvas>();
  engine::Camera* camera = engine::Camera::main();
  return canvas && camera && AreaUnder(widget, *canvas, camera->projection(), out);
}

bool HudClearView::AreaUnder(const engine::GameObject& widget, const engine::Canvas& canvas,
                             const engine::OrthoProjection& view, Area& out) {
  const auto* rect = widget.GetComponent<engine::RectTransform>();
  if (!rect) return false;
  const engine::UiRect r = rect->rect();
  const engine::Vec2 a = view.ScreenToWorld(canvas.CanvasToScreen(r.min));
  const engine::Vec2 b = view.ScreenToWorld(canvas.CanvasToScreen(r.max()));
  // The conversion may swap the corners' order on an axis, so each axis is sorted: (2, 5) and (4,
  // 3) give min (2, 3) and max (4, 5).
  out = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  return out.min.x < out.max.x && out.min.y < out.max.y;
}

float HudClearView::AlphaOf(const engine::GameObject& widget) {
  const auto* group = widget.GetComponent<engine::CanvasGroup>();
  return group ? group->alpha : 1.0f;
}

void HudClearView::FindKeep() {
  keep_.clear();
  auto add = [&](const engine::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    const auto* circle = o.GetComponent<engine::CircleCollider2D>();
    // A mirrored object has a negative scale, which would make the radius negative. Only x is
    // used, so a uniform scale is assumed.
    const float scale = std::fabs(o.transform().lossyScale().x);
    keep_.push_back({o.transform().position().xy(), (circle ? circle->radius() : 0.5f) * scale});
  };
  if (const GameManager* gm = GameManager::instance.Get())
    if (const MultiplayerController* players = gm->multiplayerController.Get())
      for (const auto& ball : players->balls)
        if (const BallController* b = ball.Get()) add(b->gameObject());
  for (const auto& portal : portals_)
    if (const engine::GameObject* o = portal.Get()) add(*o);
}

void HudClearView::Fade(engine::GameObject& widget, float dt, const engine::Canvas& canvas,
                        const engine::OrthoProjection& view) {
  // An inactive widget keeps its alpha, and its recovery resumes once it is active again.
  if (!widget.activeInHierarchy()) return;
  Area area;
  bool covers = false;
  if (AreaUnder(widget, canvas, view, area)) {
    for (const Circle& c : keep_) {
      // The nearest point of the rectangle to the circle's centre.
      const engine::Vec2 near{std::clamp(c.centre.x, area.min.x, area.max.x),
                              std::clamp(c.centre.y, area.min.y, area.max.y)};
      // With radius 0.5 and margin 0.3 the reach is 0.8: a centre 0.6 from the rectangle counts as
      // covered (0.36 <= 0.64). A centre inside is its own nearest point, at distance 0.
      const float reach = c.radius + margin;
      if ((c.centre - near).SqrLength() <= reach * reach) {
        covers = true;
        break;
      }
    }
  }
  auto* group = widget.GetComponent<engine::CanvasGroup>();
  if (!group) {
    // A widget gets a group only when first covered; without one it is already at full strength.
    if (!covers) return;
    group = widget.AddComponent<engine::CanvasGroup>();
  }
  // Covering takes effect in one frame and never raises a lower alpha. Recovery is linear: from
  // 0.3 with recoverTime 0.25, a 0.05 s frame adds 0.14, reaching 1 in five frames. A recoverTime
  // of 0 skips the division and restores 1 at once.
  if (covers)
    group->alpha = std::min(group->alpha, fadedAlpha);
  else
    group->alpha =
        recoverTime > 0 ? std::min(1.0f, group->alpha + dt * (1 - fadedAlpha) / recoverTime) : 1.0f;
}

void HudClearView::Update() {
  auto* canvas = GetComponent<engine::Canvas>();
  engine::Camera* camera = engine::Camera::main();
  if (!canvas || !camera) return;
  // The rectangles of this frame, as they will be drawn (laid out again only if changed).
  canvas->LayoutIfChanged();
  FindKeep();
  const engine::OrthoProjection view = camera->projection();
  // Unscaled, so recovery keeps its pace whatever the game's time scale.
  const float dt = engine().time().unscaledDeltaTime();
  for (const auto& w : widgets)
    if (engine::GameObject* o = w.Get()) Fade(*o, dt, *canvas, view);
  if (const GUIController* hud = GetComponent<GUIController>())
    for (const auto& card : hud->mods)
      if (engine::GameObject* o = card.Get()) Fade(*o, dt, *canvas, view);
}

}  // namespace game
