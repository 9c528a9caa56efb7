// The splash screen's scene transition: a full-screen fade image that fades a scene in
// when it starts and fades the screen out before another scene loads. Level loading
// during play has its own fade on the game manager; this one serves the splash and any
// scene binding that calls LoadScene.
//
// The first transition created becomes `instance` and is kept across scene loads (its
// root object is); a copy that a later scene brings destroys its own object at creation.
//
// Fade-in (StartScene): the image is opaque for 0.5 s, then its alpha falls from 1 to 0
// over `transitionTime` seconds, one step per frame, and its object is deactivated.
// Fade-out (EndScene): the image's object is activated, its alpha rises from 0 to 1 over
// `transitionTime` seconds, then the next scene is loaded (replacing the loaded ones)
// and the fade-in starts. Only the alpha of `fadeImg` is driven; its red, green and blue
// stay as authored. Both run on game time, as the component's timed sequences
// "StartScene" and "EndScene".
//
// One fade-out at a time: a LoadScene while one runs is ignored with a log line (it
// would load twice). A fade-out that starts while a fade-in runs stops the fade-in (the
// two would otherwise pull the alpha both ways and neither would end).
//
// `fadeImg` belongs on another object than the transition (a child): deactivating the
// image's object must not stop the transition's own sequences. An image on the
// transition's own object is switched off as a renderer instead.
//
// Main thread only. LoadScene may be called from any callback except a Draw.
#pragma once

#include <string>

#include "engine/render/screen_rect_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/singleton.h"
#include "engine/time/sequence.h"

namespace game {

class NiceSceneTransition : public engine::Component {
 public:
  // Authored: transitionTime, fadeIn, fadeImg. Operation for scene bindings: LoadScene
  // (the scene's name).
  static void DeclareFields(engine::FieldList<NiceSceneTransition>& f);

  // The run's transition; empty until one is created.
  static engine::Singleton<NiceSceneTransition> instance;

  // Seconds of one fade.
  float transitionTime = 1;
  // Whether a scene start is faded in (when the component is enabled).
  bool fadeIn = false;
  engine::Ref<engine::ScreenRectRenderer> fadeImg;
  // The fade position: the image's alpha, 0 clear to 1 opaque.
  float time = 0;

  // Starts the fade-out to `level` (a scene on the build list), unless one is running.
  void LoadScene(std::string level);
  // Whether a fade-out is running.
  bool fadingOut() const { return IsSequenceRunning("EndScene"); }

  // The fade-in and fade-out sequences (started by the component under these names).
  engine::Sequence StartScene();
  engine::Sequence EndScene(std::string nextScene);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void SetAlpha(float alpha);
  void ShowImage(bool shown);
};

}  // namespace game
