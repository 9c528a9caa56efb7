// Hints that come when the player needs them, as world prompts by the ball (the templates
// show the buttons of the device in use):
//   - the first time in a scene that the ball's gravity points sideways, `sidewaysPrompt`
//     ("Roll now" on up and down) appears beside the ball and keeps beside it for
//     `sidewaysTime` seconds, or until gravity points up or down again;
//   - in a level (not a hub), when every modifier of the board is spent and the ball has
//     rested (slower than `restSpeed`) for `restTime` seconds farther than `endDistance`
//     from every scene portal, `restartPrompt` appears above the ball, until the ball
//     moves on or the segment starts again.
// A prompt is an object of the scene, so a scene load takes it away; it has no body, so
// the world and its hash stay as they are.
//
// Lives on the HUD (for the whole run). Main thread only.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"

namespace game {

class BallController;

class HintPrompts : public engine::Component {
 public:
  // Authored: sidewaysPrompt, restartPrompt, sidewaysTime, restTime, restSpeed, endDistance.
  static void DeclareFields(engine::FieldList<HintPrompts>& f);

  engine::TemplateRef sidewaysPrompt;
  engine::TemplateRef restartPrompt;
  float sidewaysTime = 4;  // seconds the sideways prompt stays
  float restTime = 3;      // seconds at rest, every card spent, before the restart prompt
  float restSpeed = 0.2f;  // m/s below which the ball is at rest
  float endDistance = 3;   // world units from a scene portal within which no prompt comes

  // The prompts shown now; empty when none.
  engine::GameObject* sidewaysShown() const { return sideways_.Get(); }
  engine::GameObject* restartShown() const { return restart_.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnSceneLoaded();
  void UpdateSideways(BallController& ball);
  void UpdateRestart(BallController& ball, float dt);
  engine::GameObject* Show(const engine::TemplateRef& prompt, engine::Vec2 at);
  // Where the sideways prompt stands for the ball as it is now.
  engine::Vec3 SidewaysPlace(const BallController& ball) const;

  bool sidewaysSeen_ = false;  // gravity has pointed sideways in this scene
  float sidewaysAge_ = 0;
  float restFor_ = 0;
  engine::Ref<engine::GameObject> sideways_;
  engine::Ref<engine::GameObject> restart_;
};

}  // namespace game
