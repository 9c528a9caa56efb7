#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render/draw_target.h"
#include "engine/render/render_context.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/selectable.h"

namespace engine {

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
  float rw = referenceResolution.x > 0 ? referenceResolution.x : 1280;
  float rh = referenceResolution.y > 0 ? referenceResolution.y : 720;
  float w = screenWidth > 0 ? static_cast<float>(screenWidth) : rw;
  float h = screenHeight > 0 ? static_cast<float>(screenHeight) : rh;
  float m = std::isfinite(matchWidthOrHeight) ? Clamp01(matchWidthOrHeight) : 0.5f;
  const float scale = std::exp2(Lerp(std::log2(w / rw), std::log2(h / rh), m));
  if (minWidth > 0 && std::isfinite(minWidth) && w / scale < minWidth) return w / minWidth;
  return scale;
}

void Canvas::Layout(int screenWidth, int screenHeight) {
  scale_ = ScaleFor(screenWidth, screenHeight);
  screenHeight_ = static_cast<float>(screenHeight > 0 ? screenHeight : 720);
  size_ = {static_cast<float>(screenWidth > 0 ? screenWidth : 1280) / scale_, screenHeight_ / scale_};
  selectables_.clear();
  UiRect root{{0, 0}, size_};
  if (auto* rt = GetComponent<RectTransform>()) rt->SetRect(root);
  LayoutChildren(gameObject(), root);
}

void Canvas::Layout() {
  RenderSystem* r = engine().render();
  Layout(r ? r->targetWidth() : 1280, r ? r->targetHeight() : 720);
}

void Canvas::ForceUpdateCanvases(Engine& engine) {
  ForEachCanvas(engine, [](Canvas& c) { c.Layout(); });
}

RenderSystem* Canvas::RenderOf(Engine& engine) {
  return engine.render();
}

std::vector<Canvas*> Canvas::CanvasesOf(Engine& engine) {
  std::vector<Canvas*> out;
  RenderSystem* r = engine.render();
  if (!r) return out;
  for (Renderer* renderer : r->DrawOrder())
    if (renderer && renderer->overlay() && !renderer->destroyed())
      if (auto* c = dynamic_cast<Canvas*>(renderer)) out.push_back(c);
  return out;
}

void Canvas::LayoutChildren(GameObject& object, const UiRect& rect) {
  if (object.activeInHierarchy()) {
    for (const auto& c : object.components()) {
      // A panel that blocks input hides the widgets under it (drawn before it) from the
      // pointer and the navigation.
      if (auto* img = dynamic_cast<Image*>(c.get()); img && img->blocksInput && img->isActiveAndEnabled())
        std::erase_if(selectables_, [&](Selectable* s) { return rect.Contains(s->rect().center()); });
    }
    for (const auto& c : object.components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled())
        selectables_.push_back(s);
  }
  LayoutGroup* group = object.GetComponent<LayoutGroup>();
  if (group && !(group->enabled() && object.activeInHierarchy())) group = nullptr;
  if (group) group->Arrange(rect);
  for (Transform* t : object.transform().children()) {
    GameObject& child = t->gameObject();
    if (child.destroyed() || child.GetComponent<Canvas>()) continue;
    UiRect childRect = rect;
    if (auto* rt = child.GetComponent<RectTransform>()) {
      if (!(group && group->Places(child))) rt->SetRect(rt->RectIn(rect));
      childRect = rt->rect();
    }
    LayoutChildren(child, childRect);
  }
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
  return {p.x / scale_, (screenHeight_ - p.y) / scale_};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
  return {p.x * scale_, screenHeight_ - p.y * scale_};
}

void Canvas::Draw(RenderContext& ctx) {
  Layout(ctx.target.width(), ctx.target.height());
  UiDrawContext ui{ctx.system, ctx.target, Affine2{scale_, 0, 0, -scale_, 0, screenHeight_}, scale_};
  DrawTree(gameObject(), ui, true);
  // Input reads the layout of the frame size the game runs at, not of a screenshot's.
  if (ctx.target.width() != ctx.system.targetWidth() || ctx.target.height() != ctx.system.targetHeight())
    Layout();
}

void Canvas::DrawTree(GameObject& object, UiDrawContext& ctx, bool root) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  if (!root && object.GetComponent<Canvas>()) return;
  const float outer = ctx.alpha;
  if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled())
    ctx.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  for (const auto& c : object.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->destroyed()) {
      g->groupAlpha_ = ctx.alpha;
      g->DrawGraphic(ctx, g->rect());
      g->groupAlpha_ = 1;
    }
  for (Transform* t : object.transform().children()) DrawTree(t->gameObject(), ctx, false);
  ctx.alpha = outer;
}

}  // namespace engine
