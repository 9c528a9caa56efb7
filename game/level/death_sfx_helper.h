// Removes a death object once its sound is over: every frame from the object's first
// one, when `audioSource` is not playing, the object is destroyed. So the sound has to
// start when the object is created (playOnAwake); a death object whose source is missing
// or silent goes at its first frame.
//
// Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace engine {
class AudioSource;
}

namespace game {

class DeathSFXHelper : public engine::Component {
 public:
  // Authored: audioSource.
  static void DeclareFields(engine::FieldList<DeathSFXHelper>& f);

  // The source whose sound the object waits for (authored).
  engine::Ref<engine::AudioSource> audioSource;

 protected:
  void Update() override;
};

}  // namespace game
