// A 2D rigid body: puts its object (and the colliders on it and below it) under physics.
//
// Units: metres, kilograms, seconds; angles and angular velocities in degrees (per
// second); forces in newtons, torques in newton-metres, impulses in N·s (N·m·s).
//
// The body follows its object's active state and its own enabled flag: while either is
// off the body takes no part in the simulation (it keeps its velocity) and its contacts
// end. It is created in Awake and destroyed in OnDestroy. After each physics step a
// dynamic or kinematic body writes its pose to its Transform; moving the Transform from
// game code teleports the body at the next step (or at once through SetPosition).
//
// Forces (AddForce, AddTorque in Force mode) are summed and act during the next physics
// step only; impulses change the velocity at once. MovePosition / MoveRotation make the
// body arrive at the target at the end of the next step (unless a contact stops it) and
// leave its velocity as it was before.
//
// Frozen position axes are kept exact: before each step the frozen velocity component is
// set so that gravity and forces leave it at zero, and after the step the frozen
// coordinate is put back where it was (or where MovePosition sent it). Contacts therefore
// see the body as movable along that axis within the step. A body with a frozen axis under
// gravity along that axis does not fall asleep.
//
// A kinematic or dynamic body with `followTransform` set does not teleport when game code
// moves its Transform (a tween, an animation): at the next step it moves there with the
// velocity that takes it there (MovePosition / MoveRotation), so that a body resting on
// it rides along by friction and one in its way is pushed rather than passed through (a
// dynamic one is also stopped by what it runs into, and its contacts are reported; Box2D
// reports none between kinematic and static bodies). Enabling the body still teleports.
//
// One Rigidbody2D per object (a second one on the same object is not supported).
// May be used from any callback; nothing here runs Box2D's step.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/render_pose_provider.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

class b2Body;
class b2World;
struct b2BodyDef;

namespace engine {

class Collider2D;
class PhysicsWorld;
class RelativeJoint2D;

enum class RigidbodyType2D : int { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D : int { Force = 0, Impulse = 1 };
enum class CollisionDetectionMode2D : int { Discrete = 0, Continuous = 1 };
// Flags; combine with |.
enum class RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody2D : public Component, public RenderPoseProvider {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  // Authored: bodyType, mass, useAutoMass, gravityScale, drag, angularDrag, constraints,
  // collisionDetection, followTransform.
  static void DeclareFields(FieldList<Rigidbody2D>& f);

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  // true: kinematic; false: dynamic.
  void SetIsKinematic(bool kinematic);

  // Mass in kg. Unless useAutoMass, the colliders' densities are scaled so that the body
  // weighs exactly this (a body without area weighs `mass` with no rotational inertia).
  float mass() const;
  void SetMass(float kg);
  // Mass from the colliders' densities and areas instead.
  bool useAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool on);
  // Rotational inertia about the centre of mass, kg·m². Set it to override the value
  // computed from the shapes; the override lasts until the body's shapes change (a
  // collider added, removed, rebuilt after a scale change, or reactivated). 0 stops the
  // body from turning while it lasts. The mass is summed in double, each shape's inertia
  // about the body's centre; a shape far from the centre for its size (whose own inertia
  // is below float precision at that distance) makes the body's inertia a few float steps
  // of mass * distance² there, so that Box2D always keeps a positive one.
  float inertia() const;
  void SetInertia(float inertia);
  // Ends an override: the inertia is computed from the shapes again.
  void ResetInertia();
  // Centre of mass, in the body's local frame and in the world.
  Vec2 centerOfMass() const;
  Vec2 worldCenterOfMass() const;

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Linear and angular damping, per second.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  // Degrees per second, counter-clockwise. Ignored while rotation is frozen.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // Velocity of the body at a world point.
  Vec2 GetPointVelocity(Vec2 worldPoint) const;

  // The body's pose (the object's origin, world metres and degrees). Setting it teleports
  // the body and moves the Transform at once.
  Vec2 position() const;
  void SetPosition(Vec2 p);
  float rotation() const;
  void SetRotation(float degrees);
  // Arrive at `p` / `degrees` by the end of the next physics step.
  void MovePosition(Vec2 p);
  void MoveRotation(float degrees);

  RigidbodyConstraints2D constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D c);
  bool followTransform() const { return followTransform_; }
  void SetFollowTransform(bool on) { followTransform_ = on; }
  bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
  void SetFreezeRotation(bool freeze);

  CollisionDetectionMode2D collisionDetection() const { return collisionDetection_; }
  void SetCollisionDetection(CollisionDetectionMode2D mode);

  // Dynamic bodies only; ignored while the body is not simulated.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(Vec2 localForce, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void Sleep();
  void WakeUp();
  // Takes part in the simulation now (active, enabled, and created).
  // Active in the tree, enabled, and with a body in the world.
  bool simulated() const { return simulated_; }

  // Colliders attached to this body, in attachment order.
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

  // RenderPoseProvider: the pose between the last two steps; false for static or
  // non-simulated bodies and for bodies game code moved since the last step.
  bool InterpolatedPose(float alpha, Vec2& position, float& rotationDeg) const override;

  // The Box2D body (null before Awake and after OnDestroy). For engine code and tools.
  b2Body* body() const { return body_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  friend class RelativeJoint2D;

  PhysicsWorld& world() const;
  // The body's definition from the authored fields and the Transform (not yet enabled).
  b2BodyDef BodyDef() const;
  // Makes the body anew in `to` with the pose, velocities and sleep and enabled states it
  // has in `from`, and removes it from `from` (its colliders must have let go of it).
  void MoveToNewWorld(b2World& from, b2World& to);
  void ApplyMass();
  void ApplyFixedRotation();
  void Teleport(Vec2 p, float angleRad);
  // `follow`: a following kinematic body moves there in the next step instead.
  void TeleportToTransform(bool follow = false);
  void WriteTransform();
  void MarkSeen();
  // WriteTransform and MarkSeen in one, for the step's write-back.
  void WriteStepPose();
  void AdoptColliders(GameObject& o);
  void Attach(Collider2D* c);
  void Detach(Collider2D* c);
  // Step plumbing (PhysicsWorld::Step).
  void PrepareStep(float h, Vec2 gravity);
  void FinishStep();

  // Authored.
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  bool useAutoMass_ = false;
  float gravityScale_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
  bool followTransform_ = false;

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  bool dying_ = false;
  size_t worldIndex_ = 0;
  std::vector<Collider2D*> colliders_;
  float inertiaOverride_ = -1;  // < 0: from the shapes
  float centralInertia_ = 0;    // kg·m² about the centre of mass, as Box2D keeps it
  // Forces for the next step.
  Vec2 force_;
  float torque_ = 0;
  // MovePosition / MoveRotation targets for the next step.
  bool moveToPosition_ = false, moveToRotation_ = false;
  Vec2 moveTarget_;
  float moveAngle_ = 0;  // radians
  Vec2 savedVelocity_;
  float savedAngularVelocity_ = 0;  // radians per second
  Vec2 frozenPosition_;
  // Poses for drawing: before and after the last step (radians).
  Vec2 prevPosition_, curPosition_;
  float prevAngle_ = 0, curAngle_ = 0;
  // The pose last written to (or taken from) the Transform.
  Vec2 writtenPosition_;
  float writtenAngle_ = 0;
  // The Transform version this body last matched.
  uint64_t seenVersion_ = 0;
  bool simulated_ = false;
  uint64_t order_ = 0;  // registration serial in the world
};

}  // namespace engine
