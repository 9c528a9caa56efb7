// A puff of dust that removes itself: the object's children (small sprites) drift out
// from the centre along the direction of their authored offset, grow and fade, and after
// `lifetime` seconds of game time the whole object is destroyed. Nothing here is physical
// (no bodies, no colliders), so a puff never pushes anything.
//
// The ball makes one where it lands and where it jumps off (BallFeedback), turned so that
// the object's local +y points away from the surface; a template lays its puffs out along
// local x, a little above the centre. Each puff starts at its authored offset and moves
// `spread` times that offset over the puff's life (slowing down as it goes), its scale
// grows by `grow`, and its alpha falls from the authored value to 0. The first frame
// jitters each puff's speed by up to a quarter from the run's random generator, so that
// two puffs never look the same while runs stay repeatable.
//
// Units: seconds, world units. Main thread only.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace game {

class DustPuff : public engine::Component {
 public:
  // Authored: lifetime, spread, grow.
  static void DeclareFields(engine::FieldList<DustPuff>& f);

  float lifetime = 0.45f;  // seconds until the object removes itself
  float spread = 2.5f;     // how far each puff drifts, in multiples of its offset
  float grow = 0.8f;       // scale added over the life (0.8: ends at 1.8 times)

  // Seconds of game time since the puff began.
  float age() const { return age_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Puff {
    engine::GameObject* object = nullptr;  // a child; children live as long as this object
    engine::Vec3 start;
    engine::Vec3 scale;
    float alpha = 1;
    float speed = 1;
  };
  void Place(float u);

  std::vector<Puff> puffs_;
  float age_ = 0;
  bool done_ = false;
};

}  // namespace game
