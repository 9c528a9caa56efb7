#include "engine/physics/rigidbody_2d.h"

#include "engine/physics/physics_limits.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 ToVec(const b2Vec2& v) {
  return {v.x, v.y};
}

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

// Smallest mass a dynamic body is given (Box2D needs a positive one).
constexpr float kMinMass = static_cast<float>(physics_limits::kMinMass);

// A shape's mass, centre (in the body's frame) and rotational inertia about that centre,
// worked out in double. Box2D's own sum takes each shape's inertia about the body's origin
// in float and then the centre's share away again: for a shape far from its body for its
// size the difference is lost or comes out negative, and its assertion (m_I > 0) aborts.
struct MassPart {
  double mass = 0, x = 0, y = 0, inertia = 0;
};

MassPart MassOf(const b2Shape& shape, double density) {
  MassPart m;
  if (shape.GetType() == b2Shape::e_circle) {
    const auto& c = static_cast<const b2CircleShape&>(shape);
    const double r = c.m_radius;
    m.mass = density * 3.14159265358979323846 * r * r;
    m.x = c.m_p.x;
    m.y = c.m_p.y;
    m.inertia = 0.5 * m.mass * r * r;
  } else if (shape.GetType() == b2Shape::e_polygon) {
    // Triangles fanned from the first vertex, with the coordinates taken relative to it so
    // that a polygon far from the origin keeps its digits.
    const auto& p = static_cast<const b2PolygonShape&>(shape);
    const double sx = p.m_vertices[0].x, sy = p.m_vertices[0].y;
    double area = 0, cx = 0, cy = 0, i = 0;
    for (int k = 1; k + 1 < p.m_count; ++k) {
      const double x1 = p.m_vertices[k].x - sx, y1 = p.m_vertices[k].y - sy;
      const double x2 = p.m_vertices[k + 1].x - sx, y2 = p.m_vertices[k + 1].y - sy;
      const double d = x1 * y2 - y1 * x2;  // twice the triangle's area
      area += d / 2;
      cx += d * (x1 + x2) / 6;
      cy += d * (y1 + y2) / 6;
      i += d / 12 * (x1 * x1 + x1 * x2 + x2 * x2 + y1 * y1 + y1 * y2 + y2 * y2);
    }
    if (!(area > 0)) return m;
    cx /= area;
    cy /= area;
    m.mass = density * area;
    m.x = sx + cx;
    m.y = sy + cy;
    m.inertia = std::max(0.0, density * i - m.mass * (cx * cx + cy * cy));
  }
  return m;  // edges and chains have no area
}

// The inertia about the body's origin to hand to b2Body::SetMassData, which takes the
// centre's share `mass * |center|^2` away again in float, so what it keeps is a whole
// number of float steps of that share. An inertia about the centre below four such steps
// is raised to four: what Box2D keeps stays positive even where its arithmetic rounds
// the share a step or two differently (a fused multiply-add). `centralInertia` receives
// what Box2D keeps as this code rounds (0 for none).
float OriginInertia(float mass, b2Vec2 center, double inertia, float& centralInertia) {
  centralInertia = 0;
  if (!(inertia > 0)) return 0;
  const float share = (mass > 0 ? mass : 1.0f) * (center.x * center.x + center.y * center.y);
  const double step = std::nextafter(share, std::numeric_limits<float>::infinity()) - share;
  const double kept = std::max({inertia, 4 * step, static_cast<double>(std::numeric_limits<float>::min())});
  const float origin = static_cast<float>(share + kept);
  centralInertia = origin - share;
  return origin;
}

}  // namespace

