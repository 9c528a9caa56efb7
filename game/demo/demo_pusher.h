// Demo scene helper: pushes the Rigidbody2D on its object with the arrow keys (or A/D,
// W) and the left stick of any pad, so that the demo scene shows input reaching physics
// and a recorded run has something to replay.
#pragma once

#include "engine/physics/physics_limits.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace game {

class DemoPusher : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<DemoPusher>& f) {
    namespace L = engine::physics_limits;
    f.Field("force", &DemoPusher::force)
        .Limits(-L::kMaxForce, L::kMaxForce)
        .Field("jumpImpulse", &DemoPusher::jumpImpulse)
        .Limits(-L::kMaxForce, L::kMaxForce);
  }

  float force = 20;       // newtons along x at full input
  float jumpImpulse = 4;  // newton-seconds upward on Up / W / pad A

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  engine::Ref<engine::Rigidbody2D> body_;
  bool jumpQueued_ = false;
};

}  // namespace game
