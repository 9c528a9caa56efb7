/*
 * Two routes lead out of the splash and meet in one method: a named operation that scene data can
 * bind, and a poll of the input on each update. The flag they share is set only once a transition
 * has been found, so a failed attempt leaves both routes open.
 */
#include "game/ui/splash_screen_listener.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "game/ui/nice_scene_transition.h"

namespace game {

void SplashScreenListener::DeclareFields(engine::FieldList<SplashScreenListener>& f) {
  f.Scene("nextScene", &SplashScreenListener::nextScene)
      .Required()
      .Operation("FinishedAnimation", &SplashScreenListener::FinishedAnimation);
}

void SplashScreenListener::FinishedAnimation() {
  if (finished_) return;
  NiceSceneTransition* transition = NiceSceneTransition::instance.Get();
  if (!transition) {
    engine::Log::Info("SplashScreenListener on \"" + gameObject().name() +
                      "\": no NiceSceneTransition; the splash stays");
    return;
  }
  // Set before the load is requested, so a call arriving during LoadScene already returns at the
  // top.
  finished_ = true;
  transition->LoadScene(nextScene);
}

void SplashScreenListener::Update() {
  const engine::Input* in = engine().input();
  if (!in || finished_) return;
  bool skip = in->anyKeyDown() || in->anyPadButtonDown();
  for (auto b : {engine::PointerButton::Left, engine::PointerButton::Middle, engine::PointerButton::Right})
    skip |= in->GetPointerButtonDown(b);
  // Only a touch that began this frame counts; a finger resting since earlier does not skip.
  for (const engine::Touch& t : in->touches()) skip |= t.phase == engine::TouchPhase::Began;
  if (skip) FinishedAnimation();
}

}  // namespace game