void Rigidbody2D::DeclareFields(FieldList<Rigidbody2D>& f) {
  f.Enum("bodyType", &Rigidbody2D::bodyType_,
         {{"dynamic", RigidbodyType2D::Dynamic},
          {"kinematic", RigidbodyType2D::Kinematic},
          {"static", RigidbodyType2D::Static}})
      .Field("mass", &Rigidbody2D::mass_)
      .Limits(0, physics_limits::kMaxMass)
      .AwayFromZero(physics_limits::kMinMass)
      .Field("useAutoMass", &Rigidbody2D::useAutoMass_)
      .Field("gravityScale", &Rigidbody2D::gravityScale_)
      .Limits(-physics_limits::kMaxGravityScale, physics_limits::kMaxGravityScale)
      .Field("drag", &Rigidbody2D::drag_)
      .Limits(0, physics_limits::kMaxDamping)
      .Field("angularDrag", &Rigidbody2D::angularDrag_)
      .Limits(0, physics_limits::kMaxDamping)
      .Enum("constraints", &Rigidbody2D::constraints_,
            {{"none", RigidbodyConstraints2D::None},
             {"freezePositionX", RigidbodyConstraints2D::FreezePositionX},
             {"freezePositionY", RigidbodyConstraints2D::FreezePositionY},
             {"freezePosition", RigidbodyConstraints2D::FreezePosition},
             {"freezeRotation", RigidbodyConstraints2D::FreezeRotation},
             {"freezePositionXAndRotation",
              RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation},
             {"freezePositionYAndRotation",
              RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation},
             {"freezeAll", RigidbodyConstraints2D::FreezeAll}})
      .Enum("collisionDetection", &Rigidbody2D::collisionDetection_,
            {{"discrete", CollisionDetectionMode2D::Discrete},
             {"continuous", CollisionDetectionMode2D::Continuous}})
      .Field("followTransform", &Rigidbody2D::followTransform_);
}

Rigidbody2D::~Rigidbody2D() {
  // OnDestroy has freed the body on every normal path; this covers a component freed
  // without it.
  if (body_ && world_) {
    // Walks a copy, so the loop stays valid if clearing a collider takes it out of colliders_.
    for (Collider2D* c : std::vector<Collider2D*>(colliders_)) c->Clear();
    world_->box2d().DestroyBody(body_);
    body_ = nullptr;
  }
  if (world_) world_->Remove(this);
}

PhysicsWorld& Rigidbody2D::world() const {
  return *world_;
}

b2BodyDef Rigidbody2D::BodyDef() const {
  const Transform& t = transform();
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  def.position = ToB2(t.position().xy());
  def.angle = t.rotation() * kDeg2Rad;
  def.gravityScale = gravityScale_;
  def.linearDamping = std::max(0.0f, drag_);
  def.angularDamping = std::max(0.0f, angularDrag_);
  def.fixedRotation = freezeRotation();
  def.bullet = collisionDetection_ == CollisionDetectionMode2D::Continuous;
  def.enabled = false;  // OnEnable turns it on
  def.userData.pointer = reinterpret_cast<uintptr_t>(const_cast<Rigidbody2D*>(this));
  return def;
}

void Rigidbody2D::MoveToNewWorld(b2World& from, b2World& to) {
  if (!body_) return;
  b2BodyDef def = BodyDef();
  def.position = body_->GetPosition();
  def.angle = body_->GetAngle();
  def.linearVelocity = body_->GetLinearVelocity();
  def.angularVelocity = body_->GetAngularVelocity();
  def.awake = body_->IsAwake();
  def.enabled = body_->IsEnabled();
  from.DestroyBody(body_);
  body_ = to.CreateBody(&def);
  ApplyMass();
}

void Rigidbody2D::Awake() {
  world_ = gameObject().engine().physics();
  const Transform& t = transform();
  const Vec2 p = t.position().xy();
  const float angle = t.rotation() * kDeg2Rad;
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  def.position = ToB2(p);
  def.angle = angle;
  def.gravityScale = gravityScale_;
  def.linearDamping = std::max(0.0f, drag_);
  def.angularDamping = std::max(0.0f, angularDrag_);
  def.fixedRotation = freezeRotation();
  def.bullet = collisionDetection_ == CollisionDetectionMode2D::Continuous;
  def.enabled = false;  // OnEnable turns it on
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world_->box2d().CreateBody(&def);
  world_->Add(this);
  // All pose records start equal, so nothing is blended or seen as a move before the first step.
  prevPosition_ = curPosition_ = writtenPosition_ = p;
  prevAngle_ = curAngle_ = writtenAngle_ = angle;
  seenVersion_ = t.version();
  ApplyMass();
  // Colliders that were attached before this body existed (to a parent's body or a static
  // body of their own) belong to it now.
  AdoptColliders(gameObject());
}

// Walks the whole subtree but rebuilds only live colliders whose FindHost now names this body and
// which are not on it already. Colliders that belong to another body further down are left alone.
void Rigidbody2D::AdoptColliders(GameObject& o) {
  const auto& comps = o.components();
  for (size_t k = 0; k < comps.size(); ++k)
    if (auto* c = dynamic_cast<Collider2D*>(comps[k].get());
        c && c->live_ && c->host_ != this && c->FindHost() == this)
      c->RebuildQuietly();
  for (Transform* child : o.transform().children()) AdoptColliders(child->gameObject());
}

