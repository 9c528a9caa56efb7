/*
 * Turns a collider's settings into Box2D fixtures and keeps them in step with the scene. Build
 * picks the body, fixes the frame and has the subclass add its shapes; Clear undoes all of that,
 * and nearly every other change is a Clear followed by a Build. While the collider is live, Sync
 * compares Transform versions and rebuilds only if the host or the frame really changed. Each
 * fixture's user data points back to its collider, which is how contacts and queries find it.
 */
#include "engine/physics/collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}

// The tolerance is relative for large values and absolute near zero: with 1e-5, a position of 1000
// may differ by about 0.01, one of 0 by 0.00001.
bool Near(float a, float b, float tolerance) {
  return std::fabs(a - b) <= tolerance * (1 + std::fabs(a));
}

// Whether two frames give the same shapes (a child collider's frame is recomputed from
// world poses, which carry rounding noise from one step to the next).
bool SameFrame(const Vec2& p1, float a1, const Vec2& s1, const Vec2& p2, float a2, const Vec2& s2) {
  constexpr float kTol = 1e-5f;
  // Angles are compared in radians without wrapping, so two a full turn apart count as different
  // and merely cost a rebuild.
  return Near(p1.x, p2.x, kTol) && Near(p1.y, p2.y, kTol) && std::fabs(a1 - a2) <= kTol &&
         Near(s1.x, s2.x, kTol) && Near(s1.y, s2.y, kTol);
}

}  // namespace

// Scales first, then turns, then shifts: local (1, 0) with scale (2, 1), a quarter turn and
// position (3, 0) gives (3, 2).
Vec2 Collider2D::ShapeFrame::Apply(Vec2 local) const {
  const Vec2 scaled{local.x * scale.x, local.y * scale.y};
  const float c = std::cos(angle), s = std::sin(angle);
  return {position.x + c * scaled.x - s * scaled.y, position.y + s * scaled.x + c * scaled.y};
}

float Collider2D::ShapeFrame::MaxScale() const {
  return std::max(std::fabs(scale.x), std::fabs(scale.y));
}

float Collider2D::massDensity() const {
  // Written as a negated test so that NaN also gives 0.
  if (!(density_ > 0)) return 0;
  return std::max(density_, static_cast<float>(physics_limits::kMinDensity));
}

Collider2D::~Collider2D() {
  // OnDestroy has removed the shapes on every normal path.
  if (id_ != 0 && gameObject().engine().physics()) {
    if (!fixtures_.empty() || ownBody_) Clear();
    world().Remove(this);
  }
}

PhysicsWorld& Collider2D::world() const {
  return *gameObject().engine().physics();
}

void Collider2D::Awake() {
  id_ = world().NextColliderId();
  world().Add(this);
}

void Collider2D::OnEnable() {
  live_ = true;
  Build();
}

void Collider2D::OnDisable() {
  live_ = false;
  Clear();
}

// Clear must come before Remove: it queues exit events that point at this collider, and Remove
// nulls those pointers in the queue.
void Collider2D::OnDestroy() {
  live_ = false;
  Clear();
  world().Remove(this);
}

// Starts at the collider's own object and walks up. A Rigidbody2D that has no Box2D body or is
// being destroyed is passed over, so one farther up can become the host.
Rigidbody2D* Collider2D::FindHost() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->body_ && !rb->dying_) return rb;
  return nullptr;
}

Collider2D::ShapeFrame Collider2D::FrameFor(const Rigidbody2D* host) const {
  ShapeFrame f;
  const Transform& t = transform();
  const Vec3 s = t.lossyScale();
  f.scale = {s.x, s.y};
  // With the host on the same object, or no host, the body's pose is the object's own and only the
  // scale matters. For a child at (2, 3) of a body at (2, 0) turned 90 degrees, the position
  // becomes (3, 0).
  if (host && &host->gameObject() != &gameObject()) {
    const Transform& bt = host->transform();
    const float bodyRotation = bt.rotation();
    f.position = engine::Rotate(t.position().xy() - bt.position().xy(), -bodyRotation);
    f.angle = (t.rotation() - bodyRotation) * kDeg2Rad;
  }
  return f;
}

// Does nothing while a body is set, so a rebuild has to Clear first. body_ stays set even if
// BuildShapes adds no shape, which keeps Sync from retrying invalid settings at every move.
void Collider2D::Build() {
  if (!live_ || body_) return;
  Rigidbody2D* host = FindHost();
  hostTreeEdits_ = gameObject().engine().treeEdits();
  frame_ = FrameFor(host);
  host_ = host;
  if (host) {
    body_ = host->body_;
  } else {
    const Transform& t = transform();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(t.position().xy());
    def.angle = t.rotation() * kDeg2Rad;
    ownBody_ = world().box2d().CreateBody(&def);
    body_ = ownBody_;
  }
  BuildShapes(frame_);
  if (host) host->Attach(this);
  seenVersion_ = transform().version();
}

// May be called repeatedly: a second call finds nothing left to release. Fixtures go before the
// static body, so that body is destroyed empty.
void Collider2D::Clear() {
  // Box2D reports the end of every touching contact here, before the collider forgets
  // its body (the queued exits still name it).
  if (body_)
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
  fixtures_.clear();
  if (Rigidbody2D* host = host_) {
    host_ = nullptr;
    host->Detach(this);
  }
  if (ownBody_) world().box2d().DestroyBody(ownBody_);
  ownBody_ = nullptr;
  body_ = nullptr;
}

void Collider2D::Rebuild() {
  Clear();
  Build();
}

