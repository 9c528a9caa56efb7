// Demo scene helper: at creation, moves its object by a random offset inside a circle of
// `radius` and turns it by up to `maxTurn` degrees, drawn from the run's seeded generator,
// so that the same seed always lays the demo out the same way.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace game {

class RandomScatter : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<RandomScatter>& f) {
    f.Field("radius", &RandomScatter::radius).Field("maxTurn", &RandomScatter::maxTurn);
  }
  float radius = 0.5f;  // world units
  float maxTurn = 0;    // degrees either way

 protected:
  void Awake() override;
};

}  // namespace game
