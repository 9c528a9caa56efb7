/*
 * Fades between scenes with two sequences that share `time` as the image's alpha. LoadScene starts
 * EndScene, which loads the scene and then hands over to StartScene; OnEnable starts StartScene
 * directly when fadeIn is set.
 */
#include "game/ui/nice_scene_transition.h"

#include <utility>

#include "engine/engine.h"
#include "engine/platform/log.h"

namespace game {

engine::Singleton<NiceSceneTransition> NiceSceneTransition::instance;

void NiceSceneTransition::DeclareFields(engine::FieldList<NiceSceneTransition>& f) {
  f.Field("transitionTime", &NiceSceneTransition::transitionTime)
      .Field("fadeIn", &NiceSceneTransition::fadeIn)
      .Field("fadeImg", &NiceSceneTransition::fadeImg)
      .Required()
      .Operation("LoadScene", &NiceSceneTransition::LoadScene);
}

void NiceSceneTransition::Awake() {
  // A duplicate leaves here, before its root could be marked to survive scene loads.
  if (!instance.KeepFirstOrDestroy(this)) return;
  engine::Transform* root = &transform();
  while (root->parent()) root = root->parent();
  engine().DontDestroyOnLoad(&root->gameObject());
  // The image is made opaque already here, since StartScene first sets the alpha after its
  // half-second wait.
  if (fadeIn) SetAlpha(1);
}

void NiceSceneTransition::OnEnable() {
  // A duplicate rejected in Awake must not start a fade.
  if (destroyed()) return;
  if (fadeIn) StartSequence(StartScene(), "StartScene");
}

void NiceSceneTransition::LoadScene(std::string level) {
  if (fadingOut()) {
    engine::Log::Info("NiceSceneTransition: already fading out; \"" + level + "\" is not loaded");
    return;
  }
  StopSequence("StartScene");
  StartSequence(EndScene(std::move(level)), "EndScene");
}

engine::Sequence NiceSceneTransition::StartScene() {
  time = 1;
  co_await engine::WaitSeconds{0.5f};
  // With a transitionTime of 1 and frames of 0.25 s the alphas are 1, 0.75, 0.5, 0.25 and 0; the
  // next value, -0.25, ends the loop and the image is hidden.
  while (time >= 0) {
    SetAlpha(time);
    time -= engine().time().deltaTime() / transitionTime;
    co_await engine::NextFrame{};
  }
  ShowImage(false);
}

engine::Sequence NiceSceneTransition::EndScene(std::string nextScene) {
  ShowImage(true);
  time = 0;
  co_await engine::NextFrame{};
  while (time <= 1) {
    SetAlpha(time);
    time += engine().time().deltaTime() / transitionTime;
    co_await engine::NextFrame{};
  }
  engine().scenes().LoadScene(nextScene);
  // This fade-in runs whatever fadeIn says, because the image is still covering the screen after a
  // fade-out.
  StartSequence(StartScene(), "StartScene");
}

void NiceSceneTransition::SetAlpha(float alpha) {
  // Without an image the sequences keep their timing and the scene still loads; only the drawing
  // is missing.
  if (engine::ScreenRectRenderer* img = fadeImg.Get()) img->color.a = alpha;
}

void NiceSceneTransition::ShowImage(bool shown) {
  engine::ScreenRectRenderer* img = fadeImg.Get();
  if (!img) return;
  if (&img->gameObject() == &gameObject())
    img->SetEnabled(shown);
  else
    img->gameObject().SetActive(shown);
}

}  // namespace game
