/*
 * Turns key presses into button clicks and runs the matching tint fade as a named sequence. Update
 * feeds Down and Up, which set holding_ and then start a "ColorTween"; the running sequence reads
 * holding_ to decide whether to finish or keep reapplying its tint. Without a button Down and Up
 * do nothing, while without a graphic the click still runs.
 */
#include "game/ui/key_button.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/key_codec.h"
#include "engine/platform/log.h"
#include "engine/ui/text.h"

namespace game {

void KeyButton::DeclareFields(engine::FieldList<KeyButton>& f) {
  f.Field("key", &KeyButton::key).Operation("LogOnClick", &KeyButton::LogOnClick);
}

void KeyButton::Awake() {
  button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  engine::Button* b = button.Get();
  // The button's own target when it names one, else the graphic on this object.
  targetGraphic = b && b->targetGraphic ? b->targetGraphic
                                        : engine::Ref<engine::Graphic>(GetComponent<engine::Graphic>());
  if (b) b->disabledColor = b->normalColor;
}

void KeyButton::Update() {
  const engine::Input* in = engine().input();
  if (!in) return;
  // Focus is handled before the key test, so a press in the same frame still ends up as Down.
  if (in->focusLost() || in->focusGained()) Up();
  if (key == engine::Key::None) return;
  if (in->GetKeyDown(key))
    Down();
  else if (in->GetKeyUp(key))
    Up();
}

void KeyButton::Down() {
  engine::Button* b = button.Get();
  if (!b) return;
  holding_ = true;
  StartColorTween(b->pressedColor, false);
  b->onClick.Invoke();
}

void KeyButton::Up() {
  engine::Button* b = button.Get();
  if (!b) return;
  // Up also arrives on focus changes, when this key may not have been pressed; starting a fade
  // then would override the button's own tint.
  if (!holding_ && !IsSequenceRunning("ColorTween")) return;  // nothing of ours is shown
  holding_ = false;
  StartColorTween(b->normalColor, false);
}

void KeyButton::StartColorTween(engine::Color targetColor, bool instant) {
  engine::Graphic* g = targetGraphic.Get();
  if (!g) return;
  const engine::Button* b = button.Get();
  const float duration = instant || !b ? 0.0f : b->fadeDuration;
  // One fade runs at a time. The new one starts from the tint now shown, so a release halfway
  // through a press does not jump.
  StopSequence("ColorTween");
  StartSequence(ColorTween(g->tint(), targetColor, duration), "ColorTween");
}

engine::Sequence KeyButton::ColorTween(engine::Color from, engine::Color to, float duration) {
  // A zero duration starts at the end value, which also keeps the division below from being
  // reached.
  float t = duration > 0 ? 0.0f : 1.0f;
  while (true) {
    // Fetched again each frame, as the graphic may be gone after the wait.
    engine::Graphic* g = targetGraphic.Get();
    if (!g) co_return;
    g->SetTint(engine::Color::Lerp(from, to, t));
    if (t >= 1 && !holding_) co_return;
    co_await engine::NextFrame{};
    // With a fade of 0.1 s and frames of 0.02 s, t grows by 0.2 and reaches 1 after five frames.
    if (t < 1) t = std::min(1.0f, t + engine().time().unscaledDeltaTime() / duration);
  }
}

namespace {
// Depth first: an object's own text wins over its children's, and an earlier child's whole subtree
// over a later child.
const engine::Text* FirstText(const engine::GameObject& o) {
  if (const auto* t = o.GetComponent<engine::Text>()) return t;
  for (const engine::Transform* c : o.transform().children())
    if (const engine::Text* t = FirstText(c->gameObject())) return t;
  return nullptr;
}
}  // namespace

void KeyButton::LogOnClick() {
  const engine::Text* t = FirstText(gameObject());
  engine::Log::Info("LogOnClick() - " + (t ? t->text : std::string()));
}

}  // namespace game