void Rigidbody2D::OnEnable() {
  if (!body_) return;
  // The transform was moved while the body was off, so the body catches up by a jump before it is
  // enabled.
  if (transform().version() != seenVersion_) TeleportToTransform();
  body_->SetEnabled(true);
  simulated_ = true;
  world_->simulated_.Insert(order_, this);
  // Makes the previous pose equal to the current one, so that interpolation does not sweep from
  // where the body was before it was disabled.
  prevPosition_ = curPosition_;
  prevAngle_ = curAngle_;
  if (RenderSystem* r = gameObject().engine().render()) r->AddPoseProvider(gameObject(), *this);
}

void Rigidbody2D::OnDisable() {
  if (body_) body_->SetEnabled(false);
  if (simulated_) {
    simulated_ = false;
    world_->simulated_.Erase(order_, this);
    // Forces and moves asked for before this are dropped by the next step (unless the
    // body is back by then).
    world_->NoteIdleWork(this);
  }
  if (RenderSystem* r = gameObject().engine().render())
    if (r->PoseProviderFor(gameObject()) == this) r->RemovePoseProvider(gameObject());
}

void Rigidbody2D::OnDestroy() {
  if (!body_) return;
  // Set while body_ still exists, so that lookups that test dying_, such as
  // RelativeJoint2D::attachedRigidbody, pass over this body.
  dying_ = true;
  simulated_ = false;
  // Colliders move to the next body up the tree, or to static bodies of their own.
  std::vector<Collider2D*> attached = colliders_;
  // All colliders leave the body before any is built again. The copy is needed because leaving and
  // joining change the lists of attached colliders.
  for (Collider2D* c : attached) c->Clear();
  for (Collider2D* c : attached)
    if (c->live_) c->Build();
  world_->box2d().DestroyBody(body_);  // joints on it go too (RelativeJoint2D::Lost)
  body_ = nullptr;
  world_->Remove(this);
}

// A change of shapes drops an inertia set by hand, since it was chosen for the old set; the mass
// is then worked out again.
void Rigidbody2D::Attach(Collider2D* c) {
  colliders_.push_back(c);
  inertiaOverride_ = -1;
  ApplyMass();
}

void Rigidbody2D::Detach(Collider2D* c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  inertiaOverride_ = -1;
  ApplyMass();
}

void Rigidbody2D::ApplyMass() {
  centralInertia_ = 0;
  if (!body_) return;
  body_->ResetMassData();  // the fixtures carry no density: this clears it
  if (bodyType_ != RigidbodyType2D::Dynamic) return;
  // Summed in two passes, the centre first, so that each shape's share of the inertia is
  // taken about the body's centre rather than its origin.
  const auto partOf = [](const b2Fixture* f) {
    const Collider2D* c = Collider2D::ColliderOfFixture(f);
    const float density = c ? c->massDensity() : 0;
    return density > 0 ? MassOf(*f->GetShape(), density) : MassPart{};
  };
  double total = 0, x = 0, y = 0;
  for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    const MassPart part = partOf(f);
    total += part.mass;
    x += part.mass * part.x;
    y += part.mass * part.y;
  }
  double inertia = 0;
  if (total > 0) {
    x /= total;
    y /= total;
    for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
      const MassPart part = partOf(f);
      inertia += part.inertia + part.mass * ((part.x - x) * (part.x - x) + (part.y - y) * (part.y - y));
    }
  }
  if (!useAutoMass_) {
    const double m = std::max(mass_, kMinMass);
    // Same as scaling every density by m / total; a body without area has no inertia.
    inertia = total > 0 ? inertia * (m / total) : 0;
    if (!(total > 0)) x = y = 0;
    total = m;
  }
  if (inertiaOverride_ >= 0) inertia = inertiaOverride_;
  if (freezeRotation()) inertia = 0;
  b2MassData md;
  md.mass = static_cast<float>(total);
  md.center.Set(static_cast<float>(x), static_cast<float>(y));
  md.I = OriginInertia(md.mass, md.center, inertia, centralInertia_);
  body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (!body_) return;
  // Box2D ends the body's contacts here; those that begin again at the next step are not
  // told.
  const bool was = world_->quietExits_;
  world_->quietExits_ = true;
  body_->SetType(ToB2(type));
  world_->quietExits_ = was;
  ApplyMass();
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

