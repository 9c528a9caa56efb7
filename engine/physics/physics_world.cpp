#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/contact_pair_table.h"
#include "engine/physics/relative_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"

namespace engine {

// One contact that began or ended, as Box2D reported it (collider a is Box2D's fixture A).
struct ContactEvent {
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  // The bodies the colliders belonged to when it happened (a collider that is being
  // removed has already forgotten its body by the time the event is delivered).
  Rigidbody2D* bodyA = nullptr;
  Rigidbody2D* bodyB = nullptr;
  uint64_t key = 0;
  bool begin = false;
  bool trigger = false;
  bool held = false;  // an exit from a rebuild: delivered by a step, not by a flush
  int pointCount = 0;
  Vec2 points[2];
  float separations[2] = {0, 0};
  Vec2 normal;            // from a toward b
  Vec2 relativeVelocity;  // b's velocity minus a's
};

namespace {

Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
Vec2 ToVec(const b2Vec2& v) {
  return {v.x, v.y};
}
b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}

// Calls fn on every active, enabled component of `o`. Components added by a callback are
// not called this time.
template <class Fn>
void ForEachReceiver(GameObject& o, Fn&& fn) {
  const auto& comps = o.components();
  for (size_t k = 0, n = comps.size(); k < n && k < comps.size(); ++k) {
    Component* c = comps[k].get();
    if (c->isActiveAndEnabled()) fn(*c);
  }
}

// Whether a component that receives the collisions of collider `c` (on its object, or on
// its body's object) may take OnCollisionEnter2D.
bool WantsCollisionEnter(const Collider2D& c, const Rigidbody2D* body) {
  for (const auto& comp : c.gameObject().components())
    if (ComponentHooks::MayTakeCollisionEnter(*comp)) return true;
  if (body && &body->gameObject() != &c.gameObject())
    for (const auto& comp : body->gameObject().components())
      if (ComponentHooks::MayTakeCollisionEnter(*comp)) return true;
  return false;
}

// Longest ray Box2D is asked to cast (an "infinite" distance is cut to this).
constexpr float kMaxRayDistance = 1.0e5f;

struct RaySetup {
  bool ok = false;
  b2Vec2 p1, p2;
  float length = 0;
};

RaySetup SetUpRay(Vec2 origin, Vec2 direction, float distance) {
  RaySetup r;
  float len = direction.Length();
  if (!(len > 1e-9f) || !(distance > 0)) return r;  // also rejects NaN
  r.length = std::min(distance, kMaxRayDistance);
  Vec2 d = direction / len;
  r.p1 = ToB2(origin);
  r.p2 = ToB2(origin + d * r.length);
  // A ray from a non-finite origin, or from one so far out that its end rounds back onto
  // it, sees nothing (Box2D asserts on a ray of length 0).
  const b2Vec2 span = r.p2 - r.p1;
  r.ok = r.p1.IsValid() && r.p2.IsValid() && span.LengthSquared() > 0;
  return r;
}

// Filters what a query may report.
struct QueryFilter {
  bool hitTriggers = false;
  const Collider2D* ignore = nullptr;
  b2Vec2 origin{0, 0};
  Collider2D* Accept(b2Fixture* f) const {
    Collider2D* c = ColliderOf(f);
    if (!c || c == ignore) return nullptr;
    if (f->IsSensor() && !hitTriggers) return nullptr;
    return c;
  }
  // Box2D does not report a circle or polygon that contains the ray's origin; a collider
  // made of several pieces needs the same test over all of them (a ray from inside one
  // piece would otherwise hit a neighbouring piece at their shared edge).
  bool StartsInside(const Collider2D& c) const {
    return c.fixtures().size() > 1 && c.OverlapPoint(ToVec(origin));
  }
};

class ClosestRay final : public b2RayCastCallback {
 public:
  explicit ClosestRay(const QueryFilter& filter) : filter_(filter) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = filter_.Accept(f);
    if (!c || filter_.StartsInside(*c)) return -1;
    // Equal fractions: the earlier created collider wins, whatever order Box2D reports.
    if (hit && fraction == best.fraction && c->id() > best.collider->id()) return fraction;
    hit = true;
    best.collider = c;
    best.point = ToVec(point);
    best.normal = ToVec(normal);
    best.fraction = fraction;
    return fraction;
  }
  bool hit = false;
  RaycastHit2D best;

