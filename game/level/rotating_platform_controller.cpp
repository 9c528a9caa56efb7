/*
 * Turns or glides a platform with tweens, choosing each glide's target by casting rays for floors
 * and walls. Start launches the first tweens, and contacts launch later ones, all through
 * StartTween. GetWallPosition and StartTween share a convention: a zero target means there is
 * nothing to do. `origin` and AtOrigin decide whether a glide is an outward trip that needs a
 * return.
 */
#include "game/level/rotating_platform_controller.h"

#include <algorithm>
#include <limits>

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"

namespace game {

void RotatingPlatformController::DeclareFields(engine::FieldList<RotatingPlatformController>& f) {
  f.Field("easeType", &RotatingPlatformController::easeType)
      .Field("rayDistance", &RotatingPlatformController::rayDistance)
      .Field("speed", &RotatingPlatformController::speed)
      .Field("time", &RotatingPlatformController::time)
      .Field("useBoth", &RotatingPlatformController::useBoth)
      .Field("rotate", &RotatingPlatformController::rotate)
      .Field("rotationLoopType", &RotatingPlatformController::rotationLoopType)
      .Field("rotationAngles", &RotatingPlatformController::rotationAngles)
      .Field("returnToOrigin", &RotatingPlatformController::returnToOrigin)
      .Field("reverseInitialLookDirection", &RotatingPlatformController::reverseInitialLookDirection)
      .Field("lookVertically", &RotatingPlatformController::lookVertically)
      .Field("lookHorizontally", &RotatingPlatformController::lookHorizontally)
      .Operation("TweenCompleted", &RotatingPlatformController::TweenCompleted)
      .Operation("DestroyTween", &RotatingPlatformController::DestroyTween);
}

namespace {
bool IsFloorOrWall(const engine::GameObject& o) {
  return o.CompareTag("Floor") || o.CompareTag("Wall");
}
}  // namespace

bool RotatingPlatformController::AtOrigin() const {
  // Within a small distance, not exactly: once its body has moved it (pushed back by the
  // wall it rests against, or carried by the solver), the platform is never again at
  // `origin` to the last bit, and an exact test would keep it from ever going out again.
  const engine::Vec2 d = transform().position().xy() - origin;
  // Compares squares, which avoids a root: an offset of (0.03, 0.03) gives 0.0018, under 0.0025,
  // and counts as at `origin`.
  return d.x * d.x + d.y * d.y <= kOriginTolerance * kOriginTolerance;
}

bool RotatingPlatformController::hasTween() const {
  engine::TweenSystem* tweens = engine().tweens();
  return tweens && tweens->HasTween(gameObject());
}

void RotatingPlatformController::Start() {
  engine::Log::Info("Starting");
  // Must be set before the first StartTween, which compares the position with it.
  origin = transform().position().xy();
  lookDirections.clear();
  if (lookHorizontally)
    lookDirections = {{1, 0}, {-1, 0}};
  else if (lookVertically)
    lookDirections = {{0, 1}, {0, -1}};
  if (reverseInitialLookDirection) std::reverse(lookDirections.begin(), lookDirections.end());
  if (useBoth) {
    StartTween(rotationAngles, "rotation");
    StartTween(engine::Vec3{GetWallPosition(), 0}, "movement");
  } else if (rotate) {
    StartTween(rotationAngles, "rotation");
  } else {
    StartTween(engine::Vec3{GetWallPosition(), 0}, "movement");
  }
}

// Reverses the list before searching, so even the first search begins with the second entry. With
// lookHorizontally alone, Start stores right then left; the first search tries left first, the
// next one right first. The other direction is tried only when the first has no match.
engine::Vec2 RotatingPlatformController::GetWallPosition() {
  // The order alternates from one search to the next.
  std::reverse(lookDirections.begin(), lookDirections.end());
  engine::PhysicsWorld* physics = engine().physics();
  if (!physics) return {0, 0};
  const engine::Vec2 from = transform().position().xy();
  const engine::Rigidbody2D* own = GetComponent<engine::Rigidbody2D>();
  for (const engine::Vec2& dir : lookDirections) {
    for (const engine::RaycastHit2D& hit : physics->RaycastAll(from, dir, rayDistance)) {
      if (!hit.collider) continue;
      engine::GameObject& o = hit.collider->gameObject();
      // The rays start at the platform itself, so its own object and other colliders on its body
      // are skipped.
      if (&o == &gameObject() || (own && hit.rigidbody == own) || !IsFloorOrWall(o)) continue;
      engine::Log::Info(o.name());
      return hit.point;
    }
  }
  // StartTween ignores this value, so the platform stays where it is when nothing is found.
  return {0, 0};
}

void RotatingPlatformController::StartTween(engine::Vec3 target, const std::string& tweenType) {
  if (target == engine::Vec3{0, 0, 0}) return;
  engine::TweenSystem* tweens = engine().tweens();
  if (!tweens) return;
  // Stops only the tween of the same kind, so a new glide replaces the old glide and leaves a
  // running turn alone.
  if (hasTween()) tweens->StopByName(gameObject(), tweenType);

  // The two values: x, and z (a `rotate` turn) or y (a glide's target, or the second
  // angle of the turn `useBoth` starts).
  const float x = rotate ? rotationAngles.x : target.x;
  const bool secondIsZ = rotate;
  const float second = rotate ? rotationAngles.z : target.y;
  engine::TweenParams p;
  p.ease = easeType;
  p.delay = 0.5f;
  // Tested when the glide is asked for, not when it ends. An outward glide starts at `origin` and
  // gets the callback; the glide back starts elsewhere and gets none, which ends the chain.
  if (returnToOrigin && !rotate && AtOrigin())
    p.OnComplete(this, &RotatingPlatformController::TweenCompleted);
  // A speed of 2 sets the pace and `time` is unused; a speed of 0 or less makes the tween last
  // `time` seconds.
  if (speed > std::numeric_limits<float>::denorm_min()) {
    p.speed = speed;
  } else {
    p.speed = 0;
    p.duration = time;
  }
  if (rotate || (useBoth && tweenType == "rotation")) {
    p.name = "rotation";
    p.loop = rotationLoopType;
    // Objects turn about z only; turns about x and y have nothing to show in 2D.
    tweens->RotateAdd(gameObject(), secondIsZ ? second : 0, p);
  } else {
    p.name = "movement";
    tweens->MoveTo(gameObject(), {x, second}, p);
  }
}

void RotatingPlatformController::TweenCompleted() {
  StartTween(engine::Vec3{origin.x, origin.y, 0}, "movement");
}

void RotatingPlatformController::DestroyTween(const std::string& tweenType) {
  if (engine::TweenSystem* tweens = engine().tweens()) tweens->StopByName(gameObject(), tweenType);
}

void RotatingPlatformController::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other || !IsFloorOrWall(*other)) return;
  // Repeated contact with the same wall must not restart a glide. The object is not cleared when
  // contact ends, so it counts again only after a different floor or wall was touched.
  if (!rotate && lastObjectCollided == other) return;
  lastObjectCollided = other;
  if (rotate) {
    StartTween(rotationAngles, "rotation");
    return;
  }
  // Going home skips the search, so the search order does not flip on that leg.
  const engine::Vec2 target = returnToOrigin && !AtOrigin() ? origin : GetWallPosition();
  StartTween(engine::Vec3{target, 0}, "movement");
}

}  // namespace game
