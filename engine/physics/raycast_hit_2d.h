// One ray-cast hit (PhysicsWorld::Raycast / RaycastAll).
#pragma once

#include "engine/base/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
  // The collider hit. Valid until it is destroyed (end of the frame it is destroyed in);
  // keep a Ref<Collider2D> to hold on to it longer.
  Collider2D* collider = nullptr;
  // The body the collider belongs to; null for a collider without a Rigidbody2D.
  Rigidbody2D* rigidbody = nullptr;
  Vec2 point;          // world position of the hit, metres
  Vec2 normal;         // unit surface normal at the hit, facing the ray
  float distance = 0;  // from the ray's origin to the hit, metres
  float fraction = 0;  // distance / the ray's maximum distance (0..1)
};

}  // namespace engine
