#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/engine.h"
#include "engine/render/draw_target.h"
#include "engine/render/render_context.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
  float rw = referenceResolution.x > 0 ? referenceResolution.x : 1280;
  float rh = referenceResolution.y > 0 ? referenceResolution.y : 720;
  float w = screenWidth > 0 ? static_cast<float>(screenWidth) : rw;
  float h = screenHeight > 0 ? static_cast<float>(screenHeight) : rh;
  float m = std::isfinite(matchWidthOrHeight) ? Clamp01(matchWidthOrHeight) : 0.5f;
  // Averaging logarithms lets opposite changes cancel: 2560 x 360 against 1280 x 720 has ratios 2
  // and 0.5, so a blend of 0.5 gives scale 1, where a plain average would give 1.25.
  const float scale = std::exp2(Lerp(std::log2(w / rw), std::log2(h / rh), m));
  // Makes the canvas exactly minWidth units wide. At 720 x 1280 with the default reference and
  // blend the scale is 1 and the width 720; a minWidth of 960 lowers the scale to 0.75.
  if (minWidth > 0 && std::isfinite(minWidth) && w / scale < minWidth) return w / minWidth;
  return scale;
}

void Canvas::Layout(int screenWidth, int screenHeight) {
  ++layoutPasses_;
  seen_.rects.clear();
  seen_.texts.clear();
  seen_.images.clear();
  scale_ = ScaleFor(screenWidth, screenHeight);
  screenHeight_ = static_cast<float>(screenHeight > 0 ? screenHeight : 720);
  size_ = {static_cast<float>(screenWidth > 0 ? screenWidth : 1280) / scale_, screenHeight_ / scale_};
  selectables_.clear();
  UiRect root{{0, 0}, size_};
  if (auto* rt = GetComponent<RectTransform>()) {
    rt->SetRect(root);
    seen_.rects.push_back({rt, {}, {}, {}, {}, {}, {}});
  }
  LayoutChildren(gameObject(), root);
  // Noted as the pass leaves them, to be compared before the next one.
  Reread(seen_, seen_, screenWidth, screenHeight);
  treeEditsSeen_ = gameObject().branchEdits();
  laidOut_ = true;
}

void Canvas::Reread(const Seen& from, Seen& into, int screenWidth, int screenHeight) const {
  into.width = screenWidth;
  into.height = screenHeight;
  into.referenceResolution = referenceResolution;
  into.matchWidthOrHeight = matchWidthOrHeight;
  into.minWidth = minWidth;
  into.rects.resize(from.rects.size());
  for (size_t i = 0; i < from.rects.size(); ++i) {
    RectTransform* rt = from.rects[i].rt;
    into.rects[i] = {rt,        rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta,
                     rt->rect()};
  }
  into.texts.resize(from.texts.size());
  for (size_t i = 0; i < from.texts.size(); ++i)
    into.texts[i] = {from.texts[i].text, from.texts[i].text->drawnRect()};
  into.images.resize(from.images.size());
  for (size_t i = 0; i < from.images.size(); ++i)
    into.images[i] = {from.images[i].image, from.images[i].image->blocksInput};
}

bool Canvas::Unchanged(int screenWidth, int screenHeight) const {
  if (seen_.width != screenWidth || seen_.height != screenHeight ||
      !(seen_.referenceResolution == referenceResolution) || seen_.matchWidthOrHeight != matchWidthOrHeight ||
      seen_.minWidth != minWidth)
    return false;
  // Compared as bits, in one block per rectangle: the check runs every frame over every
  // shown widget. (A value that only changes between 0 and -0 brings one needless pass.)
  static_assert(sizeof(RectSeen) == sizeof(void*) + 14 * sizeof(float), "RectSeen has no padding");
  for (const RectSeen& r : seen_.rects) {
    const RectTransform& rt = *r.rt;
    const RectSeen now{r.rt,         rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition,
                       rt.sizeDelta, rt.rect()};
    if (std::memcmp(&now, &r, sizeof now) != 0) return false;
  }
  for (const TextSeen& t : seen_.texts)
    if (!(t.drawn == t.text->drawnRect())) return false;
  for (const ImageSeen& i : seen_.images)
    if (i.blocksInput != i.image->blocksInput) return false;
  return true;
}