 private:
  const QueryFilter& filter_;
};

class AllRay final : public b2RayCastCallback {
 public:
  AllRay(const QueryFilter& filter, std::vector<RaycastHit2D>& out) : filter_(filter), out_(out) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = filter_.Accept(f);
    if (!c || filter_.StartsInside(*c)) return -1;
    RaycastHit2D h;
    h.collider = c;
    h.point = ToVec(point);
    h.normal = ToVec(normal);
    h.fraction = fraction;
    out_.push_back(h);
    return 1;
  }

 private:
  const QueryFilter& filter_;
  std::vector<RaycastHit2D>& out_;
};

class CollectFixtures final : public b2QueryCallback {
 public:
  explicit CollectFixtures(std::vector<b2Fixture*>& out) : out_(out) {}
  bool ReportFixture(b2Fixture* f) override {
    out_.push_back(f);
    return true;
  }

 private:
  std::vector<b2Fixture*>& out_;
};

void HashBytes(uint64_t& h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;
  }
}
void HashFloat(uint64_t& h, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  HashBytes(h, &bits, sizeof bits);
}

}  // namespace

class PhysicsWorld::Listener final : public b2ContactListener, public b2DestructionListener {
 public:
  explicit Listener(PhysicsWorld& w) : w_(w) {}
  void BeginContact(b2Contact* c) override { w_.QueueContact(c, true); }
  void EndContact(b2Contact* c) override { w_.QueueContact(c, false); }
  void SayGoodbye(b2Joint* j) override {
    if (auto* rj = reinterpret_cast<RelativeJoint2D*>(j->GetUserData().pointer)) rj->Lost();
  }
  void SayGoodbye(b2Fixture* f) override {
    // Only reached when a body goes with fixtures still on it; colliders remove their
    // fixtures first, so this is a safety net.
    if (Collider2D* c = ColliderOf(f)) {
      auto& v = c->fixtures_;
      v.erase(std::remove(v.begin(), v.end(), f), v.end());
    }
  }

 private:
  PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(&engine),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)),
      pairs_(std::make_unique<ContactPairTable>()) {
  world_->SetContactListener(listener_.get());
  world_->SetDestructionListener(listener_.get());
  events_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
  return ToVec(world_->GetGravity());
}
void PhysicsWorld::SetGravity(Vec2 g) {
  world_->SetGravity(ToB2(g));
}

void PhysicsWorld::SetIterations(int velocity, int position) {
  velocityIterations_ = std::max(1, velocity);
  positionIterations_ = std::max(1, position);
}

void PhysicsWorld::Add(Rigidbody2D* rb) {
  rb->worldIndex_ = bodies_.size();
  rb->order_ = nextBodyOrder_++;
  bodies_.push_back(rb);
  rb->transform().Watch(&moved_);
}
void PhysicsWorld::Remove(Rigidbody2D* rb) {
  if (rb->worldIndex_ < bodies_.size() && bodies_[rb->worldIndex_] == rb) {
    bodies_[rb->worldIndex_] = nullptr;
    needsCompact_ = true;
    rb->transform().Unwatch();
  }
  simulated_.Erase(rb->order_, rb);
  rb->simulated_ = false;
  std::replace(idleWork_.begin(), idleWork_.end(), rb, static_cast<Rigidbody2D*>(nullptr));
  std::replace(carriers_.begin(), carriers_.end(), rb, static_cast<Rigidbody2D*>(nullptr));
  for (ContactEvent& e : events_) {
    if (e.bodyA == rb) e.bodyA = nullptr;
    if (e.bodyB == rb) e.bodyB = nullptr;
  }
}
void PhysicsWorld::Add(Collider2D* c) {
  c->worldIndex_ = colliders_.size();
  colliders_.push_back(c);
  c->transform().Watch(&moved_);
}
void PhysicsWorld::Remove(Collider2D* c) {
  if (c->worldIndex_ < colliders_.size() && colliders_[c->worldIndex_] == c) {
    colliders_[c->worldIndex_] = nullptr;
    needsCompact_ = true;
    c->transform().Unwatch();
  }
  ForgetCollider(c);
}
void PhysicsWorld::NoteIdleWork(Rigidbody2D* rb) {
  if (std::find(idleWork_.begin(), idleWork_.end(), rb) == idleWork_.end()) idleWork_.push_back(rb);
}
void PhysicsWorld::Add(RelativeJoint2D* j) {
  j->worldIndex_ = joints_.size();
  joints_.push_back(j);
}
void PhysicsWorld::Remove(RelativeJoint2D* j) {
  if (j->worldIndex_ < joints_.size() && joints_[j->worldIndex_] == j) {
    joints_[j->worldIndex_] = nullptr;
    needsCompact_ = true;
  }
}

