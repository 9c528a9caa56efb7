// A small effect on an authored object: when enabled it plays its sound, and during the
// first second of its life it grows from half size to full size while fading in.
//
// `time` counts game seconds from creation and is never reset, so an object enabled again
// later plays its sound again but does not grow in again. The grow-in runs only while
// `portal` is set. The sprite and audio source are looked up on the same object each time
// it is enabled; either may be missing.
// Main thread only.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace game {

class BallOutOfPortal : public engine::Component {
 public:
  // Authored: portal.
  static void DeclareFields(engine::FieldList<BallOutOfPortal>& f) {
    f.Field("portal", &BallOutOfPortal::portal);
  }

  engine::Ref<engine::GameObject> portal;  // the effect grows in only while this is set
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::AudioSource> audioSource;
  float time = 0;  // game seconds since creation

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace game
