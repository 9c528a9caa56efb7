// Sits on the splash screen's animation: when the animation has played out (its last
// event calls FinishedAnimation) the scene transition fades out to `nextScene`. A key, a
// mouse button, a touch or a pad button skips the rest of the animation the same way.
//
// FinishedAnimation acts once per listener: the skip and the animation's own end do not
// ask for two loads. It needs NiceSceneTransition.instance; without one it logs and does
// nothing. Main thread only.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace game {

class SplashScreenListener : public engine::Component {
 public:
  // Authored: nextScene (a scene on the build list). Operation for animation events and
  // buttons: FinishedAnimation.
  static void DeclareFields(engine::FieldList<SplashScreenListener>& f);

  std::string nextScene;

  // Starts the transition's fade-out to nextScene.
  void FinishedAnimation();

 protected:
  void Update() override;

 private:
  bool finished_ = false;
};

}  // namespace game
