/*
 * Keeps a widget's tint in step with its state. Update derives the state from the flags, restarts
 * the fade when the wanted colour changes, and pushes the blend to the target graphic. shown_
 * holds the last tint applied, which is where the next fade starts.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

SelectionState Selectable::state() const {
  if (!interactable) return SelectionState::Disabled;
  // flashUntil_ starts at -1, which means no flash has been asked for.
  if (pointerDown_ || (flashUntil_ >= 0 && engine().time().unscaledTime() < flashUntil_))
    return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  if (selected_) return SelectionState::Selected;
  return SelectionState::Normal;
}

UiRect Selectable::rect() const {
  for (const Transform* t = &gameObject().transform(); t; t = t->parent())
    if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r->rect();
  return {};
}

void Selectable::FlashPressed() {
  // Lasts at least 0.1 s, so a press is still visible with a fadeDuration of 0.
  flashUntil_ = engine().time().unscaledTime() + std::max(0.1f, fadeDuration);
}

Color Selectable::ColorFor(SelectionState s) const {
  switch (s) {
    case SelectionState::Highlighted:
      return highlightedColor;
    case SelectionState::Pressed:
      return pressedColor;
    case SelectionState::Selected:
      return selectedColor;
    case SelectionState::Disabled:
      return disabledColor;
    case SelectionState::Normal:
      break;
  }
  return normalColor;
}

void Selectable::ApplyTint(Color c) {
  shown_ = c;
  if (targetGraphic) targetGraphic->SetTint(c);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // Back on screen: no fade from whatever it showed when it went away.
  from_ = to_ = ColorFor(state());
  fadeT_ = 1;
  ApplyTint(to_);
}

void Selectable::Update() {
  Color target = ColorFor(state());
  if (!(target == to_)) {
    // Starting from the tint on show, not the old target, keeps a fade interrupted midway from
    // jumping.
    from_ = shown_;
    to_ = target;
    // Without a fade time it starts finished, which skips the division below.
    fadeT_ = fadeDuration > 0 ? 0 : 1;
  }
  if (fadeT_ < 1) fadeT_ = std::min(1.0f, fadeT_ + engine().time().unscaledDeltaTime() / fadeDuration);
  Color c = Color::Lerp(from_, to_, fadeT_);
  // The second test puts the tint back when other code changed it or targetGraphic now names
  // another graphic.
  if (!(c == shown_) || (targetGraphic && !(targetGraphic->tint() == c))) ApplyTint(c);
}

}  // namespace engine
