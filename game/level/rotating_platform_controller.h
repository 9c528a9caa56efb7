// A platform driven by tweens: it turns by a fixed set of angles, or glides to a "Floor"
// or "Wall" it finds with rays and on to the next one each time it touches one, or both.
//
// Before its first frame it logs "Starting", remembers its x and y as `origin`, sets up
// its search directions (right and left with `lookHorizontally`, else up and down with
// `lookVertically`, else none; swapped with `reverseInitialLookDirection`) and starts its
// tweens. Every tween starts 0.5 s after it is asked for, runs at `speed` (units or
// degrees per second) when that is above 0 and otherwise lasts `time` seconds, along
// `easeType`. A glide moves the object's world x and y; a turn adds angles to its
// rotation. This is a 2D world: objects turn about z only, so the x part of a turn, and
// the x and y parts of the turn that `useBoth` starts, do not show.
//
// A contact with a "Floor" or "Wall" (a different one from the last, unless `rotate`)
// starts the turn again, or searches again with the directions swapped and glides on; with
// `returnToOrigin` a glide away from `origin` is followed by a glide back. The platform
// counts as at `origin` within kOriginTolerance of it.
//
// The platform's body should have followTransform set (engine/physics/rigidbody_2d.h), so
// that what rests on it rides along and what is in its way is pushed; a gliding one
// dynamic (heavy, without gravity), since only then does it touch the static walls it
// glides to.
// A tween of an object that is destroyed ends with it. Units: world units, degrees,
// seconds. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween_system.h"

namespace game {

class RotatingPlatformController : public engine::Component {
 public:
  // How near `origin` (world units) the platform counts as there.
  static constexpr float kOriginTolerance = 0.05f;

  // Authored: everything but lastObjectCollided, origin and lookDirections.
  static void DeclareFields(engine::FieldList<RotatingPlatformController>& f);

  engine::EaseType easeType = engine::EaseType::linear;
  float rayDistance = 0;  // length of the search rays
  float speed = 0;        // units or degrees per second; used when above 0
  float time = 0;         // seconds per tween, when `speed` is not above 0
  bool useBoth = false;
  bool rotate = false;
  engine::LoopType rotationLoopType = engine::LoopType::none;
  engine::Vec3 rotationAngles;  // degrees added per turn
  bool returnToOrigin = false;
  bool reverseInitialLookDirection = false;
  bool lookVertically = false;
  bool lookHorizontally = false;
  engine::Ref<engine::GameObject> lastObjectCollided;
  engine::Vec2 origin;
  std::vector<engine::Vec2> lookDirections;

  // `tweenType` is "movement" (glide to x, y of the target) or "rotation" (turn by angles).
  void StartTween(engine::Vec3 moveToOrRotatePosition, const std::string& tweenType);
  // The point to glide to: the first "Floor" or "Wall" hit of the search, or (0, 0).
  engine::Vec2 GetWallPosition();
  void DestroyTween(const std::string& tweenType);
  // Completion of a glide that left `origin`: glides back.
  void TweenCompleted();
  // Whether any tween is on the platform's object.
  bool hasTween() const;

 protected:
  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  bool AtOrigin() const;
};

}  // namespace game