void PhysicsWorld::ForgetCollider(const Collider2D* c) {
  for (ContactEvent& e : events_) {
    if (e.a == c) e.a = nullptr;
    if (e.b == c) e.b = nullptr;
  }
}

void PhysicsWorld::WakeContacts(b2Body* b) {
  for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
}

void PhysicsWorld::Renew() {
  if (stepping_ || delivering_) return;
  Compact();
  // Everything that hangs on a body lets go first, with its exits reported quietly (the
  // other sides of those contacts went with the old scene).
  const bool wasQuiet = quietExits_;
  quietExits_ = true;
  std::vector<Collider2D*> built;
  for (Collider2D* c : colliders_)
    if (c && c->body_) {
      c->Clear();
      built.push_back(c);
    }
  std::vector<RelativeJoint2D*> joined;
  for (RelativeJoint2D* j : joints_)
    if (j && j->joint_) {
      j->DestroyJoint();
      joined.push_back(j);
    }
  auto fresh = std::make_unique<b2World>(world_->GetGravity());
  for (Rigidbody2D* rb : bodies_)
    if (rb && rb->body_) rb->MoveToNewWorld(*world_, *fresh);
  if (ground_) world_->DestroyBody(ground_);
  ground_ = nullptr;
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  world_ = std::move(fresh);
  world_->SetContactListener(listener_.get());
  world_->SetDestructionListener(listener_.get());
  for (Collider2D* c : built) c->Build();
  for (RelativeJoint2D* j : joined) j->TryCreate();
  quietExits_ = wasQuiet;
}

b2Body* PhysicsWorld::GroundBody() {
  if (!ground_) {
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = world_->CreateBody(&def);
  }
  return ground_;
}

void PhysicsWorld::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  auto squeeze = [](auto& v) {
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r)
      if (v[r]) {
        v[r]->worldIndex_ = w;
        v[w++] = v[r];
      }
    v.resize(w);
  };
  squeeze(bodies_);
  squeeze(colliders_);
  squeeze(joints_);
}

void PhysicsWorld::SyncTransformsToBodies() {
  if (stepping_) return;
  SyncInternal();
}

void PhysicsWorld::SyncInternal() {
  if (!moved_.items.empty()) {
    // The bodies and colliders of the moved objects, each kind in registration order (as
    // a walk over all of them would meet them).
    takenMoved_.swap(moved_.items);
    for (Transform* t : takenMoved_) {
      if (!t) continue;
      t->TakenFromMoved();
      for (const auto& comp : t->gameObject().components()) {
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get())) {
          if (rb->body_ && rb->world_ == this) syncBodies_.push_back(rb);
        } else if (auto* c = dynamic_cast<Collider2D*>(comp.get())) {
          if (c->live_) syncColliders_.push_back(c);
        }
      }
    }
    takenMoved_.clear();
    std::sort(syncBodies_.begin(), syncBodies_.end(),
              [](const Rigidbody2D* x, const Rigidbody2D* y) { return x->order_ < y->order_; });
    std::sort(syncColliders_.begin(), syncColliders_.end(),
              [](const Collider2D* x, const Collider2D* y) { return x->id_ < y->id_; });
    for (Rigidbody2D* rb : syncBodies_)
      if (rb->body_ && rb->transform().version() != rb->seenVersion_) rb->TeleportToTransform(true);
    for (Collider2D* c : syncColliders_)
      if (c->live_) c->Sync();
    syncBodies_.clear();
    syncColliders_.clear();
  }
  for (size_t i = 0; i < joints_.size(); ++i) {
    RelativeJoint2D* j = joints_[i];
    if (j && !j->joint_) j->TryCreate();
  }
}

