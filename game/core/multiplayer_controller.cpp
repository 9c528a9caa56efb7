/*
 * Moves balls between a stack of spare templates and the list of balls in play, and tracks the
 * input device last used. Adding goes through CopyNextTemplate, which pops a template once its
 * copy has proved to hold a BallController; RemoveBall pushes that template back, using the
 * `sourceTemplate` stored on the ball. Awake must run first, as it fills the stack and finds the
 * game manager that CheckControllerType writes to each frame.
 */
#include "game/core/multiplayer_controller.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "game/ball/ball_actions.h"
#include "game/ball/ball_controller.h"
#include "game/ball/control_bindings.h"
#include "game/ball/input_controller.h"
#include "game/core/board_manager.h"
#include "game/core/game_manager.h"
#include "game/core/start_controller.h"
#include "game/level/death_controller.h"

namespace game {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, and a plain char above 127 may
  // be negative, hence the cast to unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void MultiplayerController::DeclareFields(engine::FieldList<MultiplayerController>& f) {
  f.Field("ballTemplates", &MultiplayerController::ballTemplates);
}

void MultiplayerController::Awake() {
  gameManager = GetComponent<GameManager>();
  // Before any input: the device in the player's hands, the keyboard unless a pad is in.
  if (GameManager* gm = gameManager.Get()) gm->controllerTypeUsed = DeviceAtRest(Devices());
  // The starting point for CheckControllerType's comparison, so that a pointer resting where it
  // was at creation does not count as a move.
  if (const engine::Input* input = engine().input()) _lastPointer = input->pointerPosition();
  balls.clear();
  // The stack is a working copy, and `ballTemplates` keeps its authored order. With templates A,
  // B, C the stack becomes C, B, A, and the first ball is made from A at the back.
  spareBallTemplates.clear();
  // The first template ends up on top.
  for (auto it = ballTemplates.rbegin(); it != ballTemplates.rend(); ++it) spareBallTemplates.push_back(*it);
}

void MultiplayerController::Update() {
  CheckControllerType();
}

BallController* MultiplayerController::CopyNextTemplate(engine::Vec3 position, float rotation,
                                                        bool atTemplatePose) {
  if (spareBallTemplates.empty()) {
    engine::Log::Info("MultiplayerController: no ball template left; no ball is added");
    return nullptr;
  }
  // Held by value because pop_back below destroys the stack's own element while `templ` is still
  // needed for `sourceTemplate`.
  const engine::TemplateRef templ = spareBallTemplates.back();
  engine::GameObject* copy = atTemplatePose ? engine::Instantiate(engine(), templ)
                                            : engine::Instantiate(engine(), templ, position, rotation);
  BallController* ball = copy ? copy->GetComponent<BallController>() : nullptr;
  // Covers both a failed copy and a copy without a BallController. The template stays on the
  // stack, so the next attempt tries the same one again.
  if (!ball) {
    engine::Log::Info("MultiplayerController: ball template \"" + templ.name + "\" gives no BallController");
    if (copy) engine().Destroy(copy);
    return nullptr;
  }
  spareBallTemplates.pop_back();
  ball->sourceTemplate = templ;
  return ball;
}

BallController* MultiplayerController::AddDebugBall() {
  BallController* ball = CopyNextTemplate({}, 0, /*atTemplatePose=*/true);
  if (!ball) return nullptr;
  // The ball is hidden until the start sequence shows it. Without a start point it still joins
  // `balls` and uses up its template, so RemoveBall works on it as usual.
  ball->gameObject().SetActive(false);
  if (StartController* start = StartController::instance.Get())
    start->StartSequence(start->AddBallSequence(engine::Ref<engine::GameObject>(&ball->gameObject())));
  else
    engine::Log::Info("MultiplayerController: no start point in this scene; the ball stays hidden");
  if (InputController* input = ball->inputController.Get()) {
    // The debug set with the player's own controls, which it follows from now on.
    input->ballActions = BallActions::CreateWithDebugBindings();
    // The player's controls go onto the new action set before it is marked as following them, so
    // it starts out with the current bindings.
    ControlBindings::ForRun().ApplyTo(*input->ballActions);
    input->ballActions->followsControlBindings = true;
  }
  balls.emplace_back(ball);
  return ball;
}

void MultiplayerController::RemoveBall(BallController* ball) {
  auto it = std::find_if(balls.begin(), balls.end(),
                         [&](const engine::Ref<BallController>& b) { return b == ball; });
  // The null test guards the dereferences below even if the search matched a reference that no
  // longer leads to a ball.
  if (!ball || it == balls.end()) return;
  balls.erase(it);
  engine().Destroy(&ball->gameObject());
  // Reading the ball after Destroy works because its object lives until the end of the frame.
  // Pushing on top means the next ball added comes from this same template.
  spareBallTemplates.push_back(ball->sourceTemplate);
}

void MultiplayerController::Reset() {
  // Over a copy: a reset may reach code that changes the list.
  const std::vector<engine::Ref<BallController>> inPlay = balls;
  for (const engine::Ref<BallController>& ref : inPlay) {
    BallController* ball = ref.Get();
    // A ball destroyed since the copy was taken is skipped.
    if (!ball) continue;
    if (BoardManager* board = BoardManager::instance.Get()) ball->RunModifier(board->startingModifier, false);
    if (DeathController* death = ball->deathController.Get()) death->Reset();
    ball->ForgetLastScene();
  }
}