void Canvas::Layout() {
  RenderSystem* r = engine().render();
  Layout(r ? r->targetWidth() : 1280, r ? r->targetHeight() : 720);
}

bool Canvas::LayoutIfChanged(int screenWidth, int screenHeight) {
  RenderSystem* r = engine().render();
  const bool always = r && r->layoutUiEveryPass;
  // With the same tree the values the last pass left can be read again and compared;
  // after an edit of the tree its pointers may be stale, so it is laid out unread.
  const bool sameTree = laidOut_ && !always && treeEditsSeen_ == gameObject().branchEdits();
  if (sameTree) {
    if (settled_ && Unchanged(screenWidth, screenHeight)) return false;
    Reread(seen_, before_, screenWidth, screenHeight);
  }
  Layout(screenWidth, screenHeight);
  // Settled when this pass found and left everything alike: the next would change nothing.
  settled_ = sameTree && before_ == seen_ && treeEditsSeen_ == gameObject().branchEdits();
  return true;
}

bool Canvas::LayoutIfChanged() {
  RenderSystem* r = engine().render();
  return LayoutIfChanged(r ? r->targetWidth() : 1280, r ? r->targetHeight() : 720);
}

void Canvas::ForceUpdateCanvases(Engine& engine) {
  ForEachCanvas(engine, [](Canvas& c) { c.LayoutIfChanged(); });
}

RenderSystem* Canvas::RenderOf(Engine& engine) {
  return engine.render();
}

std::vector<Canvas*> Canvas::CanvasesOf(Engine& engine) {
  std::vector<Canvas*> out;
  RenderSystem* r = engine.render();
  if (!r) return out;
  for (Renderer* renderer : r->OverlayOrder())
    if (!renderer->destroyed())
      if (auto* c = dynamic_cast<Canvas*>(renderer)) out.push_back(c);
  return out;
}

void Canvas::LayoutChildren(GameObject& object, const UiRect& rect) {
  if (object.activeInHierarchy()) {
    for (const auto& c : object.components()) {
      // A panel that blocks input hides the widgets under it (drawn before it) from the
      // pointer and the navigation.
      if (auto* img = dynamic_cast<Image*>(c.get())) {
        seen_.images.push_back({img, false});
        if (img->blocksInput && img->isActiveAndEnabled())
          std::erase_if(selectables_, [&](Selectable* s) { return rect.Contains(s->rect().center()); });
      }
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
    // A hidden object is laid out but not watched: it is neither drawn nor reached by
    // input, and showing it is an edit of the branch, which brings a pass.
    const bool shown = child.activeInHierarchy();
    UiRect childRect = rect;
    if (auto* rt = child.GetComponent<RectTransform>()) {
      if (!(group && group->Places(child))) rt->SetRect(rt->RectIn(rect));
      childRect = rt->rect();
      if (shown) seen_.rects.push_back({rt, {}, {}, {}, {}, {}, {}});
    }
    if (shown)
      if (auto* text = child.GetComponent<Text>()) seen_.texts.push_back({text, {}});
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
  LayoutIfChanged(ctx.target.width(), ctx.target.height());
  UiDrawContext ui{ctx.system, ctx.target, Affine2{scale_, 0, 0, -scale_, 0, screenHeight_}, scale_};
  DrawTree(gameObject(), ui, true);
  // Input reads the layout of the frame size the game runs at, not of a screenshot's.
  if (ctx.target.width() != ctx.system.targetWidth() || ctx.target.height() != ctx.system.targetHeight())
    LayoutIfChanged();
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
