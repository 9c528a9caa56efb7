// What a contact callback is told about the other side of a contact.
//
// Passed by reference to OnCollisionEnter2D / OnCollisionExit2D. Every pointer in it is
// valid for the duration of the callback only (colliders and bodies are freed at the end
// of the frame they are destroyed in); keep a Ref if you need one later.
#pragma once

#include "engine/base/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
  Vec2 point;  // world position of the contact, metres
  // Unit normal of the contact surface, pointing from the other collider toward the
  // receiving one (a ball resting on a floor sees (0, 1)).
  Vec2 normal;
  float separation = 0;  // metres; negative when the shapes overlap
};

struct Collision2D {
  // The other side of the contact.
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // the body the other collider belongs to; null for a static collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Transform* transform = nullptr;    // ... and its transform
  // The receiving side.
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  // Velocity of the other body minus that of the receiving one when the contact began
  // (metres per second; at an exit: when it ended).
  Vec2 relativeVelocity;
  // Contact points, when the contact began (exits carry none).
  int contactCount = 0;
  ContactPoint2D contacts[2];

  const ContactPoint2D& GetContact(int i) const { return contacts[i]; }
};

}  // namespace engine