float Rigidbody2D::mass() const {
  // With automatic mass the body's computed value is reported, not the authored field.
  if (!useAutoMass_ || !body_) return mass_;
  return body_->GetMass();
}

void Rigidbody2D::SetMass(float kg) {
  mass_ = kg;
  if (!useAutoMass_) ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool on) {
  useAutoMass_ = on;
  ApplyMass();
}

float Rigidbody2D::inertia() const {
  if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return 0;
  return centralInertia_;
}

void Rigidbody2D::SetInertia(float inertia) {
  // Negative input becomes zero, because a negative value in this field stands for no override.
  inertiaOverride_ = std::max(0.0f, inertia);
  ApplyMass();
}

void Rigidbody2D::ResetInertia() {
  inertiaOverride_ = -1;
  ApplyMass();
}

Vec2 Rigidbody2D::centerOfMass() const {
  return body_ ? ToVec(body_->GetLocalCenter()) : Vec2{};
}
Vec2 Rigidbody2D::worldCenterOfMass() const {
  return body_ ? ToVec(body_->GetWorldCenter()) : transform().position().xy();
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = drag;
  if (body_) body_->SetLinearDamping(std::max(0.0f, drag));
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(std::max(0.0f, drag));
}

Vec2 Rigidbody2D::velocity() const {
  return body_ ? ToVec(body_->GetLinearVelocity()) : Vec2{};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (body_) body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  // Box2D's fixed rotation stops torques but not a velocity set directly, so a frozen body is
  // guarded here.
  if (!body_ || freezeRotation()) return;
  body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
  return body_ ? ToVec(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : Vec2{};
}

Vec2 Rigidbody2D::position() const {
  return body_ ? ToVec(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation();
}

// Jumps the body without sweeping through what lies between. The caller must make sure the body
// exists. Setting the previous pose too keeps interpolation from drawing a slide from the old
// place.
void Rigidbody2D::Teleport(Vec2 p, float angleRad) {
  body_->SetTransform(ToB2(p), angleRad);
  // A dynamic body is woken itself; for the other types it is the bodies touching it that may be
  // asleep and need to notice the change.
  if (bodyType_ == RigidbodyType2D::Dynamic)
    body_->SetAwake(true);
  else
    PhysicsWorld::WakeContacts(body_);
  prevPosition_ = curPosition_ = writtenPosition_ = p;
  prevAngle_ = curAngle_ = writtenAngle_ = angleRad;
}

// Brings a changed transform into the body. With follow asked for and followTransform_ on, a body
// that is not static moves there over the next step, so it pushes what it meets; otherwise it
// jumps.
void Rigidbody2D::TeleportToTransform(bool follow) {
  const Transform& t = transform();
  if (follow && followTransform_ && bodyType_ != RigidbodyType2D::Static) {
    MovePosition(t.position().xy());
    MoveRotation(t.rotation());
    // Marks this version as handled, so the same change is not picked up again.
    seenVersion_ = t.version();
    return;
  }
  Teleport(t.position().xy(), t.rotation() * kDeg2Rad);
  seenVersion_ = t.version();
}

void Rigidbody2D::SetPosition(Vec2 p) {
  if (!body_) {
    transform().SetPosition(p);
    return;
  }
  Teleport(p, body_->GetAngle());
  WriteTransform();
  // The write changed the transform's version, and the colliders must take note as well, or the
  // body's own write would look like an outside move to them.
  MarkSeen();
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!body_) {
    transform().SetRotation(degrees);
    return;
  }
  Teleport(ToVec(body_->GetPosition()), degrees * kDeg2Rad);
  WriteTransform();
  MarkSeen();
}

// Only records the target; PrepareStep carries it out, and a later call before the step replaces
// an earlier one. A body that is not simulated is noted with the world, so that the request does
// not linger.
void Rigidbody2D::MovePosition(Vec2 p) {
  moveToPosition_ = true;
  moveTarget_ = p;
  if (!simulated_ && world_) world_->NoteIdleWork(this);
}

void Rigidbody2D::MoveRotation(float degrees) {
  moveToRotation_ = true;
  moveAngle_ = degrees * kDeg2Rad;
  if (!simulated_ && world_) world_->NoteIdleWork(this);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
  constraints_ = c;
  ApplyFixedRotation();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  int bits = static_cast<int>(constraints_);
  bits = freeze ? bits | static_cast<int>(RigidbodyConstraints2D::FreezeRotation)
                : bits & ~static_cast<int>(RigidbodyConstraints2D::FreezeRotation);
  SetConstraints(static_cast<RigidbodyConstraints2D>(bits));
}

void Rigidbody2D::ApplyFixedRotation() {
  // Compares with the body's actual flag, so constraint changes that leave rotation alone do not
  // reset the mass data.
  if (!body_ || body_->IsFixedRotation() == freezeRotation()) return;
  body_->SetFixedRotation(freezeRotation());  // resets the mass data
  ApplyMass();
}

void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
  collisionDetection_ = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

// Impulses change the velocity at once, while forces add up in force_ until the next PrepareStep.
// Calls on a disabled or non-dynamic body are ignored.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!simulated() || bodyType_ != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    force_ += force;
}

