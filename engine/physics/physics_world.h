// The 2D physics of an engine run: one Box2D world holding the bodies of the loaded scene
// and of the persistent objects, stepped by the frame loop.
//
// Units: metres, seconds, kilograms; angles in degrees at every public interface (radians
// only inside Box2D). Gravity is (0, -9.81) m/s² unless changed.
//
// What the frame loop calls, per fixed step (see engine/engine.h):
//   SyncTransformsToBodies()  before the step's FixedUpdates: bodies and static colliders
//                             whose Transform game code moved since the last sync are
//                             teleported there; colliders whose scale or shape settings
//                             changed are rebuilt.
//   Step(dt)                  after the FixedUpdates: syncs again (FixedUpdate may have
//                             moved things), applies the forces and moves asked for since
//                             the last step, runs one Box2D step, writes the pose of every
//                             moving body to its Transform, then delivers the contact and
//                             trigger callbacks the step produced.
// A sync looks only at the objects whose Transforms changed since the last one (the world
// watches the Transforms of its bodies and colliders), and a step only at the simulated
// bodies, so objects that stand still or are switched off cost nothing per step.
//   FlushContactEvents()      outside a step, after objects were deactivated, disabled or
//                             destroyed: delivers the exit callbacks Box2D reported while
//                             their shapes were removed. (Exits caused by rebuilding a shape
//                             or changing a body's type wait for the next step, which drops
//                             them when the contact begins again.)
//
// A body whose position, angle or velocity stops being finite (a NaN velocity set by game
// code, a force too large for a float) is taken out of the simulation before and after
// each Box2D step: its Rigidbody2D is disabled with one warning naming the object.
//
// Contact callbacks (OnCollisionEnter2D/Exit2D, OnTriggerEnter2D/Exit2D) go to every
// active, enabled component of both colliders' objects (and of the body's object when a
// collider sits on a child of its Rigidbody2D), in the order Box2D reported the contacts;
// each pair of colliders gets one enter when it starts touching and one exit when it
// stops. A deactivated or destroyed object's own components receive nothing; the objects
// still touching it receive the exit.
//
// Queries (Raycast, RaycastAll, OverlapPoint, OverlapCircle) may be called at any time,
// including from callbacks. They see the bodies as of the last step or sync: a Transform
// moved by game code since is seen there after SyncTransformsToBodies(). Step and SyncTransformsToBodies must
// not be called from a contact callback. Nothing here is thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/raycast_hit_2d.h"
#include "engine/scene/hook_list.h"
#include "engine/scene/transform.h"

class b2World;
class b2Body;
class b2Contact;

namespace engine {

class Engine;
class Collider2D;
class Rigidbody2D;
class RelativeJoint2D;
class ContactPairTable;
struct ContactEvent;

// One dynamic body, for the headless run's printout.
struct BodyReport {
  std::string name;
  uint64_t serial = 0;        // the object's creation serial
  bool simulated = false;     // active in the tree and enabled
  Vec2 position;              // metres
  float rotation = 0;         // degrees
  Vec2 velocity;              // metres per second
  float angularVelocity = 0;  // degrees per second
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Engine& engine() const { return *engine_; }

  Vec2 gravity() const;
  void SetGravity(Vec2 g);
  // Box2D solver iterations per step.
  int velocityIterations() const { return velocityIterations_; }
  int positionIterations() const { return positionIterations_; }
  void SetIterations(int velocity, int position);

  // Frame-loop hooks (see the top of this file).
  void SyncTransformsToBodies();
  void Step(float dt);
  void FlushContactEvents();
  // Steps run so far.
  uint64_t stepCount() const { return stepCount_; }
  // Seconds spent inside Box2D's own step so far, as Box2D times it (for benchmarks that
  // set the engine's cost against the physics').
  double box2dStepSeconds() const { return box2dStepSeconds_; }
  // Moves every body left (those of persistent objects) into a new, empty Box2D world,
  // with their poses, velocities and shapes. Box2D's broad phase numbers its shapes by
  // its history, and that numbering decides the order of its contacts; a new world at
  // every scene load makes a scene's physics the same however the run got there. The
  // engine calls it at each scene load, after the old scene's objects are gone; not
  // during a step or its callbacks.
  void Renew();

