// Position, rotation and scale of a game object in the scene tree.
//
// Units: positions in world units (metres; z only orders drawing), rotation in degrees
// counter-clockwise about z, scale as factors. World values compose through the parents:
// world position = parent position + parent rotation applied to (parent scale * local
// position). Owned by its GameObject; never create one on your own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class GameObject;
class Transform;

// The watched transforms that changed since a consumer last took them (the physics world
// keeps one, so that a step syncs only the bodies and colliders that moved). A transform
// is on the list at most once; a freed one leaves a null behind. While `paused`, changes
// are not recorded (the consumer is writing transforms itself).
struct MovedTransforms {
  std::vector<Transform*> items;
  bool paused = false;
};

class Transform {
 public:
  explicit Transform(GameObject* owner);
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local values, relative to the parent (world values for a root object).
  Vec3 localPosition() const { return localPosition_; }
  float localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(float degrees);
  void SetLocalScale(Vec3 s);

  // World values. Each is worked out once per change of this transform or a parent (kept
  // against version()), from the parent's kept values, so a read costs the same at any
  // depth.
  Vec3 position() const;
  float rotation() const;
  Vec3 lossyScale() const;
  // The world z alone (the sum of the local z values up the tree), kept the same way: for
  // drawing order, which needs no rotation or scale.
  float worldZ() const;
  void SetPosition(Vec3 p);
  void SetPosition(Vec2 p) { SetPosition(Vec3{p, position().z}); }
  void SetRotation(float degrees);
  // Both at once (one change, as SetRotation then SetPosition); z stays.
  void SetPositionAndRotation(Vec2 p, float degrees);
  void Translate(Vec3 delta) { SetPosition(position() + delta); }
  void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

  // Unit axes of the object in world space.
  Vec2 right() const { return engine::Rotate({1, 0}, rotation()); }
  Vec2 up() const { return engine::Rotate({0, 1}, rotation()); }

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;

  Transform* parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: to the root). With keepWorld the world
  // pose stays as it was; otherwise the local values are kept.
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  Transform* Find(const char* childName) const;  // direct children only
  bool IsChildOf(const Transform* other) const;

  // Changes whenever this transform or one of its parents changes. Consumers (physics,
  // drawing) remember the value they last saw to detect moves made by game code. A change
  // stamps only the transform changed (from its engine's transform clock, which only
  // grows), and this is the newest stamp up the tree: a move costs the same however many objects hang below
  // it, and a read costs the depth.
  uint64_t version() const { return parent_ ? std::max(stamp_, parent_->version()) : stamp_; }

  // Watching: while at least one watch is on, every change of this transform (or of a
  // parent) puts it on `moved`. All watches of a transform use the same list. A change
  // walks down only into the branches that hold a watched transform.
  void Watch(MovedTransforms* moved);
  void Unwatch();
  // Called by the list's consumer for each transform it takes off the list.
  void TakenFromMoved() { inMoved_ = false; }
  // Puts the watched transforms below this one on their list (after a paused stretch in
  // which this transform moved).
  void RecordWatchedDescendants();

 private:
  friend class GameObject;
  friend class Engine;
  void Touch();
  // Brings the kept world pose (or the kept world z) up to this transform's version, and
  // returns that version.
  uint64_t RefreshWorld() const;
  uint64_t RefreshWorldZ() const;
  // Puts this transform and every watched one below it on their lists.
  void RecordWatched();
  // Adds `n` to the count of watched transforms of this branch and of every parent's.
  void CountWatched(int64_t n);
  // Takes this transform off its parent's children (the parent lives on).
  void Unlink();
  void Record() {
    if (watchers_ && !inMoved_ && !moved_->paused) {
      inMoved_ = true;
      moved_->items.push_back(this);
    }
  }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  uint64_t* clock_;     // the engine's transform clock, shared by every transform of the run
  uint64_t stamp_ = 1;  // the clock's value at this transform's own last change
  // The world pose and z as of the version noted beside them (0: never worked out).
  mutable uint64_t worldVersion_ = 0;
  mutable uint64_t worldZVersion_ = 0;
  mutable Vec3 worldPosition_{};
  mutable float worldRotation_ = 0;
  mutable Vec3 worldScale_{1, 1, 1};
  mutable float worldZ_ = 0;
  MovedTransforms* moved_ = nullptr;
  uint32_t watchers_ = 0;
  int64_t watchedInBranch_ = 0;  // transforms with a watch here and below
  bool inMoved_ = false;
};

}  // namespace engine