void Rigidbody2D::AddRelativeForce(Vec2 localForce, ForceMode2D mode) {
  if (!simulated()) return;
  // Turns the force by the body's rotation only; AddForce then checks the body type.
  AddForce(ToVec(b2Mul(body_->GetTransform().q, ToB2(localForce))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (!simulated() || bodyType_ != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    return;
  }
  force_ += force;
  // A force off the centre also turns the body: (0, 10) applied 2 m to the right of the centre
  // adds a torque of 20.
  torque_ += b2Cross(ToB2(worldPoint) - body_->GetWorldCenter(), ToB2(force));
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!simulated() || bodyType_ != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    torque_ += torque;
}

bool Rigidbody2D::IsSleeping() const {
  return body_ && !body_->IsAwake();
}
void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

// Blends the last two step poses for drawing: at alpha 0.25, a body that went from x 0 to x 4 is
// shown at 1. Returns false when the body has no motion of its own to blend, leaving the outputs
// untouched.
bool Rigidbody2D::InterpolatedPose(float alpha, Vec2& position, float& rotationDeg) const {
  if (!simulated() || bodyType_ == RigidbodyType2D::Static) return false;
  if (transform().version() != seenVersion_) return false;  // moved by game code since the step
  position = Vec2::Lerp(prevPosition_, curPosition_, alpha);
  rotationDeg = Lerp(prevAngle_, curAngle_, alpha) * kRad2Deg;
  return true;
}

void Rigidbody2D::WriteTransform() {
  Transform& t = transform();
  t.SetPositionAndRotation(curPosition_, curAngle_ * kRad2Deg);
  writtenPosition_ = curPosition_;
  writtenAngle_ = curAngle_;
  // Read after the write, so the new version counts as seen and the body does not chase its own
  // update.
  seenVersion_ = t.version();
}

void Rigidbody2D::WriteStepPose() {
  WriteTransform();
  // Moving the body's object can also change the version of a child's transform, so each
  // collider's record is brought up to date.
  for (Collider2D* c : colliders_) c->seenVersion_ = c->transform().version();
}

void Rigidbody2D::MarkSeen() {
  seenVersion_ = transform().version();
  for (Collider2D* c : colliders_) c->MarkSeen();
}

// Must run before the Box2D step, with h the step's length in seconds and above zero, since moves
// are divided by it. FinishStep must follow, to restore the velocities replaced here.
void Rigidbody2D::PrepareStep(float h, Vec2 gravity) {
  const Vec2 force = force_;
  const float torque = torque_;
  // Cleared before the check below, so forces gathered by a body that was then disabled do not act
  // later.
  force_ = {};
  torque_ = 0;
  if (!simulated()) {
    moveToPosition_ = moveToRotation_ = false;
    return;
  }
  const b2Vec2 p = body_->GetPosition();
  const float a = body_->GetAngle();
  prevPosition_ = ToVec(p);
  prevAngle_ = a;
  if (bodyType_ == RigidbodyType2D::Static) {
    // A static body has no velocity: a move is a teleport at the step.
    if (moveToPosition_ || moveToRotation_) {
      body_->SetTransform(moveToPosition_ ? ToB2(moveTarget_) : p, moveToRotation_ ? moveAngle_ : a);
      PhysicsWorld::WakeContacts(body_);
      // Cleared here, so FinishStep does not restore a velocity that was never saved for this
      // body.
      moveToPosition_ = moveToRotation_ = false;
    }
    return;
  }
  const bool dynamic = bodyType_ == RigidbodyType2D::Dynamic;
  if (dynamic && (force.x != 0 || force.y != 0)) body_->ApplyForceToCenter(ToB2(force), true);
  if (dynamic && torque != 0) body_->ApplyTorque(torque, true);
  // Frozen axes matter only for dynamic bodies; a kinematic one goes where its velocity or a move
  // takes it.
  const bool freezeX = dynamic && HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX);
  const bool freezeY = dynamic && HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY);
  if (!moveToPosition_ && !moveToRotation_ && !freezeX && !freezeY) return;

  // What the step will add to the velocity before moving the body (Box2D integrates
  // v' = (v + h·a) / (1 + h·damping), then x' = x + h·v'), so that the velocity can be
  // chosen to end exactly where asked.
  Vec2 accel;
  float linK = 1, angK = 1, angAccel = 0;
  if (dynamic) {
    const float m = body_->GetMass();
    // Includes the force just handed to Box2D, because the step will add it to the velocity along
    // with gravity.
    accel = gravity * gravityScale_ + (m > 0 ? force / m : Vec2{});
    linK = 1 + h * body_->GetLinearDamping();
    angK = 1 + h * body_->GetAngularDamping();
    const float inertiaC = inertia();
    angAccel = inertiaC > 0 && !freezeRotation() ? torque / inertiaC : 0;
  }
  b2Vec2 v = body_->GetLinearVelocity();
  // Saved before the move velocities replace them and after impulses have acted, so FinishStep
  // gives back the motion the body really had.
  if (moveToPosition_ || moveToRotation_) {
    savedVelocity_ = ToVec(v);
    savedAngularVelocity_ = body_->GetAngularVelocity();
  }
  if (moveToPosition_) {
    // The velocity is chosen to cancel damping and acceleration. For 1 m in a step of 0.02 s it
    // wants 50 m/s; with damping 0.5, linK is 1.01 and it sets 50.5, which the step damps back to
    // 50.
    const Vec2 want = (moveTarget_ - ToVec(p)) / h;
    v = ToB2(want * linK - accel * h);
  }
  if (moveToRotation_) {
    const float want = (moveAngle_ - a) / h;
    body_->SetAngularVelocity(want * angK - angAccel * h);
  }
  if (freezeX || freezeY) {
    // A requested move wins over a frozen axis, and its target becomes the place the axis is held
    // at.
    frozenPosition_ = moveToPosition_ ? moveTarget_ : ToVec(p);
    // Starts with the opposite of what the step will add, so the axis ends at zero speed: a
    // gravity of -10 over 0.02 s needs a start of 0.2.
    if (freezeX && !moveToPosition_) v.x = -accel.x * h;
    if (freezeY && !moveToPosition_) v.y = -accel.y * h;
  }
  body_->SetLinearVelocity(v);
}

