/*
 * Turns each frame's input into selection moves, hover and press states, and widget calls. Update
 * lays out the canvases, reads keys, pads, pointer and touches, and changes selection, hover and
 * press at once, but puts submits, clicks and back actions into pending_. Dispatcher, a sequence
 * started in OnEnable, empties that queue at the end of the frame through Dispatch. The mouse and
 * the one tracked touch share hovered_ and pressed_, so either can take over from the other.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_rect_renderer.h"
#include "engine/ui/back_action.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

Vec2 Snap(Vec2 v) {
  // Four directions only: the larger component wins.
  if (v.SqrLength() == 0) return {};
  // A tie goes to the horizontal axis: (0.5, 0.5) gives (1, 0), while (-0.3, 0.6) gives (0, 1).
  if (std::fabs(v.x) >= std::fabs(v.y)) return {v.x > 0 ? 1.0f : -1.0f, 0};
  return {0, v.y > 0 ? 1.0f : -1.0f};
}

}  // namespace

void EventSystem::Start() {
  // A selection made before Start is kept; firstSelected fills in only when there is none.
  if (firstSelected && !selected_) SetSelectedGameObject(firstSelected.Get());
}

void EventSystem::OnEnable() {
  StartSequence(Dispatcher(), "EventSystemDispatch");
}

Sequence EventSystem::Dispatcher() {
  for (;;) {
    co_await EndOfFrame{};
    Dispatch();
  }
}

void EventSystem::Dispatch() {
  // The queue is taken out before any callback runs, so the loop stays valid whatever happens to
  // pending_ meanwhile; anything queued during it waits for the next pass.
  auto queued = std::move(pending_);
  pending_.clear();
  for (const Queued& q : queued) {
    Component* c = q.target.Get();
    // The target may have been destroyed after it was queued, even by an earlier entry of this
    // loop.
    if (!c || c->destroyed()) continue;
    switch (q.kind) {
      case Pending::Submit:
        if (auto* s = dynamic_cast<Selectable*>(c); s && s->isActiveAndEnabled()) s->OnSubmit();
        break;
      case Pending::Click:
        if (auto* s = dynamic_cast<Selectable*>(c); s && s->IsInteractable()) s->OnPointerClick();
        break;
      case Pending::Back:
        if (auto* b = dynamic_cast<BackAction*>(c); b && b->isActiveAndEnabled()) b->Back();
        break;
    }
  }
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.Get();
  // Selecting the same object again tells its widgets nothing.
  if (old == object) return;
  if (old)
    for (Selectable* s : old->GetComponents<Selectable>()) s->SetSelected(false);
  // The old widgets hear of the change while selected_ still names their object, the new ones
  // after it names theirs.
  selected_ = object;
  if (object)
    for (Selectable* s : object->GetComponents<Selectable>()) s->SetSelected(true);
}

void EventSystem::SetPointerMode(bool pointer) {
  if (pointer == usingPointer_) return;
  // Set before the event is invoked, so a listener that asks usingPointer() gets the new mode.
  usingPointer_ = pointer;
  if (pointer)
    onPointerInput.Invoke();
  else
    onControllerInput.Invoke();
}

// Scores each candidate by its gaps and keeps the lowest. Moving right from a widget at x 0 to
// 100, y 0 to 40: one at x 120 to 220 in the same row scores 20 + 2 * 0 = 20, one at x 110 to 210,
// y 50 to 90 scores 10 + 2 * 10 = 30, so the first wins although the second is nearer along x.
Selectable* EventSystem::FindSelectable(const Selectable& from, Vec2 direction) const {
  const UiRect cur = from.rect();
  const bool horizontal = std::fabs(direction.x) >= std::fabs(direction.y);
  // With the sign applied, a larger value means further ahead in all four directions, so the
  // comparisons below need no separate cases.
  const float sign = (horizontal ? direction.x : direction.y) >= 0 ? 1.0f : -1.0f;
  // Along the direction: where the selected widget ends; across it: its span.
  auto along = [&](Vec2 p) { return (horizontal ? p.x : p.y) * sign; };
  const float curCentre = along(cur.center());
  // The sign decides which corner is further ahead, hence the max: going left from x 20 to 120 the
  // corners give -20 and -120, and the edge is -20.
  const float curEdge = std::max(along(cur.min), along(cur.max()));
  const float curLo = horizontal ? cur.min.y : cur.min.x, curHi = horizontal ? cur.max().y : cur.max().x;
  const std::vector<Canvas*> canvases = Canvas::CanvasesOf(engine());
  // First among the widgets whose centre lies beyond the selected one's edge; only when
  // there is none, among all whose centre lies ahead of its centre.
  for (bool beyondEdge : {true, false}) {
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Canvas* canvas : canvases) {
      for (Selectable* s : canvas->selectables()) {
        if (s == &from || !s->IsInteractable() || s->navigation == SelectableNavigation::None) continue;
        const UiRect r = s->rect();
        const float centre = along(r.center());
        if (!(centre > (beyondEdge ? curEdge : curCentre))) continue;
        const float gapAlong = std::max(0.0f, std::min(along(r.min), along(r.max())) - curEdge);
        const float lo = horizontal ? r.min.y : r.min.x, hi = horizontal ? r.max().y : r.max().x;
        // Where the spans overlap both differences are zero or less, and the gap is 0.
        const float gapAcross = std::max({0.0f, lo - curHi, curLo - hi});
        const float score = gapAlong + 2 * gapAcross;
        // On equal scores the widget met first stays.
        if (!best || score < bestScore) {
          bestScore = score;
          best = s;
        }
      }
    }
    if (best) return best;
  }
  return nullptr;
}

Selectable* EventSystem::WidgetAt(Vec2 windowPixels) const {
  Selectable* hit = nullptr;
  RenderSystem* render = engine().render();
  if (!render) return nullptr;
  // Canvases in draw order and widgets in tree order: the last hit is drawn on top. A
  // blocking cover (a fade) drawn after them hides what was hit so far.
  for (Renderer* renderer : render->OverlayOrder()) {
    if (renderer->destroyed()) continue;
    if (auto* canvas = dynamic_cast<Canvas*>(renderer)) {
      // Converted anew for each canvas, because widget rectangles are in that canvas's own units.
      const Vec2 p = canvas->ScreenToCanvas(windowPixels);
      for (Selectable* s : canvas->selectables())
        if (s->IsInteractable() && s->rect().Contains(p)) hit = s;
    } else if (auto* cover = dynamic_cast<ScreenRectRenderer*>(renderer); cover && cover->BlocksPointer()) {
      hit = nullptr;
    }
  }
  return hit;
}

Vec2 EventSystem::CanvasPoint(const Selectable& s, Vec2 windowPixels) const {
  const Canvas* c = s.gameObject().GetComponentInParent<Canvas>();
  // A widget under no canvas gets the window point unchanged.
  return c ? c->ScreenToCanvas(windowPixels) : windowPixels;
}

// Returns this frame's move, or zero for none. With the default timings a direction held from
// second 1.0 moves at 1.0, then on the first frame from 1.4, then about every 0.12 s. When several
// directions are down the last one tested wins: right over left over down over up, and pads over
// keys.
Vec2 EventSystem::ReadDirection() {
  // Needs an input object; Update returns before this call when there is none.
  const Input& in = *engine().input();
  // Fresh presses move at once.
  Vec2 pressed;
  if (in.GetKeyDown(Key::UpArrow)) pressed = {0, 1};
  if (in.GetKeyDown(Key::DownArrow)) pressed = {0, -1};
  if (in.GetKeyDown(Key::LeftArrow)) pressed = {-1, 0};
  if (in.GetKeyDown(Key::RightArrow)) pressed = {1, 0};
  // What is held now, for repeats (and for a stick pushed past the threshold).
  Vec2 held;
  if (in.GetKey(Key::UpArrow)) held = {0, 1};
  if (in.GetKey(Key::DownArrow)) held = {0, -1};
  if (in.GetKey(Key::LeftArrow)) held = {-1, 0};
  if (in.GetKey(Key::RightArrow)) held = {1, 0};
  for (const Pad& pad : in.pads()) {
    if (pad.GetButtonDown(PadButton::DPadUp)) pressed = {0, 1};
    if (pad.GetButtonDown(PadButton::DPadDown)) pressed = {0, -1};
    if (pad.GetButtonDown(PadButton::DPadLeft)) pressed = {-1, 0};
    if (pad.GetButtonDown(PadButton::DPadRight)) pressed = {1, 0};
    if (pad.GetButton(PadButton::DPadUp)) held = {0, 1};
    if (pad.GetButton(PadButton::DPadDown)) held = {0, -1};
    if (pad.GetButton(PadButton::DPadLeft)) held = {-1, 0};
    if (pad.GetButton(PadButton::DPadRight)) held = {1, 0};
    Vec2 stick = pad.leftStick();
    // The stick has no press event, so it sets held alone, and the new-direction case below gives
    // its first move. It also overrides this pad's d-pad.
    if (stick.Length() >= stickThreshold) held = Snap(stick);
  }
  const double now = engine().time().unscaledTime();
  Vec2 move;
  if (pressed.SqrLength() > 0) {
    move = pressed;
    // Remembered so that the next frame, with the key still down, waits for the delay instead of
    // moving again.
    heldDirection_ = pressed;
    nextRepeat_ = now + repeatDelay;
  } else if (held.SqrLength() == 0) {
    heldDirection_ = {};
  } else if (!(held == heldDirection_)) {
    // A stick pushed into a new direction counts as a fresh press.
    move = held;
    heldDirection_ = held;
    nextRepeat_ = now + repeatDelay;
  } else if (now + 1e-6 >= nextRepeat_) {
    move = held;
    // Counted from now, not from the time the repeat was due, so a long frame gives one repeat and
    // not a burst.
    nextRepeat_ = now + repeatInterval;
  }
  return move;
}

void EventSystem::Hover(Vec2 windowPixels) {
  Selectable* hit = WidgetAt(windowPixels);
  if (hovered_.Get() == hit) return;
  if (hovered_) hovered_->SetHovered(false);
  hovered_ = hit;
  if (hit) hit->SetHovered(true);
}

void EventSystem::PointerDown(Vec2 windowPixels) {
  Hover(windowPixels);
  Selectable* hit = hovered_.Get();
  // A press still open, such as the mouse button held when a touch begins, ends here without a
  // click.
  if (pressed_) pressed_->SetPointerDown(false);
  pressed_ = hit;
  // A press on empty space leaves the selection as it is.
  if (!hit) return;
  hit->SetPointerDown(true);
  SetSelectedGameObject(&hit->gameObject());
  hit->OnPointerDown(CanvasPoint(*hit, windowPixels));
}

void EventSystem::PointerHeld(Vec2 windowPixels) {
  // Goes to the pressed widget, not the hovered one, so a drag carries on after the pointer leaves
  // it.
  if (pressed_ && pressed_->IsInteractable()) pressed_->OnDrag(CanvasPoint(*pressed_, windowPixels));
}

void EventSystem::PointerUp(Vec2 windowPixels) {
  Hover(windowPixels);
  Selectable* was = pressed_.Get();
  pressed_ = nullptr;
  if (!was) return;
  was->SetPointerDown(false);
  // Hover has just been updated for the release point, so sliding off the widget before letting go
  // cancels the click.
  if (hovered_.Get() == was) pending_.push_back({Pending::Click, Ref<Component>(was)});
}

void EventSystem::Update() {
  const Input* input = engine().input();
  if (!input) return;
  const Input& in = *input;
  // Must come before the hit tests and the direction search, which read the widgets' rectangles.
  // It runs even while input is suspended.
  Canvas::ForceUpdateCanvases(engine());
  if (inputSuspended_) return;

  // Keys and pads.
  Vec2 move = ReadDirection();
  // Alt+Enter is the full-screen shortcut, not a press.
  const bool alt = in.GetKey(Key::LeftAlt) || in.GetKey(Key::RightAlt);
  bool submit =
      (!alt && (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::KeypadEnter))) || in.GetKeyDown(Key::Space);
  bool back = in.GetKeyDown(Key::Escape);
  bool padButton = false;
  for (const Pad& pad : in.pads()) {
    submit = submit || pad.GetButtonDown(PadButton::A);
    back = back || pad.GetButtonDown(PadButton::B);
    padButton = padButton || pad.anyButtonDown();
  }
  if (move.SqrLength() > 0 || submit || back || padButton) SetPointerMode(false);

  // Pointer and touches.
  Vec2 pointer = in.pointerPosition();
  // The first reading has no earlier position to compare with and does not count as movement.
  bool moved = havePointer_ && !(pointer == lastPointer_);
  lastPointer_ = pointer;
  havePointer_ = true;
  bool down = in.GetPointerButtonDown(PointerButton::Left);
  bool up = in.GetPointerButtonUp(PointerButton::Left);
  const Touch* touch = nullptr;
  for (const Touch& t : in.touches()) {
    // The first touch to begin is followed until it ends or is cancelled; other fingers are
    // ignored meanwhile. -1 means none.
    if (touchId_ < 0 && t.phase == TouchPhase::Began) touchId_ = t.id;
    if (t.id == touchId_) touch = &t;
  }
  if (moved || down || (touch && touch->phase == TouchPhase::Began)) SetPointerMode(true);

  GameObject* sel = selected_.Get();
  Selectable* selWidget = sel && sel->activeInHierarchy() ? sel->GetComponent<Selectable>() : nullptr;
  // A widget that is enabled but not interactable can still be left by a direction, though the
  // submit below refuses it.
  if (move.SqrLength() > 0 && selWidget && selWidget->isActiveAndEnabled()) {
    if (!selWidget->OnMove(move))
      if (Selectable* next = FindSelectable(*selWidget, move)) SetSelectedGameObject(&next->gameObject());
  }
  // selWidget was read before the move, so a direction and a submit in the same frame press the
  // widget that was selected first.
  if (submit && selWidget && selWidget->IsInteractable())
    pending_.push_back({Pending::Submit, Ref<Component>(selWidget)});
  if (back) {
    BackAction* target = nullptr;
    // The menu around the selection comes first. Otherwise the loop runs to its end, and the last
    // enabled back action listed is taken.
    if (sel && sel->activeInHierarchy()) target = sel->GetComponentInParent<BackAction>();
    if (!target)
      for (BackAction* b : engine().FindComponents<BackAction>())
        if (b->isActiveAndEnabled()) target = b;
    if (target && target->isActiveAndEnabled()) pending_.push_back({Pending::Back, Ref<Component>(target)});
  }

  if (moved) Hover(pointer);
  // Down is handled before up, so a press and release within one frame still click.
  if (down) PointerDown(pointer);
  if (in.GetPointerButton(PointerButton::Left) && !down) PointerHeld(pointer);
  if (up) PointerUp(pointer);
  if (touch) {
    switch (touch->phase) {
      case TouchPhase::Began:
        PointerDown(touch->position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        PointerHeld(touch->position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (touch->phase == TouchPhase::Ended)
          PointerUp(touch->position);
        else if (pressed_) {
          // A cancelled touch lets go of the widget without queuing a click.
          pressed_->SetPointerDown(false);
          pressed_ = nullptr;
        }
        // A lifted finger is over nothing, so the highlight goes too, unlike after a mouse
        // release.
        if (hovered_) hovered_->SetHovered(false);
        hovered_ = nullptr;
        touchId_ = -1;
        break;
    }
  }
  // A widget that went off screen is no longer under the pointer.
  if (hovered_ && !hovered_->IsInteractable()) {
    // Hover is otherwise updated on pointer movement, presses and releases, so a resting pointer
    // would leave the highlight on.
    hovered_->SetHovered(false);
    hovered_ = nullptr;
  }
}

}  // namespace engine
