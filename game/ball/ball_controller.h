// The ball of a player: rolls across its own gravity, finds ground with rays, jumps, runs
// the level's modifiers and changes size.
//
// The ball's gravity is not the engine's: its Rigidbody2D has gravityScale 0 and the ball
// adds `gravityVector` as a force every physics step. Movement is read along the axis
// across gravity (left/right under south or north gravity, up/down under east or west).
//
// Sources by concern:
//   ball_controller.cpp  creation, reset, movement, velocity cap, gravity, camera bounds,
//                        border contact, portal entry
//   ball_ground.cpp      ground rays, grace period, landing, jumps
//   ball_modifiers.cpp   modifiers, gravity-change sound, size steps and animation
//
// Units: world units (metres), seconds, newtons; angular velocity in degrees per second.
// Lifetime: the ball's object survives scene loads (it marks itself at creation).
// References to other components are weak (engine::Ref) and may read empty.
// Move/Stop/Jump/RunModifier are meant for the frame loop (Update); the ground, camera and
// size checks run in the physics step. None of these may be called from a destructor.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/run_value.h"
#include "engine/scene/template.h"
#include "game/ball/direction.h"
#include "game/core/ball_modifier.h"

namespace engine {
class AudioSource;
class Collider2D;
class RelativeJoint2D;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class DeathController;
class InputController;
class SticktyObject;

class BallController : public engine::Component {
 public:
  // Authored on the ball template: ballExplosion, ballStandin, audioSource,
  // rollingSoundSource, bounceSounds, gravityScale, ghostJumpTime, jumpBufferTime,
  // movementForce, maxVelocity, sizeScale, jumpForce, jointConnectTo.
  static void DeclareFields(engine::FieldList<BallController>& f);

  // --- Fields, in declaration order -------------------------------------------------
  engine::TemplateRef ballExplosion;                    // not used by the ball itself
  engine::TemplateRef ballStandin;                      // the double that plays a portal trip
  engine::Ref<engine::AudioSource> audioSource;         // plays the bounce sounds
  engine::Ref<engine::AudioSource> rollingSoundSource;  // not used
  std::vector<std::shared_ptr<const engine::AudioClip>> bounceSounds;
  float gravityScale = 1;   // factor on 9.81
  float ghostJumpTime = 1;  // seconds a ball that lost ground still counts as grounded
  // Seconds an action pressed in the air is kept: a ball that lands within them spends
  // the modifier then (the input reader keeps the press). 0: a press in the air is lost.
  float jumpBufferTime = 0;
  float movementForce = 50;                // newtons of push (and 1/10 of it as torque) at full input
  float maxVelocity = 10;                  // speed limit across gravity at full input, m/s
  float sizeScale = 2;                     // factor of one size step (must not be 0)
  float jumpForce = 1300;                  // newtons, for one physics step
  engine::Vec2 gravityVector{0, 0};        // m/s² (applied as a force); one axis only
  bool canControl = true;                  // Move is ignored while false
  bool isOnGround = true;                  // cleared once before the first frame
  engine::Ref<engine::Rigidbody2D> _body;  // looked up before the first frame
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // looked up at creation
  float currentMaxVelocity = 0;                        // the cap across gravity; set by every Move
  float ghostJumpTimer = 0;                            // seconds without ground since the last landing
  float sizeTimer = 0;                                 // size change progress: 1 down to 0
  engine::Vec3 scaleTarget{1, 1, 1};
  engine::TemplateRef sourceTemplate;  // the template this ball was made from
  // The ball's own node (looked up before the first frame); lives as long as this component.
  engine::Transform* _transform = nullptr;
  engine::Ref<engine::RelativeJoint2D> jointConnectTo;  // while set the ball counts as grounded
  engine::Ref<InputController> inputController;         // looked up at creation
  engine::Ref<DeathController> deathController;         // looked up at creation
  engine::Ref<engine::GameObject> stuckToPoint;         // contact point of a sticky hold
  bool isStuck = false;
  engine::Ref<SticktyObject> stickyObject;  // the sticky object that holds or last held the ball
  // Portal entry guard shared by every ball of the run; set and cleared by the scene
  // portals. Kept on the run's engine: each new engine starts with it false.
  static engine::RunValue<bool> canNotEnterPortal;
  float lastY = 0;  // last vertical gravity seen by the north-south toggle
  float lastX = 0;  // last horizontal gravity seen by the east-west toggle

  // --- Motion and gravity (ball_controller.cpp) -------------------------------------
  // Pushes and spins the ball along the axis across gravity; sets currentMaxVelocity.
  void Move(engine::Vec2 direction);
  // Brakes the spin while grounded.
  void Stop();
  // Input reset, the level's starting modifier without sound, scale 1, white sprite,
  // sticky hold released.
  void Reset();
  // On arrival in a scene: forgets what the last scene left in the ball's own state (the
  // speed cap of the last push, the ground and grace state, a size step under way, the
  // toggles' remembered signs), so that it meets the new scene as a new ball meets its
  // first frame and a level plays the same whatever came before it. Deaths keep the
  // plain Reset: a respawn in the same segment changes nothing the player could not see.
  void ForgetLastScene();
  void CanControl(bool canControl);
  // Frame time × 60: 1 at 60 frames per second.
  float CPUDelay() const;
  void NorthGravity();
  void SouthGravity();
  void EastGravity();
  void WestGravity();
  // Flip gravity on one axis while grounded, with remembered signs.
  void ToggelGravityNorthSouth();
  void ToggelGravityEastWest();
  // Border death when the ball has left the main camera's view on its gravity side.
  void CheckCameraBounds();

  // --- Ground and jumps (ball_ground.cpp) -------------------------------------------
  void CheckGound();
  void PlayBounceSound();
  // The ground test has three forms: `isOnGround` is what the ground rays found; these
  // two add the holds that count as ground for their callers.
  // isOnGround, or a joint holds the ball (Jump, the gravity toggles).
  bool IsOnGround() const;
  // isStuck or isOnGround (the input reader, before it spends a modifier).
  bool GetIsOnGround() const;
  void Jump();
  void JumpAction();
  // The direction away from gravity (logs "JumpDirection ...").
  Direction JumpDirection() const;
  // The direction from the ball toward the centre of a sticky contact at world point
  // `contactCenter` (logs "dir ..." and "StuckDirection ...").
  Direction StuckDirection(engine::Vec2 contactCenter) const;
  // Whether a ball stuck at `contactCenter` may jump off it: the contact lies on its
  // gravity side. JumpDirection is evaluated first, then StuckDirection.
  bool CanJump(engine::Vec2 contactCenter) const;
  // The same for the sticky object that holds the ball.
  bool CanJump() const;

  // --- Modifiers and size (ball_modifiers.cpp) --------------------------------------
  void RunModifier(ballModifier modifier, bool playSFX);
  void ScaleUp();
  void ScaleDown();
  void CheckSize();
  void NormalSize();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  // A ray hit that counts as ground: a "Floor" object, or another ball's "Ball" object.
  bool IsValidGroundHit(const engine::Collider2D* collider) const;
  // The gravity-change pitch and, with playSFX, the gravity-change sound.
  void GravityChangeSound(bool playSFX);
  // The grow or shrink sound of a spent size step (BallFeedback), with playSFX only.
  void SizeStepFeedback(bool up, bool playSFX);
};

}  // namespace game
