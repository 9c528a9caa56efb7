// A breaking platform: the first body of any kind that enters its trigger area starts
// its break animation (authored: how it shakes, crumbles, loses its collider and whether
// it comes back). The animator is disabled in the file until then; entering again changes
// nothing. Logs "trigger" on every entry.
//
// A scene file must name `platformAnimation`. Main thread only; runs in the trigger
// callbacks after a physics step.
#pragma once

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace game {

class PlatfromBreak : public engine::Component {
 public:
  // Authored: platformAnimation.
  static void DeclareFields(engine::FieldList<PlatfromBreak>& f) {
    f.Field("platformAnimation", &PlatfromBreak::platformAnimation).Required();
  }

  engine::Ref<engine::Animator> platformAnimation;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