void PhysicsWorld::Step(float dt) {
  if (stepping_ || !(dt > 0)) return;
  stepping_ = true;
  SyncInternal();
  Compact();
  simulated_.Compact();
  const Vec2 g = gravity();
  // Bodies switched off with forces or moves waiting lose them (PrepareStep drops them).
  for (Rigidbody2D* rb : idleWork_)
    if (rb && !rb->simulated()) rb->PrepareStep(dt, g);
  idleWork_.clear();
  // The non-finite check rides on the passes over the bodies the step makes anyway; a
  // body found is taken out by the full check, which keeps its order and warnings.
  bool spoiled = false;
  for (size_t i = 0; i < simulated_.size(); ++i)
    if (Rigidbody2D* rb = simulated_[i].component) {
      rb->PrepareStep(dt, g);
      spoiled = spoiled || NonFinite(*rb);
    }
  if (spoiled) RemoveNonFiniteBodies();
  world_->Step(dt, velocityIterations_, positionIterations_);
  box2dStepSeconds_ += world_->GetProfile().step / 1000.0;
  FinishAndWriteBack();
  ++stepCount_;
  stepping_ = false;
  DeliverEvents(true);
}

bool PhysicsWorld::NonFinite(const Rigidbody2D& rb) {
  if (!rb.body_ || !rb.body_->IsEnabled()) return false;
  const b2Body& b = *rb.body_;
  const b2Vec2 p = b.GetPosition();
  const b2Vec2 v = b.GetLinearVelocity();
  // One test for all six: a NaN or an infinity makes the sum non-finite, and six floats
  // summed as doubles cannot overflow.
  const double sum = double(p.x) + p.y + b.GetAngle() + v.x + v.y + b.GetAngularVelocity();
  return !std::isfinite(sum);
}

void PhysicsWorld::RemoveNonFiniteBodies() {
  // Disabling a body leaves a hole in the simulated list, so the index loop stays valid.
  for (size_t i = 0; i < simulated_.size(); ++i) {
    Rigidbody2D* rb = simulated_[i].component;
    if (!rb || !NonFinite(*rb)) continue;
    Log::Warning("physics: the body of '" + rb->gameObject().name() +
                 "' has a non-finite position or velocity; it is taken out of the simulation");
    // Disabling the component ends its contacts as any disable does; its pose is no longer
    // written to the Transform.
    rb->SetEnabled(false);
  }
}

void PhysicsWorld::FinishAndWriteBack() {
  // The world's own writes are not moves to sync back; what they carry along below a
  // moved body is recorded afterwards.
  moved_.paused = true;
  auto write = [this](Rigidbody2D* rb) {
    rb->WriteStepPose();
    if (rb->transform().childCount() > 0) carriers_.push_back(rb);
  };
  // One pass: a body that left the step non-finite is taken out (with every other one,
  // once) before its pose is read; the others finish the step and write their pose
  // where it changed. Finishing reads only the body's own Box2D state, so writing one
  // Transform before the next body finishes changes nothing.
  bool checked = false;
  for (size_t i = 0; i < simulated_.size(); ++i) {
    Rigidbody2D* rb = simulated_[i].component;
    if (!rb) continue;
    if (!checked && NonFinite(*rb)) {
      checked = true;
      RemoveNonFiniteBodies();
      if (!(rb = simulated_[i].component)) continue;
    }
    rb->FinishStep();
    if (rb->curPosition_ != rb->writtenPosition_ || rb->curAngle_ != rb->writtenAngle_) write(rb);
  }
  // A body below another moving body was carried along by its parent's write: put it
  // back where its own body is. (Only a written body with children can carry one.)
  if (!carriers_.empty())
    for (size_t i = 0; i < simulated_.size(); ++i) {
      Rigidbody2D* rb = simulated_[i].component;
      if (rb && rb->transform().version() != rb->seenVersion_) write(rb);
    }
  moved_.paused = false;
  for (Rigidbody2D* rb : carriers_)
    if (rb) rb->transform().RecordWatchedDescendants();
  carriers_.clear();
}