ControllerType MultiplayerController::ControllerTypeForName(std::string_view name) {
  // A name such as "Controller (XBOX 360 For Windows)" is lowered first and then matches "xbox
  // 360".
  const std::string n = Lower(name);
  if (n.find("xbox 360") != std::string::npos) return ControllerType::XBOX360;
  if (n.find("xbox one") != std::string::npos) return ControllerType::XBOXOne;
  if (n.find("ps3") != std::string::npos) return ControllerType::PS3;
  if (n.find("ps4") != std::string::npos) return ControllerType::PS4;
  return ControllerType::XBOXOne;
}

ControllerType MultiplayerController::ControllerTypeForPad(engine::PadFamily family, std::string_view name) {
  switch (family) {
    case engine::PadFamily::Xbox360:
      return ControllerType::XBOX360;
    case engine::PadFamily::XboxOne:
      return ControllerType::XBOXOne;
    case engine::PadFamily::PS3:
      return ControllerType::PS3;
    case engine::PadFamily::PS4:
    case engine::PadFamily::PS5:
      return ControllerType::PS4;
    default:
      return ControllerTypeForName(name);
  }
}

// Without an input system the list is empty, which DeviceAtRest reads as Keyboard.
std::vector<engine::InputDevice> MultiplayerController::Devices() const {
  const engine::Input* input = engine().input();
  return input ? engine::AttachedDevices(*input) : std::vector<engine::InputDevice>{};
}

ControllerType MultiplayerController::DeviceAtRest(const std::vector<engine::InputDevice>& devices) {
  if (devices.empty()) return ControllerType::Keyboard;
  return ControllerTypeForPad(devices.front().family, devices.front().name);
}

namespace {
bool IsPadKind(ControllerType t) {
  return t == ControllerType::XBOX360 || t == ControllerType::XBOXOne || t == ControllerType::PS3 ||
         t == ControllerType::PS4;
}
}  // namespace

void MultiplayerController::CheckControllerType() {
  GameManager* gm = gameManager.Get();
  const engine::Input* input = engine().input();
  if (!gm || !input) return;
  const std::vector<engine::InputDevice> devices = Devices();
  // A pad that was in use and is gone: back to what is left in the player's hands.
  if (IsPadKind(gm->controllerTypeUsed) && devices.empty()) gm->controllerTypeUsed = ControllerType::Keyboard;
  // The mouse belongs to the keyboard. Its first move is where it happened to be when
  // the window opened, not a player's hand on it.
  bool pointer = false;
  for (int b = 0; b < engine::kPointerButtonCount; ++b)
    pointer = pointer || input->GetPointerButtonDown(static_cast<engine::PointerButton>(b));
  const engine::Vec2 at = input->pointerPosition();
  // The first change of position sets `_pointerMoved` but does not count; later ones do. With
  // (0,0) stored at creation, a jump to (300,200) is ignored, and a move to (301,200) in a later
  // frame selects Keyboard. A button press counts at once.
  if (!(at == _lastPointer)) {
    pointer = pointer || _pointerMoved;
    _pointerMoved = true;
    _lastPointer = at;
  }
  if (input->anyKeyDown() || pointer) gm->controllerTypeUsed = ControllerType::Keyboard;
  for (const engine::InputDevice& device : devices) {
    if (device.anyButtonWasPressed) engine::Log::Info(Lower(device.name));
    // When several pads are active in one frame, the last in the list decides, since each
    // overwrites the one before.
    if (device.anyButtonWasPressed || device.stickPushed || device.connectedThisFrame)
      gm->controllerTypeUsed = ControllerTypeForPad(device.family, device.name);
  }
  if (input->touchCount() > 0) gm->controllerTypeUsed = ControllerType::OnScreen;
}

// Works as a toggle: the first press on a pad adds its ball, the next removes it.
void MultiplayerController::StartWasPressed(int32_t device) {
  for (const engine::Ref<BallController>& ref : balls) {
    BallController* ball = ref.Get();
    InputController* input = ball ? ball->inputController.Get() : nullptr;
    if (input && input->ballActions && input->ballActions->device() == device) {
      // RemoveBall erases from `balls`, which invalidates this loop's iterator and `ref`, so the
      // method must return at once.
      RemoveBall(ball);
      return;
    }
  }
  AddBall(device);
}

void MultiplayerController::ReturnWasPressed() {
  for (const engine::Ref<BallController>& ref : balls) {
    BallController* ball = ref.Get();
    InputController* input = ball ? ball->inputController.Get() : nullptr;
    if (input && input->ballActions && !input->ballActions->device()) {
      RemoveBall(ball);
      return;
    }
  }
  // The empty device makes AddBall choose the keyboard bindings.
  AddBall(std::nullopt);
}

BallController* MultiplayerController::AddBall(std::optional<int32_t> device) {
  // The start point is checked before a template is taken, so a scene without one leaves the stack
  // as it was.
  StartController* start = StartController::instance.Get();
  if (!start) {
    engine::Log::Info("MultiplayerController: no start point in this scene; no ball is added");
    return nullptr;
  }
  BallController* ball = CopyNextTemplate(start->transform().position(), 0, /*atTemplatePose=*/false);
  if (!ball) return nullptr;
  if (InputController* input = ball->inputController.Get()) {
    // Tests whether a device was given, not its value, so pad 0 also gets pad bindings.
    if (device) {
      input->ballActions = BallActions::CreateWithControllerBindings();
      input->ballActions->TieToPad(*device);
    } else {
      input->ballActions = BallActions::CreateWithKeyboardBindings();
    }
  }
  // A ball without an InputController is listed too, but StartWasPressed and ReturnWasPressed pass
  // over it when looking for a ball to remove.
  balls.emplace_back(ball);
  return ball;
}

}  // namespace game
