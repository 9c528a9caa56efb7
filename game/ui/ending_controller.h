// The game's ending, shown after the last level of the red world: the HUD steps aside, the
// run's statistics come up (the levels' times added up, the falls of this run, the gems
// found of all there are) and the credits roll up the screen; then the red hub loads
// again. The scene around it (the room, the ball rolling through, the gems bursting) is
// content.
//
// Before its first frame it fills `statsText` from the save record and hides the HUD's
// canvas (shown again when this component goes). Every frame it moves `credits` up by
// `creditsSpeed`; after `duration` seconds of game time it asks the game manager to load
// `sceneToLoadName` (once).
//
// Units: seconds, canvas units. Main thread only.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

class GameSave;

class EndingController : public engine::Component {
 public:
  // Authored: statsText, credits, creditsSpeed, duration, sceneToLoadName, totalGems.
  static void DeclareFields(engine::FieldList<EndingController>& f);

  engine::Ref<engine::Text> statsText;
  engine::Ref<engine::RectTransform> credits;  // moved up as they roll
  float creditsSpeed = 60;                     // canvas units per second
  float duration = 24;                         // seconds before the hub loads again
  std::string sceneToLoadName = "RedOverWorld";
  int totalGems = 150;  // the gems of the whole game

  // The statistics' text for `save` and the deaths of this run.
  static std::string StatsText(const GameSave& save, int deaths, int totalGems);
  // Seconds since the ending began.
  float age() const { return age_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowHud(bool shown);
  float age_ = 0;
  bool leaving_ = false;
};

}  // namespace game
