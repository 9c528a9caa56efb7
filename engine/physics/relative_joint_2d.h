// A relative joint: keeps this object's Rigidbody2D at a linear and angular offset from a
// connected body (or from a fixed point of the world when there is none), pulling with
// at most `maxForce` newtons and `maxTorque` newton-metres (Box2D's motor joint).
//
// Both bodies take the joint's forces; a dynamic body held by a kinematic or static one
// is dragged along. `linearOffset` is where this body's origin is held in the connected
// body's frame (in world coordinates when there is no connected body; metres) and
// `angularOffset` this body's rotation minus the connected body's (degrees); with
// `autoConfigureOffset` both are taken from the poses when the joint is made.
// `correctionScale` (0..1) is how much of the position error is corrected per step.
//
// Needs a Rigidbody2D on the same object; the joint is made once both bodies exist and
// follows the component's active state. When the connected body is destroyed the joint
// goes with it and stays off until SetConnectedBody is called again.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

class b2Joint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class RelativeJoint2D : public Component {
 public:
  RelativeJoint2D() = default;
  ~RelativeJoint2D() override;
  // Authored: connectedBody, maxForce, maxTorque, correctionScale, autoConfigureOffset,
  // linearOffset, angularOffset, enableCollision.
  static void DeclareFields(FieldList<RelativeJoint2D>& f);

  Rigidbody2D* connectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody2D* body);
  float maxForce() const { return maxForce_; }
  void SetMaxForce(float newtons);
  float maxTorque() const { return maxTorque_; }
  void SetMaxTorque(float newtonMetres);
  float correctionScale() const { return correctionScale_; }
  void SetCorrectionScale(float factor);
  bool autoConfigureOffset() const { return autoConfigureOffset_; }
  void SetAutoConfigureOffset(bool on) { autoConfigureOffset_ = on; }
  Vec2 linearOffset() const { return linearOffset_; }
  void SetLinearOffset(Vec2 offset);
  float angularOffset() const { return angularOffset_; }
  void SetAngularOffset(float degrees);
  // Whether the two bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);

  // The joint exists in the world now.
  bool isConnected() const { return joint_ != nullptr; }
  // The Rigidbody2D on this object, or null.
  Rigidbody2D* attachedRigidbody() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld& world() const;
  void TryCreate();
  void DestroyJoint();
  // Box2D destroyed the joint along with one of its bodies.
  void Lost();

  Ref<Rigidbody2D> connectedBody_;
  float maxForce_ = 10000;
  float maxTorque_ = 10000;
  float correctionScale_ = 0.3f;
  bool autoConfigureOffset_ = true;
  Vec2 linearOffset_;
  float angularOffset_ = 0;
  bool enableCollision_ = false;

  b2Joint* joint_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  bool live_ = false;         // between OnEnable and OnDisable
  bool targetGiven_ = false;  // a connected body was named (it may be gone since)
  bool warned_ = false;
  size_t worldIndex_ = 0;
};

}  // namespace engine