// Runs after the Box2D step and before WriteStepPose, which copies the pose recorded at the end
// here.
void Rigidbody2D::FinishStep() {
  if (!simulated()) return;
  if (moveToPosition_ || moveToRotation_) {
    // The move is not a velocity: give the body back the one it had.
    if (moveToPosition_) body_->SetLinearVelocity(ToB2(savedVelocity_));
    if (moveToRotation_) body_->SetAngularVelocity(savedAngularVelocity_);
    moveToPosition_ = moveToRotation_ = false;
  }
  if (bodyType_ == RigidbodyType2D::Dynamic &&
      (HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX) ||
       HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY))) {
    const bool fx = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX);
    const bool fy = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY);
    b2Vec2 p = body_->GetPosition();
    // Contacts and joints can still push a frozen axis during the step, so it is put back exactly.
    // The transform is set only when something shifted.
    bool snap = false;
    if (fx && p.x != frozenPosition_.x) {
      p.x = frozenPosition_.x;
      snap = true;
    }
    if (fy && p.y != frozenPosition_.y) {
      p.y = frozenPosition_.y;
      snap = true;
    }
    if (snap) body_->SetTransform(p, body_->GetAngle());
    // Speed picked up along a frozen axis is removed, or it would carry over into the next step.
    b2Vec2 v = body_->GetLinearVelocity();
    if ((fx && v.x != 0) || (fy && v.y != 0)) {
      if (fx) v.x = 0;
      if (fy) v.y = 0;
      body_->SetLinearVelocity(v);
    }
  }
  // Read last, so the recorded pose includes any correction made above.
  curPosition_ = ToVec(body_->GetPosition());
  curAngle_ = body_->GetAngle();
}

}  // namespace engine