// Exits queued meanwhile are held until a step delivers them. If the contact has begun again by
// then, the pair's count is back above 0 and neither exit nor enter is told. The old flag is
// restored, not cleared, because PhysicsWorld::Renew may have set it already.
void Collider2D::RebuildQuietly() {
  PhysicsWorld& w = world();
  const bool was = w.quietExits_;
  w.quietExits_ = true;
  Rebuild();
  w.quietExits_ = was;
}

void Collider2D::ShapeChanged() {
  warned_ = false;
  // A collider that is off only keeps the new settings; its next OnEnable builds with them.
  if (live_) RebuildQuietly();
}

void Collider2D::Sync() {
  const Transform& t = transform();
  const uint64_t v = t.version();
  if (v == seenVersion_) return;
  seenVersion_ = v;
  const uint64_t edits = gameObject().engine().treeEdits();
  Rigidbody2D* host = host_;
  // The walk up the tree is repeated only after a tree edit or when there is no body.
  if (edits != hostTreeEdits_ || !body_) {
    host = FindHost();
    hostTreeEdits_ = edits;
  }
  if (host != host_ || !body_) {
    RebuildQuietly();
    return;
  }
  if (ownBody_) {
    ownBody_->SetTransform(ToB2(t.position().xy()), t.rotation() * kDeg2Rad);
    // Moving a static body does not wake what sleeps on it; without this a resting body could stay
    // hanging in the air.
    PhysicsWorld::WakeContacts(ownBody_);
  }
  const ShapeFrame f = FrameFor(host);
  // The comparison is with the frame last built, which is not updated on a match, so slow drift
  // adds up until it passes the tolerance and rebuilds.
  if (!SameFrame(f.position, f.angle, f.scale, frame_.position, frame_.angle, frame_.scale)) RebuildQuietly();
}

// Accepts the current pose as known, so Sync returns early until the Transform changes again.
void Collider2D::MarkSeen() {
  seenVersion_ = transform().version();
}

// Box2D clones the shape, so the caller may pass a local one.
void Collider2D::AddShape(const b2Shape& shape) {
  if (!body_) return;
  b2FixtureDef def;
  def.shape = &shape;
  // Box2D is given no density, so that it never sums the body's mass itself (its float
  // sum aborts on a shape far from its body for its size); Rigidbody2D::ApplyMass does.
  def.density = 0;
  // The member keeps the raw value; only Box2D gets the clamped one, with negative or NaN as 0.
  def.friction = std::max(0.0f, friction_);
  def.restitution = std::max(0.0f, bounciness_);
  def.isSensor = isTrigger_;
  def.filter.categoryBits = static_cast<uint16>(collisionCategory_ & 0xFFFF);
  def.filter.maskBits = static_cast<uint16>(collisionMask_ & 0xFFFF);
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixtures_.push_back(body_->CreateFixture(&def));
}

void Collider2D::Warn(const char* what) {
  if (warned_) return;
  warned_ = true;
  Log::Warning(std::string(kind()) + " on '" + gameObject().name() + "': " + what);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  for (b2Fixture* f : fixtures_) f->SetFriction(std::max(0.0f, friction));
  // Touching contacts keep the friction they were made with unless told.
  if (body_)
    for (b2ContactEdge* ce = body_->GetContactList(); ce; ce = ce->next)
      if (ColliderOfFixture(ce->contact->GetFixtureA()) == this ||
          ColliderOfFixture(ce->contact->GetFixtureB()) == this)
        ce->contact->ResetFriction();
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  for (b2Fixture* f : fixtures_) f->SetRestitution(std::max(0.0f, bounciness));
  if (body_)
    for (b2ContactEdge* ce = body_->GetContactList(); ce; ce = ce->next)
      if (ColliderOfFixture(ce->contact->GetFixtureA()) == this ||
          ColliderOfFixture(ce->contact->GetFixtureB()) == this)
        ce->contact->ResetRestitution();
}

void Collider2D::SetDensity(float density) {
  density_ = density;
  // Fixtures carry no density, so nothing is rebuilt; only the host's mass is worked out again.
  if (host_) host_->ApplyMass();
}

void Collider2D::SetCollisionFilter(int category, int mask) {
  // Only the low 16 bits count: a mask of -1 becomes 0xFFFF, and a category of 0x10000 becomes 0.
  collisionCategory_ = category & 0xFFFF;
  collisionMask_ = mask & 0xFFFF;
  b2Filter filter;
  filter.categoryBits = static_cast<uint16>(collisionCategory_);
  filter.maskBits = static_cast<uint16>(collisionMask_);
  // Box2D re-judges the touching contacts at the next step.
  for (b2Fixture* f : fixtures_) f->SetFilterData(filter);
}

Collider2D* Collider2D::ColliderOfFixture(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Edge and chain shapes have no inside, so in Box2D they never contain a point.
bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(ToB2(worldPoint))) return true;
  return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  if (!body_) return false;
  for (b2ContactEdge* ce = body_->GetContactList(); ce; ce = ce->next) {
    b2Contact* c = ce->contact;
    // Box2D lists a contact as soon as the bounding boxes overlap, so being in the list does not
    // yet mean touching.
    if (!c->IsTouching()) continue;
    const Collider2D* a = ColliderOfFixture(c->GetFixtureA());
    const Collider2D* b = ColliderOfFixture(c->GetFixtureB());
    if ((a == this && b == &other) || (a == &other && b == this)) return true;
  }
  return false;
}

}  // namespace engine
