/*
 * Each frame the one acting shortcut checks the keys and, on a press, inverts the current full
 * screen state. State is read from the window first, then the live settings, then the store; the
 * new value goes through the settings if they exist, else to the window and the store directly.
 */
#include "game/progress/fullscreen_shortcut.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "game/progress/save_store.h"
#include "game/progress/settings.h"

namespace game {

engine::Singleton<FullscreenShortcut> FullscreenShortcut::instance;

namespace {
constexpr const char* kFullscreenKey = "fullscreen";
}

bool FullscreenShortcut::Pressed(const engine::Input& input) {
  using engine::Key;
  if (input.GetKeyDown(Key::F11)) return true;
  // GetKeyDown is asked as well, so an Alt that went down this very frame counts too.
  const bool alt = input.GetKey(Key::LeftAlt) || input.GetKey(Key::RightAlt) ||
                   input.GetKeyDown(Key::LeftAlt) || input.GetKeyDown(Key::RightAlt);
  return alt && (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::KeypadEnter));
}

bool FullscreenShortcut::IsFullscreen(engine::Engine& e) {
  if (engine::RenderSystem* render = e.render(); render && render->window()) return render->fullscreen();
  if (const Settings* s = Settings::instance.Get()) return s->fullscreen();
  SaveStore& store = SaveStore::Default();
  if (!store.Exists(kFullscreenKey)) return false;
  // A stored value that cannot be loaded reads as windowed.
  LoadResult<bool> r = store.Load<bool>(kFullscreenKey);
  return r && *r;
}

void FullscreenShortcut::Toggle(engine::Engine& e) {
  const bool on = !IsFullscreen(e);
  if (Settings* s = Settings::instance.Get()) {
    s->set_fullscreen(on);
    return;
  }
  if (engine::RenderSystem* render = e.render()) render->SetFullscreen(on);
  // The window has already switched, so a failed save costs only the stored value.
  if (SaveResult r = SaveStore::Default().Save(on, kFullscreenKey); !r)
    engine::Log::Info("Settings: could not store \"fullscreen\" (" + r.error +
                      "); the value holds for this run");
}

void FullscreenShortcut::Awake() {
  instance.TakeIfFirst(this);
}

void FullscreenShortcut::Update() {
  // Asked again every frame, not just in Awake, so that a waiting shortcut can take over once the
  // first is gone.
  if (!instance.TakeIfFirst(this)) return;
  const engine::Input* input = engine().input();
  if (input && Pressed(*input)) Toggle(engine());
}

}  // namespace game
