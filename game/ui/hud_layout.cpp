#include "game/ui/hud_layout.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/gui_controller.h"

namespace game {
namespace {

using engine::RectTransform;
using engine::Vec2;

RectTransform* RectOf(engine::Text* text) {
  return text ? text->GetComponent<RectTransform>() : nullptr;
}

// Anchors and pivot at one corner point of the parent, moved by `at`.
void PinTo(RectTransform& rt, Vec2 corner, Vec2 at) {
  // With anchors and pivot on one point, sizeDelta is the widget's actual size and `at` is the
  // offset from that corner to the same corner of the widget.
  rt.anchorMin = rt.anchorMax = rt.pivot = corner;
  rt.anchoredPosition = at;
}

// A plate as wide as its text and its padding, and at least `least`.
float PlateWidth(const engine::Text* text, const RectTransform& rt, float padding, float least) {
  const float drawn = text ? text->drawnRect().size.x : 0;
  // Text with no drawn width, such as an empty one, keeps its present plate width, raised to
  // `least` if smaller.
  if (drawn <= 0) return std::max(rt.sizeDelta.x, least);
  return std::max(least, drawn + 2 * padding);
}

}  // namespace

void HudLayout::DeclareFields(engine::FieldList<HudLayout>& f) {
  f.Field("margin", &HudLayout::margin)
      .Field("gap", &HudLayout::gap)
      .Field("platePadding", &HudLayout::platePadding)
      .Field("countIcon", &HudLayout::countIcon);
}

float HudLayout::InsetFor(Vec2 size) const {
  // For a 1920 by 1080 canvas with the default margin this gives 12 + 0.02 * 1080 = 33.6 units.
  return margin + 0.02f * std::min(size.x, size.y);
}

void HudLayout::Arrange(const engine::UiRect& rect) {
  const GUIController* hud = GetComponent<GUIController>();
  if (!hud) return;
  const float inset = InsetFor(rect.size);
  const float width = rect.size.x;

  // The player's text size makes the plates as much larger as their texts: the authored
  // sizes (taken at the first pass) times the scale.
  const engine::RenderSystem* render = engine().render();
  const float scale = render ? render->accessibility().textScale : 1.0f;
  auto scaled = [scale](RectTransform& rt, Vec2& base, bool width) {
    if (base.y <= 0) base = rt.sizeDelta;
    rt.sizeDelta.y = base.y * scale;
    if (width) rt.sizeDelta.x = base.x * scale;
  };

  float left = inset;  // where the next widget of the left group starts
  float rowHeight = 0;
  engine::Text* time = hud->timeText.Get();
  if (RectTransform* rt = RectOf(time); rt && time->gameObject().activeSelf()) {
    scaled(*rt, timeBase_, true);  // the clock's plate keeps its width as the digits change
    PinTo(*rt, {0, 1}, {left, -inset});
    left += rt->sizeDelta.x + gap;
    rowHeight = std::max(rowHeight, rt->sizeDelta.y);
  }
  engine::Text* level = hud->levelText.Get();
  if (RectTransform* rt = RectOf(level); rt && level->gameObject().activeSelf()) {
    scaled(*rt, levelBase_, false);
    rt->sizeDelta.x = PlateWidth(level, *rt, platePadding, rt->sizeDelta.y);
    PinTo(*rt, {0, 1}, {left, -inset});
    left += rt->sizeDelta.x;
    rowHeight = std::max(rowHeight, rt->sizeDelta.y);
  }
  float right = width - inset;  // where the right group ends
  engine::Text* count = hud->collectablesText.Get();
  if (RectTransform* rt = RectOf(count); rt && count->gameObject().activeSelf()) {
    scaled(*rt, countBase_, false);
    rt->sizeDelta.x = PlateWidth(count, *rt, platePadding, 2 * rt->sizeDelta.y);
    PinTo(*rt, {1, 1}, {-inset, -inset});
    right -= rt->sizeDelta.x;
    rowHeight = std::max(rowHeight, rt->sizeDelta.y);
    if (RectTransform* icon = countIcon.Get(); icon && icon->gameObject().activeSelf()) {
      const float room = gap * 0.5f;  // between the gem and its plate
      PinTo(*icon, {1, 1}, {-(width - right) - room, -inset - (rt->sizeDelta.y - icon->sizeDelta.y) * 0.5f});
      right -= icon->sizeDelta.x + room;
    }
  }

  bottom_ = inset + rowHeight;
  engine::GameObject* panel = hud->infoPanel.Get();
  RectTransform* cards = panel ? panel->GetComponent<RectTransform>() : nullptr;
  if (!cards) return;
  // The strip's width from its cards: their widths and the panel's spacing.
  float strip = 0;
  int shown = 0;
  for (const auto& card : hud->mods)
    if (const engine::GameObject* o = card.Get())
      if (const auto* crt = o->GetComponent<RectTransform>(); crt && o->activeSelf()) {
        strip += crt->sizeDelta.x;
        ++shown;
      }
  if (const auto* group = panel->GetComponent<engine::LayoutGroup>(); group && shown > 1)
    strip += group->spacing * static_cast<float>(shown - 1);
  cards->sizeDelta.x = std::min(std::max(strip, cards->sizeDelta.y), width - 2 * inset);
  const float half = cards->sizeDelta.x * 0.5f;
  cardsOnOwnRow_ = width * 0.5f - half < left + gap || width * 0.5f + half > right - gap;
  const float below = cardsOnOwnRow_ ? std::max(rowHeight, cards->sizeDelta.y) + gap : 0;
  PinTo(*cards, {0.5f, 1}, {0, -inset - below});
  if (shown > 0) bottom_ = std::max(bottom_, inset + below + cards->sizeDelta.y);
}

}  // namespace game
