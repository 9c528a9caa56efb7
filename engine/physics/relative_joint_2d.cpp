/*
 * Wraps a Box2D motor joint whose lifetime follows the component and both bodies. TryCreate is the
 * one place that makes the joint, and it returns quietly while a condition is unmet, so it can be
 * called again at any time. Setters store the authored value and pass it to a joint that exists; a
 * change Box2D cannot apply in place destroys the joint and makes it anew.
 */
#include "engine/physics/relative_joint_2d.h"

#include "engine/physics/physics_limits.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"

namespace engine {
namespace {
b2MotorJoint* Motor(b2Joint* j) {
  return static_cast<b2MotorJoint*>(j);
}
}  // namespace

void RelativeJoint2D::DeclareFields(FieldList<RelativeJoint2D>& f) {
  f.Field("connectedBody", &RelativeJoint2D::connectedBody_)
      .Field("maxForce", &RelativeJoint2D::maxForce_)
      .Limits(0, physics_limits::kMaxForce)
      .Field("maxTorque", &RelativeJoint2D::maxTorque_)
      .Limits(0, physics_limits::kMaxForce)
      .Field("correctionScale", &RelativeJoint2D::correctionScale_)
      .Field("autoConfigureOffset", &RelativeJoint2D::autoConfigureOffset_)
      .Field("linearOffset", &RelativeJoint2D::linearOffset_)
      .Limits(-physics_limits::kMaxDistance, physics_limits::kMaxDistance)
      .Field("angularOffset", &RelativeJoint2D::angularOffset_)
      .Field("enableCollision", &RelativeJoint2D::enableCollision_);
}

// OnDestroy sets world_ to null, so this acts only on a component freed without it.
RelativeJoint2D::~RelativeJoint2D() {
  if (world_) {
    DestroyJoint();
    world_->Remove(this);
  }
}

PhysicsWorld& RelativeJoint2D::world() const {
  return *world_;
}

// Skips a body that is being destroyed or has no Box2D body yet, so a joint is not made on either.
Rigidbody2D* RelativeJoint2D::attachedRigidbody() const {
  for (const auto& comp : gameObject().components())
    if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->body() && !rb->dying_) return rb;
  return nullptr;
}

void RelativeJoint2D::Awake() {
  world_ = gameObject().engine().physics();
  world_->Add(this);
  // Remembers that a target was named, so that a reference that has since gone empty is not
  // mistaken for a joint to the world.
  targetGiven_ = static_cast<bool>(connectedBody_);
}

void RelativeJoint2D::OnEnable() {
  live_ = true;
  TryCreate();
}

void RelativeJoint2D::OnDisable() {
  live_ = false;
  DestroyJoint();
}

void RelativeJoint2D::OnDestroy() {
  live_ = false;
  DestroyJoint();
  world_->Remove(this);
  world_ = nullptr;
}

void RelativeJoint2D::TryCreate() {
  if (!live_ || joint_ || !world_) return;
  Rigidbody2D* own = attachedRigidbody();
  if (!own) {
    // TryCreate may run many times while the body is missing, so the warning is given once per
    // component.
    if (!warned_) {
      warned_ = true;
      Log::Warning("RelativeJoint2D on '" + gameObject().name() +
                   "': needs a Rigidbody2D on the same object");
    }
    return;
  }
  Rigidbody2D* other = connectedBody_.Get();
  // A connected body that went away leaves the joint off until a new one is given.
  if (targetGiven_ && (!other || !other->body() || other->dying_)) return;
  if (other == own) return;
  // Box2D's motor joint holds body B at the offset in body A's frame; with the connected
  // body as A the pull acts at this body's centre, which stays stable for light bodies
  // far from what they hang on.
  b2Body* anchor = other ? other->body() : world_->GroundBody();
  b2MotorJointDef def;
  def.Initialize(anchor, own->body());
  // Initialize has derived the offsets from the current poses. They are copied back so the getters
  // report them, and the flag stays set, so a joint made later measures the poses afresh.
  if (autoConfigureOffset_) {
    linearOffset_ = {def.linearOffset.x, def.linearOffset.y};
    angularOffset_ = def.angularOffset * kRad2Deg;
  } else {
    def.linearOffset.Set(linearOffset_.x, linearOffset_.y);
    def.angularOffset = angularOffset_ * kDeg2Rad;
  }
  // The fields keep what was authored; the limits are applied only to what Box2D receives, here
  // and in the setters.
  def.maxForce = std::max(0.0f, maxForce_);
  def.maxTorque = std::max(0.0f, maxTorque_);
  def.correctionFactor = std::clamp(correctionScale_, 0.0f, 1.0f);
  def.collideConnected = enableCollision_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  joint_ = world_->box2d().CreateJoint(&def);
}

void RelativeJoint2D::DestroyJoint() {
  if (joint_ && world_) world_->box2d().DestroyJoint(joint_);
  joint_ = nullptr;
}

// Box2D has already freed the joint, so only the pointer is dropped; destroying it again would be
// a double free.
void RelativeJoint2D::Lost() {
  joint_ = nullptr;
}

void RelativeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = Ref<Rigidbody2D>(body);
  // A null body means the joint holds to the world, so TryCreate must not wait for a target.
  targetGiven_ = body != nullptr;
  DestroyJoint();
  TryCreate();
}

void RelativeJoint2D::SetMaxForce(float newtons) {
  maxForce_ = newtons;
  if (joint_) Motor(joint_)->SetMaxForce(std::max(0.0f, newtons));
}

void RelativeJoint2D::SetMaxTorque(float newtonMetres) {
  maxTorque_ = newtonMetres;
  if (joint_) Motor(joint_)->SetMaxTorque(std::max(0.0f, newtonMetres));
}

void RelativeJoint2D::SetCorrectionScale(float factor) {
  correctionScale_ = factor;
  if (joint_) Motor(joint_)->SetCorrectionFactor(std::clamp(factor, 0.0f, 1.0f));
}

void RelativeJoint2D::SetLinearOffset(Vec2 offset) {
  linearOffset_ = offset;
  // An explicit offset ends automatic configuration; otherwise the next TryCreate would overwrite
  // it with the measured one.
  autoConfigureOffset_ = false;
  if (joint_) Motor(joint_)->SetLinearOffset(b2Vec2(offset.x, offset.y));
}

void RelativeJoint2D::SetAngularOffset(float degrees) {
  angularOffset_ = degrees;
  autoConfigureOffset_ = false;
  if (joint_) Motor(joint_)->SetAngularOffset(degrees * kDeg2Rad);
}

void RelativeJoint2D::SetEnableCollision(bool on) {
  if (on == enableCollision_) return;
  enableCollision_ = on;
  // Box2D fixes this when the joint is made.
  if (joint_) {
    DestroyJoint();
    TryCreate();
  }
}

}  // namespace engine
