// The player list: sits on the game manager object and lives for the whole run. It holds
// the balls in play in the order they were added, a stack of the ball templates not in
// play (the top is used next), and works out every frame which kind of input device the
// player used last (the game manager's `controllerTypeUsed`).
//
// The game puts one ball into play with AddDebugBall (bound to the keyboard and every
// pad); a ball is carried from scene to scene until RemoveBall. At most as many balls
// can be in play as there are `ballTemplates`: adding with an empty stack logs and
// changes nothing.
//
// Device kind. At creation, before any input: the first attached pad's kind, or Keyboard
// when no pad is attached, so that the first prompts show the device in the player's
// hands. Then every frame, each step overwriting the earlier ones:
//   0. the kind is a pad's and no pad is attached any more: Keyboard;
//   1. any key went down, a mouse button went down or the mouse moved (not its first
//      move, which only says where it was when the window opened): Keyboard;
//   2. each attached pad, in the device list's order, that was plugged in this frame, had
//      a button go down (its name is then logged in lower case) or has a stick pushed
//      half way out: ControllerTypeForPad of its family and name;
//   3. a touch on the screen: OnScreen.
//
// Main thread only. AddDebugBall, RemoveBall and Reset may be called from any callback
// (not from a destructor); the balls' objects are created and destroyed through the
// engine, the destroy taking effect at the end of the frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/input_devices.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "game/core/controller_type.h"

namespace game {

class BallController;
class GameManager;

class MultiplayerController : public engine::Component {
 public:
  // Authored: ballTemplates.
  static void DeclareFields(engine::FieldList<MultiplayerController>& f);

  // One ball template per player slot, the first for the first ball.
  std::vector<engine::TemplateRef> ballTemplates;
  // The balls in play, in the order they were added.
  std::vector<engine::Ref<BallController>> balls;
  // Templates not in play; the back is the top of the stack.
  std::vector<engine::TemplateRef> spareBallTemplates;
  // The game manager on the same object, looked up at creation.
  engine::Ref<GameManager> gameManager;

  // Pops a template, copies it (inactive), hands it to the start point, which shows it
  // 0.2 s later, and gives it the debug action set. Returns the ball, or nullptr when no
  // template is left or the copy failed (the list and the stack are then unchanged).
  BallController* AddDebugBall();
  // Takes `ball` out of the list, destroys its object and puts its template back on top.
  // A ball that is not in the list is left alone.
  void RemoveBall(BallController* ball);
  // Every ball, in list order: the board's starting modifier without sound, then its
  // death controller's reset, which hands it to the current start point (stopping its
  // motion and spin), then the ball forgets the state the last scene left in it.
  void Reset();
  // Updates the game manager's controllerTypeUsed from this frame's input.
  void CheckControllerType();

  // The kind a pad of this name is taken for: the lower-cased name containing
  // "xbox 360", "xbox one", "ps3", "ps4" (tested in that order), anything else XBOXOne.
  static ControllerType ControllerTypeForName(std::string_view name);
  // The kind a pad is taken for: by its family (what SDL's controller type said: the
  // Xbox 360, Xbox One, PS3 and PS4 families as themselves, a PS5 pad as PS4), and by its
  // name (ControllerTypeForName) when the family says none of these.
  static ControllerType ControllerTypeForPad(engine::PadFamily family, std::string_view name);
  // The kind before any input: the first pad of `devices`, or Keyboard with none.
  static ControllerType DeviceAtRest(const std::vector<engine::InputDevice>& devices);

 protected:
  void Awake() override;
  void Update() override;

  // The attached pads, in the device list's order. Virtual so that a test can give a list
  // of its own.
  virtual std::vector<engine::InputDevice> Devices() const;

  // Per-device players; nothing in the game calls these.
  // Removes the first ball tied to pad `device`, or adds one for it when there is none.
  void StartWasPressed(int32_t device);
  // Removes the first ball tied to no device, or adds a keyboard ball when there is none.
  void ReturnWasPressed();
  // A ball at the start point, active at once and without the respawn: pad bindings tied
  // to `device`, or keyboard bindings without a device. Nothing happens when no template
  // is left or there is no start point.
  BallController* AddBall(std::optional<int32_t> device);

 private:
  engine::Vec2 _lastPointer;   // the mouse's position in the last frame
  bool _pointerMoved = false;  // it has moved once (the first move is not counted)
  // The top of the stack, copied; the template is popped only when the copy has a ball.
  BallController* CopyNextTemplate(engine::Vec3 position, float rotation, bool atTemplatePose);
};

}  // namespace game
