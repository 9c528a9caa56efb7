/*
 * Fills an entrance's texts from the run's statistics, picks its locked or open look, and starts
 * the level's statistics when the portal reports a trip. Start does the reading and the choosing;
 * ShowOpen switches gate, info and requirements together, both for Start and for UnlockAnimation.
 * OnLevelBegin looks the statistics up again, because the portal subscription is made even when
 * Start found none.
 */
#include "game/level/level_entrance_controller.h"

#include "engine/platform/language.h"
#include "engine/platform/log.h"
#include "game/core/game_manager.h"
#include "game/progress/stats.h"
#include "game/progress/time_text.h"
#include "game/progress/time_trials.h"

namespace game {

namespace {

void SetText(const engine::Ref<engine::TextRenderer>& widget, std::string text) {
  if (engine::TextRenderer* t = widget.Get()) t->text = std::move(text);
}

}  // namespace

void LevelEntranceController::DeclareFields(engine::FieldList<LevelEntranceController>& f) {
  f.Field("id", &LevelEntranceController::id)
      .Field("collectableRequirement", &LevelEntranceController::collectableRequirement)
      .Field("maxCollectables", &LevelEntranceController::maxCollectables)
      .Field("levelGate", &LevelEntranceController::levelGate)
      .Field("levelExplosion", &LevelEntranceController::levelExplosion)
      .Field("levelInfo", &LevelEntranceController::levelInfo)
      .Field("levelRequirements", &LevelEntranceController::levelRequirements)
      .Field("requirement", &LevelEntranceController::requirement)
      .Field("collectables", &LevelEntranceController::collectables)
      .Field("bestTime", &LevelEntranceController::bestTime)
      .Field("endController", &LevelEntranceController::endController)
      .Field("alwaysUnlocked", &LevelEntranceController::alwaysUnlocked)
      .Field("keepsOpenOnceUnlocked", &LevelEntranceController::keepsOpenOnceUnlocked);
}

void LevelEntranceController::Start() {
  if (EndController* portal = endController.Get()) {
    portal->OnEnterPortal.Add(this, &LevelEntranceController::OnLevelBegin);
    subscribed_ = true;
  }
  // Needs no statistics, so this text is filled in even when the check below returns early.
  SetText(requirement, std::to_string(collectableRequirement));
  Stats* stats = RunStats();
  if (!stats) {
    engine::Log::Info("LevelEntranceController on object \"" + gameObject().name() +
                      "\": no level statistics on the game manager; the entrance is left as authored");
    return;
  }
  SetText(collectables,
          std::to_string(stats->CollectablesInLevel(id)) + "/" + std::to_string(maxCollectables));
  std::shared_ptr<LevelStats> record = stats->GetLevelStats(id);
  // The best time shown is the fastest kept run, with its medal; without time trials (or
  // with no run kept yet) the save's time of the last completion, as before.
  std::string best = record->bestTime != 0 ? TimeText(record->bestTime) : std::string("none");
  if (const TimeTrials* trials = TimeTrials::instance.Get())
    if (std::optional<BestRun> run = trials->Best(id); run && !run->stale) {
      best = TimeText(run->record.time);
      if (!run->record.medal.empty()) best += " " + std::string(engine::Tr(run->record.medal.c_str()));
    }
  SetText(bestTime, best);

  int count = stats->globalCollectablesCount();
  // With a requirement of 10 and a count of 8 the entrance stays locked, unless
  // keepsOpenOnceUnlocked is set and the record is already unlocked. alwaysUnlocked counts only
  // from 10 on.
  if (count < collectableRequirement && !(keepsOpenOnceUnlocked && record->isUnlocked)) {
    ShowOpen(false);
  } else if (record->isUnlocked || alwaysUnlocked) {
    ShowOpen(true);
  } else {
    ShowOpen(false);
    // Marked before the animation runs, so leaving the scene halfway does not undo the unlock.
    record->isUnlocked = true;
    StartSequence(UnlockAnimation(), "UnlockAnimation");
  }
}

void LevelEntranceController::ShowOpen(bool open) {
  SetShown(levelGate, !open);
  SetShown(levelInfo, open);
  SetShown(levelRequirements, !open);
}

// Each wait counts from the end of the one before, so changing one constant shifts the later steps
// too.
engine::Sequence LevelEntranceController::UnlockAnimation() {
  co_await engine::WaitSeconds{kExplosionDelay};
  SetShown(levelExplosion, true);
  co_await engine::WaitSeconds{kOpenDelay};
  ShowOpen(true);
  co_await engine::WaitSeconds{kExplosionTime};
  SetShown(levelExplosion, false);
}

void LevelEntranceController::OnLevelBegin() {
  Stats* stats = RunStats();
  if (!stats) return;
  // Set first, so the maximum is already in place when OnLevelStart runs.
  stats->currentLevelMaxCollectables = maxCollectables;
  stats->OnLevelStart(id);
}

void LevelEntranceController::OnDestroy() {
  // False when Start found no portal, so there is nothing to remove. The portal may also be gone
  // by now, hence the second check.
  if (!subscribed_) return;
  if (EndController* portal = endController.Get())
    portal->OnEnterPortal.Remove(this, &LevelEntranceController::OnLevelBegin);
}

}  // namespace game