  // The first collider hit by a ray from `origin` along `direction` (any length; it is
  // normalised) within `distance` metres. Shapes that contain the origin are not hit;
  // triggers only when `hitTriggers`; `ignore` is never hit. Inactive and disabled
  // colliders are not seen.
  std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, bool hitTriggers = false,
                                      const Collider2D* ignore = nullptr) const;
  // Every collider hit (one hit per collider, its nearest), nearest first.
  std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, bool hitTriggers = false,
                                       const Collider2D* ignore = nullptr) const;
  // The same into `out` (cleared first; its storage is reused); returns the hit count.
  int RaycastAll(Vec2 origin, Vec2 direction, float distance, std::vector<RaycastHit2D>& out,
                 bool hitTriggers = false, const Collider2D* ignore = nullptr) const;
  // A collider containing `point` (the earliest created if several), or null.
  Collider2D* OverlapPoint(Vec2 point, bool hitTriggers = false) const;
  // A collider overlapping the circle (the earliest created if several), or null; every
  // such collider, earliest created first, with OverlapCircleAll.
  Collider2D* OverlapCircle(Vec2 center, float radius, bool hitTriggers = false) const;
  std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, bool hitTriggers = false) const;

  // A hash of every body's position, angle and velocities (exact float bits), bodies in
  // the order of their objects' creation serials. Equal for equal runs.
  uint64_t StateHash() const;
  // Every dynamic body, in the order of their objects' creation serials.
  std::vector<BodyReport> DynamicBodies() const;
  // Bodies in the Box2D world (rigid bodies and the static bodies of lone colliders).
  int bodyCount() const;

  // The Box2D world itself, for benchmarks and tools. Game code uses the components.
  b2World& box2d() { return *world_; }

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  friend class RelativeJoint2D;
  class Listener;

  void Add(Rigidbody2D* rb);
  void Remove(Rigidbody2D* rb);
  void Add(Collider2D* c);
  void Remove(Collider2D* c);
  void Add(RelativeJoint2D* j);
  void Remove(RelativeJoint2D* j);
  // A body that is not simulated has forces or moves waiting: the next step drops them
  // unless the body is simulated again by then.
  void NoteIdleWork(Rigidbody2D* rb);
  // The static body joints without a connected body hang on (made on first use).
  b2Body* GroundBody();
  void Compact();
  void SyncInternal();
  // Whether an enabled body's position, angle or velocities are no longer finite.
  static bool NonFinite(const Rigidbody2D& rb);
  // Takes every such body out of the simulation (disables its Rigidbody2D, one warning
  // each): before Box2D sees it, and before its pose reaches the Transform.
  void RemoveNonFiniteBodies();
  // After the Box2D step: the bodies' FinishStep and the poses written to the Transforms.
  void FinishAndWriteBack();
  // Delivers the queued events; outside a step (`all` false) the held exits stay queued.
  void DeliverEvents(bool all);
  void QueueContact(b2Contact* contact, bool begin);
  void ForgetCollider(const Collider2D* c);
  // Wakes the bodies in contact with `b` (a static or kinematic body that was teleported
  // does not wake what rests on it by itself).
  static void WakeContacts(b2Body* b);
  uint32_t NextColliderId() { return nextColliderId_++; }

  Engine* engine_;
  std::unique_ptr<b2World> world_;
  double box2dStepSeconds_ = 0;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<ContactPairTable> pairs_;
  b2Body* ground_ = nullptr;
  int velocityIterations_ = 8;
  int positionIterations_ = 3;
  uint64_t stepCount_ = 0;
  uint32_t nextColliderId_ = 1;
  bool stepping_ = false;
  bool delivering_ = false;
  // Set while a shape is rebuilt or a body changes type: the exits Box2D reports then are
  // held until the next step, where they are dropped if the contact began again.
  bool quietExits_ = false;
  bool needsCompact_ = false;
  // Registration order; removed entries read null until the next compaction.
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<RelativeJoint2D*> joints_;
  std::vector<ContactEvent> events_;
  // Watched Transforms that changed since the last sync.
  MovedTransforms moved_;
  std::vector<Transform*> takenMoved_;
  std::vector<Rigidbody2D*> syncBodies_;
  std::vector<Collider2D*> syncColliders_;
  // The simulated bodies, in registration order.
  OrderedSlots<Rigidbody2D> simulated_;
  uint64_t nextBodyOrder_ = 1;
  std::vector<Rigidbody2D*> idleWork_;
  // Bodies with children whose pose the last write-back changed.
  std::vector<Rigidbody2D*> carriers_;
};

}  // namespace engine