void PhysicsWorld::QueueContact(b2Contact* contact, bool begin) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return;
  ContactEvent e;
  e.a = a;
  e.b = b;
  e.bodyA = a->host_;
  e.bodyB = b->host_;
  e.key = ContactPairTable::Key(a->id_, b->id_);
  e.begin = begin;
  e.trigger = fa->IsSensor() || fb->IsSensor();
  e.held = quietExits_ && !begin;
  ContactPairTable::Entry& pair = pairs_->FindOrAdd(e.key);
  int32_t& count = pair.count[e.trigger ? 1 : 0];
  if (begin)
    ++count;
  else if (count > 0)
    --count;
  // Contact points only for contacts someone may read them from.
  if (begin && !e.trigger && (WantsCollisionEnter(*a, e.bodyA) || WantsCollisionEnter(*b, e.bodyB))) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
    e.normal = ToVec(wm.normal);
    for (int i = 0; i < e.pointCount; ++i) {
      e.points[i] = ToVec(wm.points[i]);
      e.separations[i] = wm.separations[i];
    }
  }
  e.relativeVelocity = ToVec(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity());
  events_.push_back(e);
}

void PhysicsWorld::FlushContactEvents() {
  if (stepping_) return;
  DeliverEvents(false);
}

void PhysicsWorld::DeliverEvents(bool all) {
  if (delivering_ || events_.empty()) return;
  delivering_ = true;
  bool keptAny = false;
  // Callbacks may queue more events (by deactivating or destroying objects); they are
  // delivered in this same pass.
  for (size_t i = 0; i < events_.size(); ++i) {
    const ContactEvent e = events_[i];
    if (!e.a || !e.b) continue;
    if (e.held && !all) {
      keptAny = true;
      continue;
    }
    ContactPairTable::Entry* pair = pairs_->Find(e.key);
    if (!pair) continue;
    const int k = e.trigger ? 1 : 0;
    // Tell the components only about changes of the pair's touch state: a contact that
    // ended and began again before delivery (a rebuilt shape) tells nothing.
    if (e.begin) {
      if (pair->count[k] == 0 || pair->reported[k]) continue;
      pair->reported[k] = true;
    } else {
      if (pair->count[k] != 0 || !pair->reported[k]) continue;
      pair->reported[k] = false;
    }
    for (int side = 0; side < 2; ++side) {
      Collider2D* self = side == 0 ? e.a : e.b;
      Collider2D* other = side == 0 ? e.b : e.a;
      Rigidbody2D* selfBody = side == 0 ? e.bodyA : e.bodyB;
      Rigidbody2D* otherBody = side == 0 ? e.bodyB : e.bodyA;
      if (!self || !other) break;
      GameObject& selfObject = self->gameObject();
      GameObject* bodyObject = selfBody ? &selfBody->gameObject() : nullptr;
      if (bodyObject == &selfObject) bodyObject = nullptr;
      if (e.trigger) {
        auto call = [&](Component& c) {
          if (e.begin)
            ComponentHooks::TriggerEnter(c, *other);
          else
            ComponentHooks::TriggerExit(c, *other);
        };
        ForEachReceiver(selfObject, call);
        if (bodyObject) ForEachReceiver(*bodyObject, call);
      } else {
        Collision2D col;
        col.collider = other;
        col.rigidbody = otherBody;
        col.gameObject = &other->gameObject();
        col.transform = &other->transform();
        col.otherCollider = self;
        col.otherRigidbody = selfBody;
        col.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
        col.contactCount = e.pointCount;
        const Vec2 n = side == 0 ? -e.normal : e.normal;  // from the other side toward this one
        for (int p = 0; p < e.pointCount; ++p)
          col.contacts[p] = ContactPoint2D{e.points[p], n, e.separations[p]};
        auto call = [&](Component& c) {
          if (e.begin)
            ComponentHooks::CollisionEnter(c, col);
          else
            ComponentHooks::CollisionExit(c, col);
        };
        ForEachReceiver(selfObject, call);
        if (bodyObject) ForEachReceiver(*bodyObject, call);
      }
      // A callback of the first side may have destroyed the second's collider.
      if (side == 0 && (!events_[i].a || !events_[i].b)) break;
    }
  }
  for (const ContactEvent& e : events_) {
    ContactPairTable::Entry* pair = pairs_->Find(e.key);
    if (pair && pair->Idle()) pairs_->Erase(e.key);
  }
  if (keptAny) {
    events_.erase(std::remove_if(events_.begin(), events_.end(),
                                 [](const ContactEvent& e) { return !e.held || !e.a || !e.b; }),
                  events_.end());
  } else {
    events_.clear();
  }
  delivering_ = false;
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                  bool hitTriggers, const Collider2D* ignore) const {
  RaySetup ray = SetUpRay(origin, direction, distance);
  if (!ray.ok) return std::nullopt;
  QueryFilter filter{hitTriggers, ignore, ray.p1};
  ClosestRay cb(filter);
  world_->RayCast(&cb, ray.p1, ray.p2);
  if (!cb.hit) return std::nullopt;
  RaycastHit2D h = cb.best;
  h.rigidbody = h.collider->attachedRigidbody();
  h.distance = h.fraction * ray.length;
  h.fraction = ray.length < distance ? h.distance / distance : h.fraction;
  return h;
}

int PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, std::vector<RaycastHit2D>& out,
                             bool hitTriggers, const Collider2D* ignore) const {
  out.clear();
  RaySetup ray = SetUpRay(origin, direction, distance);
  if (!ray.ok) return 0;
  QueryFilter filter{hitTriggers, ignore, ray.p1};
  AllRay cb(filter, out);
  world_->RayCast(&cb, ray.p1, ray.p2);
  // Nearest first, ties by creation; then one hit per collider (a chain or a split
  // polygon can report several).
  std::sort(out.begin(), out.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    if (x.fraction != y.fraction) return x.fraction < y.fraction;
    return x.collider->id() < y.collider->id();
  });
  size_t w = 0;
  for (size_t r = 0; r < out.size(); ++r) {
    bool seen = false;
    for (size_t q = 0; q < w && !seen; ++q) seen = out[q].collider == out[r].collider;
    if (!seen) out[w++] = out[r];
  }
  out.resize(w);
  for (RaycastHit2D& h : out) {
    h.rigidbody = h.collider->attachedRigidbody();
    h.distance = h.fraction * ray.length;
    if (ray.length < distance) h.fraction = h.distance / distance;
  }
  return static_cast<int>(out.size());
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   bool hitTriggers, const Collider2D* ignore) const {
  std::vector<RaycastHit2D> out;
  RaycastAll(origin, direction, distance, out, hitTriggers, ignore);
  return out;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, bool hitTriggers) const {
  std::vector<b2Fixture*> found;
  CollectFixtures cb(found);
  b2AABB box;
  box.lowerBound = ToB2(point) - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = ToB2(point) + b2Vec2(1e-4f, 1e-4f);
  world_->QueryAABB(&cb, box);
  QueryFilter filter{hitTriggers, nullptr, ToB2(point)};
  Collider2D* best = nullptr;
  for (b2Fixture* f : found) {
    Collider2D* c = filter.Accept(f);
    if (c && (!best || c->id() < best->id()) && f->TestPoint(ToB2(point))) best = c;
  }
  return best;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, bool hitTriggers) const {
  std::vector<Collider2D*> out;
  if (!(radius > 0)) return out;
  std::vector<b2Fixture*> found;
  CollectFixtures cb(found);
  b2AABB box;
  box.lowerBound = ToB2(center) - b2Vec2(radius, radius);
  box.upperBound = ToB2(center) + b2Vec2(radius, radius);
  world_->QueryAABB(&cb, box);
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform xf(ToB2(center), b2Rot(0));
  QueryFilter filter{hitTriggers, nullptr, ToB2(center)};
  for (b2Fixture* f : found) {
    Collider2D* c = filter.Accept(f);
    if (!c || std::find(out.begin(), out.end(), c) != out.end()) continue;
    const b2Shape* shape = f->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child)
      if (b2TestOverlap(&circle, 0, shape, child, xf, f->GetBody()->GetTransform())) {
        out.push_back(c);
        break;
      }
  }
  std::sort(out.begin(), out.end(),
            [](const Collider2D* x, const Collider2D* y) { return x->id() < y->id(); });
  return out;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, bool hitTriggers) const {
  std::vector<Collider2D*> all = OverlapCircleAll(center, radius, hitTriggers);
  return all.empty() ? nullptr : all.front();
}

