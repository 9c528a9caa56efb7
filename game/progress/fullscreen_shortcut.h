// F11 and Alt+Enter switch the window between full screen and a window, in every scene
// that has one of these (the game manager's object, the splash screen, the demo).
//
// The shortcut turns the window's true state over (the --fullscreen option may have
// started it full screen whatever the stored setting says) and stores the result as the
// "fullscreen" setting: through Settings::instance when there is one, so that the options
// screen follows, else straight into the store. Headless there is no window: the setting
// alone turns over.
//
// Only the first live shortcut of the run acts (two in one scene, a persistent one and a
// scene's own, turn the window over once). Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/singleton.h"

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace game {

class FullscreenShortcut : public engine::Component {
 public:
  static engine::Singleton<FullscreenShortcut> instance;
  static void DeclareFields(engine::FieldList<FullscreenShortcut>&) {}

  // F11, or Return or keypad Enter with an Alt key held, went down this frame.
  static bool Pressed(const engine::Input& input);
  // Whether the window is full screen now; headless, the stored setting.
  static bool IsFullscreen(engine::Engine& engine);
  // Turns full screen over and stores it (see above).
  static void Toggle(engine::Engine& engine);

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
