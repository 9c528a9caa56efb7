// Removes a death object once its animation has ended and its sound, if it has one, is
// over. The animation reports its end by calling FinishedAnimation (bound to an
// animation event at the end of the death object's animation; no code calls it).
//
// Checked every frame. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace engine {
class AudioSource;
}

namespace game {

class DeathAnimationHelper : public engine::Component {
 public:
  // No authored fields; the two operations may be bound to animation events.
  static void DeclareFields(engine::FieldList<DeathAnimationHelper>& f) {
    f.Operation("FinishedAnimation", &DeathAnimationHelper::FinishedAnimation)
        .Operation("Reset", &DeathAnimationHelper::Reset);
  }

  bool animationFinished = false;
  // The audio source on the same object, looked up at creation; may be empty.
  engine::Ref<engine::AudioSource> audioSource;

  void FinishedAnimation();
  // Destroys the death object (at the end of the frame).
  void Reset();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
