/*
 * Stores each transform's local pose and derives its world pose when it is read. A setter writes
 * local values and takes a new stamp from the shared clock; a read walks up the parents, takes the
 * newest stamp on the way as the version, and recomputes only if the kept pose carries another
 * one. Counts of watched transforms, kept up the parent chain, let a change reach the watched
 * descendants without entering other branches.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "engine/scene/game_object.h"

namespace engine {

Transform::Transform(GameObject* owner) : owner_(owner), clock_(&owner->engine().transformClock_) {}

Transform::~Transform() {
  if (inMoved_ && moved_)
    std::replace(moved_->items.begin(), moved_->items.end(), this, static_cast<Transform*>(nullptr));
}

void Transform::Touch() {
  stamp_ = ++*clock_;
  if (watchedInBranch_) RecordWatched();
}

void Transform::RecordWatched() {
  Record();
  for (Transform* c : children_)
    if (c->watchedInBranch_) c->RecordWatched();
}

void Transform::CountWatched(int64_t n) {
  for (Transform* t = this; t; t = t->parent_) t->watchedInBranch_ += n;
}

void Transform::Unlink() {
  if (!parent_) return;
  // Must run while parent_ is still set: the old parents lose this whole branch's count, while
  // this transform keeps its own for the next parent to add.
  if (watchedInBranch_) parent_->CountWatched(-watchedInBranch_);
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::Watch(MovedTransforms* moved) {
  moved_ = moved;
  // Counts transforms, not watches: a second Watch leaves the count at 1, and only the Unwatch
  // that brings watchers_ back to 0 takes it off.
  if (watchers_++ == 0) CountWatched(1);
}

void Transform::Unwatch() {
  if (watchers_ > 0 && --watchers_ == 0) CountWatched(-1);
}

void Transform::RecordWatchedDescendants() {
  for (Transform* c : children_)
    if (c->watchedInBranch_) c->RecordWatched();
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  Touch();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

uint64_t Transform::RefreshWorld() const {
  if (!parent_) {
    if (worldVersion_ != stamp_) {
      worldPosition_ = localPosition_;
      worldRotation_ = localRotation_;
      worldScale_ = localScale_;
      worldVersion_ = stamp_;
    }
    return stamp_;
  }
  // The recursion also brings the parent's kept pose up to date, which the reads below rely on.
  // With own stamp 4 and parent version 7, the result is 7.
  const uint64_t v = std::max(stamp_, parent_->RefreshWorld());
  if (worldVersion_ == v) return v;
  // The same sums and products, in the same order, as composing the parents afresh.
  const Vec3 ps = parent_->worldScale_;
  const Vec3 pp = parent_->worldPosition_;
  const float pr = parent_->worldRotation_;
  Vec2 p = pp.xy() + engine::Rotate({localPosition_.x * ps.x, localPosition_.y * ps.y}, pr);
  worldPosition_ = {p, pp.z + localPosition_.z};
  worldRotation_ = pr + localRotation_;
  worldScale_ = ps.Scale(localScale_);
  worldVersion_ = v;
  return v;
}

uint64_t Transform::RefreshWorldZ() const {
  const uint64_t v = parent_ ? std::max(stamp_, parent_->RefreshWorldZ()) : stamp_;
  if (worldZVersion_ == v) return v;
  // At the same version the full pose already holds this z; otherwise the parent's worldZ_ was
  // refreshed by the recursive call above.
  if (worldVersion_ == v) {
    worldZ_ = worldPosition_.z;
  } else if (!parent_) {
    worldZ_ = localPosition_.z;
  } else {
    worldZ_ = parent_->worldZ_ + localPosition_.z;
  }
  worldZVersion_ = v;
  return v;
}

Vec3 Transform::position() const {
  RefreshWorld();
  return worldPosition_;
}

float Transform::rotation() const {
  RefreshWorld();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  RefreshWorld();
  return worldScale_;
}

float Transform::worldZ() const {
  RefreshWorldZ();
  return worldZ_;
}

void Transform::SetPosition(Vec3 p) {
  if (!parent_) {
    SetLocalPosition(p);
    return;
  }
  Vec2 local = parent_->InverseTransformPoint(p.xy());
  SetLocalPosition({local, p.z - parent_->position().z});
}

void Transform::SetPositionAndRotation(Vec2 p, float degrees) {
  if (parent_) {
    SetRotation(degrees);
    SetPosition(p);
    return;
  }
  localRotation_ = degrees;
  localPosition_ = {p, localPosition_.z};
  Touch();
}

void Transform::SetRotation(float degrees) {
  SetLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

Vec2 Transform::TransformPoint(Vec2 local) const {
  Vec3 s = lossyScale();
  Vec3 p = position();
  return p.xy() + engine::Rotate({local.x * s.x, local.y * s.y}, rotation());
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Vec3 s = lossyScale();
  Vec2 d = engine::Rotate(world - position().xy(), -rotation());
  return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0};
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  // A parent inside this branch would close a loop, and the walks up parent_ would never end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // Read before relinking, since world values are composed through parent_.
  Vec3 wp = position();
  float wr = rotation();
  Vec3 ws = lossyScale();
  Transform* old = parent_;
  Unlink();
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (watchedInBranch_) parent_->CountWatched(watchedInBranch_);
  }
  if (keepWorld) {
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
    SetRotation(wr);
    SetPosition(wp);
  }
  // Needed even when the local values are kept: with own stamp 9, moving from a parent at 5 to one
  // at 7 leaves the version at 9, and the old world pose would pass as current.
  Touch();
  owner_->OnParentChanged(old);
}

Transform* Transform::Find(const char* childName) const {
  for (Transform* c : children_)
    if (c->owner_->name() == childName) return c;
  return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace engine
