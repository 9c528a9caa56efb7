// Base of the 2D colliders: the shape(s) an object has in the physics world.
//
// A collider belongs to the Rigidbody2D on its object or on its nearest parent that has
// one; without such a body it gets a static body of its own at its object's pose. Its
// shape follows the object's world scale (and, on a child of the body, the child's pose
// relative to the body): a change is seen at the next physics step and rebuilds the
// shape. Changes made through the setters rebuild it at once. A rebuilt shape that still
// touches what it touched before gives no exit and enter callbacks.
//
// The collider follows its object's active state and its enabled flag: its shapes are
// removed while either is off (contacts end, with exit callbacks to the objects still
// touching it) and rebuilt when both are on again.
//
// Units: metres; friction and bounciness are Box2D's coefficients (friction mixes as the
// square root of the product, bounciness as the larger of the two); density in kg/m²,
// used to share the body's mass among its colliders (see Rigidbody2D::mass).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/physics_limits.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Shape offset in the object's local space (scaled with it).
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);
  float density() const { return density_; }
  void SetDensity(float density);
  // The density the body's mass is summed with: 0 for none or a negative one, else at
  // least physics_limits::kMinDensity.
  float massDensity() const;
  // Collision filtering, as bit sets of 16 categories: two colliders touch only when each
  // one's mask holds a category of the other. By default every collider is in category 1
  // and touches every category. Triggers filter the same way; ray casts and overlap
  // queries ignore the filter.
  int collisionCategory() const { return collisionCategory_; }
  int collisionMask() const { return collisionMask_; }
  void SetCollisionFilter(int category, int mask);

  // The Rigidbody2D this collider belongs to; null while it has a static body of its own
  // or no shape.
  Rigidbody2D* attachedRigidbody() const { return host_; }
  // Whether the collider has shapes in the world now.
  bool hasShape() const { return !fixtures_.empty(); }
  // Whether the world point lies inside one of its shapes.
  bool OverlapPoint(Vec2 worldPoint) const;
  // Whether this collider and `other` are touching now (as of the last step).
  bool IsTouching(const Collider2D& other) const;

  // Box2D fixtures of the shape (several for a concave polygon or a multi-segment edge).
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  // Order of creation among colliders; decides ties in queries.
  uint32_t id() const { return id_; }

 protected:
  Collider2D() = default;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Maps the collider's local space (offset and shape points, before scale) into its
  // body's frame: body point = position + rotate(angle, scale * local).
  struct ShapeFrame {
    Vec2 position;
    float angle = 0;  // radians
    Vec2 scale{1, 1};
    Vec2 Apply(Vec2 local) const;
    float MaxScale() const;
  };
  // Shapes reaching farther than this from their body's origin (metres), or with points
  // that are not finite, are not built: Box2D's mass and bounds computations overflow on
  // them. True for a point within reach (false for NaN).
  static constexpr float kMaxShapeReach = 1e6f;
  static bool WithinReach(Vec2 p) {
    return std::fabs(p.x) <= kMaxShapeReach && std::fabs(p.y) <= kMaxShapeReach;
  }
  // Subclasses add their shapes with AddShape; log (Warn) and add none when the settings
  // make no valid shape.
  virtual void BuildShapes(const ShapeFrame& frame) = 0;
  virtual const char* kind() const = 0;
  void AddShape(const b2Shape& shape);
  // One warning per collider until its settings change.
  void Warn(const char* what);
  // Subclass settings changed: rebuilds the shapes now.
  void ShapeChanged();

  // Declares the fields every collider has (isTrigger, offset, friction, bounciness,
  // density) on a subclass's field list.
  template <class T>
  static void DeclareColliderFields(FieldList<T>& f) {
    f.Field("isTrigger", static_cast<bool T::*>(&Collider2D::isTrigger_))
        .Field("offset", static_cast<Vec2 T::*>(&Collider2D::offset_))
        .Limits(-physics_limits::kMaxDistance, physics_limits::kMaxDistance)
        .Field("friction", static_cast<float T::*>(&Collider2D::friction_))
        .Field("bounciness", static_cast<float T::*>(&Collider2D::bounciness_))
        .Field("density", static_cast<float T::*>(&Collider2D::density_))
        .Limits(0, physics_limits::kMaxMass)
        .AwayFromZero(physics_limits::kMinDensity)
        .Field("collisionCategory", static_cast<int T::*>(&Collider2D::collisionCategory_))
        .Limits(0, 0xFFFF)
        .Field("collisionMask", static_cast<int T::*>(&Collider2D::collisionMask_))
        .Limits(0, 0xFFFF);
  }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  PhysicsWorld& world() const;
  static Collider2D* ColliderOfFixture(const b2Fixture* f);
  Rigidbody2D* FindHost() const;
  ShapeFrame FrameFor(const Rigidbody2D* host) const;
  void Build();
  void Clear();
  void Rebuild();
  // Rebuilds; the contacts this ends are told only if they do not begin again at the next
  // step.
  void RebuildQuietly();
  // Per-step check (PhysicsWorld::SyncTransformsToBodies).
  void Sync();
  void MarkSeen();

  // Authored.
  bool isTrigger_ = false;
  Vec2 offset_;
  float friction_ = 0.4f;
  float bounciness_ = 0;
  float density_ = 1;
  int collisionCategory_ = 1;
  int collisionMask_ = 0xFFFF;

  uint32_t id_ = 0;
  size_t worldIndex_ = 0;
  bool live_ = false;  // between OnEnable and OnDisable: wants its shapes
  bool warned_ = false;
  Rigidbody2D* host_ = nullptr;
  b2Body* ownBody_ = nullptr;  // the static body of a collider without a Rigidbody2D
  b2Body* body_ = nullptr;     // the body its fixtures are on
  std::vector<b2Fixture*> fixtures_;
  ShapeFrame frame_;
  uint64_t seenVersion_ = 0;
  // The engine's tree edits when the host was last looked for: while they are the same,
  // no parent, body or component has changed, and a move keeps the host (the look walks
  // up the tree, which costs the depth on every move).
  uint64_t hostTreeEdits_ = 0;
};

}  // namespace engine
