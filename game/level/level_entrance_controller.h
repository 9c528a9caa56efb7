// An entrance in an overworld hub. Before its first frame it shows the level's
// collectable requirement, the number of the level's collectables already found and its
// best time (or "none"), and decides once per visit whether it is locked or open:
//
//   global count below the requirement         gate and requirements shown, info hidden
//                                              (alwaysUnlocked makes no difference)
//   requirement met, the level's saved record  gate and requirements hidden, info shown
//   already unlocked, or alwaysUnlocked set
//   requirement met, not yet unlocked          shown locked; the saved record is marked
//                                              unlocked (stored with the next save) and
//                                              UnlockAnimation plays
//
// With keepsOpenOnceUnlocked, an already unlocked record opens the entrance whatever the
// count.
//
// UnlockAnimation, in game seconds: at 1 the explosion shows; at 1.25 the gate and the
// requirements hide and the info shows; at 3.25 the explosion hides.
//
// When the trip into its scene portal (`endController`) is over, OnLevelBegin starts the
// level's statistics with this entrance's `id` and `maxCollectables`. `id` is the level's
// key in the statistics and the save record, separate from the portal's own UniqueId.
//
// Needs the run's game manager with its statistics; without them the texts and the lock
// state stay as authored and one line naming the object is logged. References are weak.
// Main thread only.
#pragma once

#include <string>

#include "engine/render/text_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/time/sequence.h"
#include "game/level/end_controller.h"

namespace game {

class LevelEntranceController : public engine::Component {
 public:
  // Authored: every field below.
  static void DeclareFields(engine::FieldList<LevelEntranceController>& f);

  // --- Fields, in declaration order -------------------------------------------------
  std::string id;                                     // the level's statistics key, for example "G-1"
  int collectableRequirement = 0;                     // global collectable count that opens the entrance
  int maxCollectables = 0;                            // number of collectables in the level
  engine::Ref<engine::GameObject> levelGate;          // shown while locked
  engine::Ref<engine::GameObject> levelExplosion;     // shown during the unlock animation
  engine::Ref<engine::GameObject> levelInfo;          // shown while open
  engine::Ref<engine::GameObject> levelRequirements;  // shown while locked
  engine::Ref<engine::TextRenderer> requirement;      // the requirement
  engine::Ref<engine::TextRenderer> collectables;     // found "/" maximum
  engine::Ref<engine::TextRenderer> bestTime;         // the best time, or "none"
  engine::Ref<EndController> endController;           // the entrance's scene portal
  bool alwaysUnlocked = false;  // open without the animation once the requirement is met
  // A gate between hubs: once its saved record is unlocked it stays open even when the
  // global count is below the requirement (a requirement raised since, or a count that
  // went down), so that a player never loses a world already opened.
  bool keepsOpenOnceUnlocked = false;

  // Seconds of the unlock animation's steps.
  static constexpr float kExplosionDelay = 1.0f;
  static constexpr float kOpenDelay = 0.25f;
  static constexpr float kExplosionTime = 2.0f;

  // The trip into the entrance's portal is over: sets the statistics' maximum and starts
  // the level (Stats::OnLevelStart(id)).
  void OnLevelBegin();
  // The unlock sequence (see above).
  engine::Sequence UnlockAnimation();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Shows the open look (true) or the locked look (false).
  void ShowOpen(bool open);
  bool subscribed_ = false;
};

}  // namespace game