namespace {
struct HashItem {
  uint64_t serial;
  size_t order;
  const b2Body* body;
};
}  // namespace

uint64_t PhysicsWorld::StateHash() const {
  std::vector<HashItem> items;
  items.reserve(bodies_.size() + colliders_.size());
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (Rigidbody2D* rb = bodies_[i]; rb && rb->body_)
      items.push_back({rb->gameObject().serial(), i, rb->body_});
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (Collider2D* c = colliders_[i]; c && c->ownBody_)
      items.push_back({c->gameObject().serial(), bodies_.size() + i, c->ownBody_});
  std::sort(items.begin(), items.end(), [](const HashItem& x, const HashItem& y) {
    return x.serial != y.serial ? x.serial < y.serial : x.order < y.order;
  });
  uint64_t h = 0xcbf29ce484222325ull;
  // Each body's place in that order goes in, not its object's serial: an object that
  // takes no part in the run (a drawn-only ghost) shifts the serials of later ones.
  for (size_t k = 0; k < items.size(); ++k) {
    const HashItem& it = items[k];
    const b2Body* b = it.body;
    const uint64_t place = k;
    HashBytes(h, &place, sizeof place);
    const unsigned char flags = static_cast<unsigned char>(b->GetType() | (b->IsEnabled() ? 4 : 0));
    HashBytes(h, &flags, 1);
    HashFloat(h, b->GetPosition().x);
    HashFloat(h, b->GetPosition().y);
    HashFloat(h, b->GetAngle());
    HashFloat(h, b->GetLinearVelocity().x);
    HashFloat(h, b->GetLinearVelocity().y);
    HashFloat(h, b->GetAngularVelocity());
  }
  return h;
}

std::vector<BodyReport> PhysicsWorld::DynamicBodies() const {
  std::vector<const Rigidbody2D*> list;
  for (const Rigidbody2D* rb : bodies_)
    if (rb && rb->body_ && rb->bodyType() == RigidbodyType2D::Dynamic) list.push_back(rb);
  std::stable_sort(list.begin(), list.end(), [](const Rigidbody2D* x, const Rigidbody2D* y) {
    return x->gameObject().serial() < y->gameObject().serial();
  });
  std::vector<BodyReport> out;
  out.reserve(list.size());
  for (const Rigidbody2D* rb : list) {
    BodyReport r;
    r.name = rb->gameObject().name();
    r.serial = rb->gameObject().serial();
    r.simulated = rb->simulated();
    r.position = rb->position();
    r.rotation = rb->rotation();
    r.velocity = rb->velocity();
    r.angularVelocity = rb->angularVelocity();
    out.push_back(std::move(r));
  }
  return out;
}

int PhysicsWorld::bodyCount() const {
  return world_->GetBodyCount();
}

}  // namespace engine
