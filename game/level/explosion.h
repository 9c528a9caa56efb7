// The pieces of an explosion death object: each time the object becomes active, every
// body of `pices` gets a push in a random direction (a force of up to 100 N, a random
// point inside the unit circle times 100, for one physics step) and a torque of 100.
// An empty list scatters nothing.
//
// The pieces are normally children, whose bodies join the simulation only after this
// object's OnEnable; so the push is made at the start of the next physics step, before
// the world steps, which is the step a force added at activation acts in anyway.
//
// Randomness comes from the engine's seeded generator. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class Explosion : public engine::Component {
 public:
  // Authored: pices.
  static void DeclareFields(engine::FieldList<Explosion>& f);

  // The pieces' bodies (authored), pushed in this order.
  std::vector<engine::Ref<engine::Rigidbody2D>> pices;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void Scatter();
  bool _scatterPending = false;
};

}  // namespace game
