// A spring pad: a ball that touches it is stopped and kicked away from `trajectory`,
// with the pad's sound and the "Hit" trigger on its animation.
//
// The kick is an impulse of `force` along the ball's position minus `trajectory`'s (x and
// y, normalised); a ball within 0.00001 of that point is stopped but not kicked. The
// ball's velocity is set to zero first, so after the kick it moves by the kick alone.
//
// A scene file must name `bounceAnimation` and `trajectory`. Should either be destroyed
// during play, the pad logs one line and skips that part. Main thread only; runs in the
// contact callbacks after a physics step.
#pragma once

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace engine {
class AudioSource;
}

namespace game {

class Bouncer : public engine::Component {
 public:
  // Authored: bounceAnimation, trajectory, force.
  static void DeclareFields(engine::FieldList<Bouncer>& f);

  engine::Ref<engine::Animator> bounceAnimation;  // gets "Hit" on each bounce
  engine::Ref<engine::GameObject> trajectory;     // the point the ball is kicked away from
  float force = 0;                                // N·s
  engine::Ref<engine::AudioSource> _audioSource;  // on the same object, looked up at creation

  // Kicks `otherObject` (a ball's object, with a Rigidbody2D).
  void ApplyBounce(engine::GameObject& otherObject, const engine::Collision2D& coll);

 protected:
  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
