// The ball's input reader: reads the ball's action set every frame and turns it into ball
// operations (move or brake, spend the next modifier of the level's board, restart) and
// the pause button.
//
// Every frame, in this order:
//   1. Start pressed this frame: log "ballActions.Start.WasPressed" (the pause menu's
//      toggle goes here once there are menus);
//   2. time scale 0 (paused): nothing more this frame;
//   3-5. the move value, turned a quarter turn counter-clockwise when a TV remote is held
//      sideways, goes to ballController->Move, or Stop() when it is (0, 0);
//   6. Action pressed this frame, the ball on the ground (GetIsOnGround) and modifiers
//      left on the board: run the next one with sound and move modifierIndex on. A press
//      in the air is kept for the ball's jumpBufferTime: the first frame within it that
//      finds the ball on the ground spends the modifier as if pressed then. A press that
//      does nothing (in the air and not kept, or kept until its time ran out) gets the
//      ball's soft "not now" sound and flash; one on the ground with the list spent, the
//      "nothing left" ones. A reset (a spawn, a death) forgets a kept press;
//   7. Restart pressed this frame: the ball's explosion death.
//
// `ballActions` is given by whoever puts the ball into play; a ball that has none when
// its first frame comes gets the debug set (keyboard and every pad), so that a ball
// placed straight into a scene can be played.
// Reset() may be called from any callback. Components it reaches are weak references and
// are checked before use.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "game/ball/ball_actions.h"

namespace game {

class BallController;

class InputController : public engine::Component {
 public:
  // Authored: minSwipeDistY, minSwipeDistX, minTouchDist.
  static void DeclareFields(engine::FieldList<InputController>& f);

  // --- Fields, in declaration order -------------------------------------------------
  std::unique_ptr<BallActions> ballActions;    // owned; the player's action set
  engine::Ref<BallController> ballController;  // looked up before the first frame
  int32_t modifierIndex = 0;                   // index in the board's list of the next modifier to spend
  // Touch-swipe values the ball carries; nothing reads them.
  int32_t currentTouchID = 0;
  bool isTouched = false;
  float minSwipeDistY = 0;
  float minSwipeDistX = 0;
  float minTouchDist = 2;
  engine::Vec2 startPos;
  // Seconds since the action kept from the air was pressed; < 0: none kept.
  float bufferedPressAge = -1;

  // The next modifier to spend is the board's first again.
  void Reset();

  // A TV remote held sideways: (x, y) becomes (-y, x).
  static engine::Vec2 TurnForSidewaysRemote(engine::Vec2 v) { return {-v.y, v.x}; }

 protected:
  void Start() override;
  void Update() override;
  // Whether the player holds a TV remote sideways (the user setting; off by default).
  virtual bool HorizontalRemoteOrientation() const;

 private:
  // Spends the board's next modifier, or tells that none is left.
  void SpendNext(BallController& ball);
};

}  // namespace game
