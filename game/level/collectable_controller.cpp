#include "game/level/collectable_controller.h"

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "game/core/game_manager.h"
#include "game/progress/stats.h"

namespace game {

void CollectableController::DeclareFields(engine::FieldList<CollectableController>& f) {
  f.Field("audioSource", &CollectableController::audioSource)
      .Field("collectEffect", &CollectableController::collectEffect)
      .Field("visual", &CollectableController::visual)
      .Field("inactiveVisual", &CollectableController::inactiveVisual);
}

void CollectableController::Subscribe() {
  GameManager* gm = GameManager::instance.Get();
  // Adding the same reaction twice would be harmless, but one entry keeps the list short
  // when the item is enabled again and again.
  if (gm && !gm->OnBallDeathHandler.Contains(this, &CollectableController::OnBallDeath))
    gm->OnBallDeathHandler.Add(this, &CollectableController::OnBallDeath);
}

void CollectableController::OnEnable() {
  Subscribe();
}

void CollectableController::Start() {
  // A level started on its own makes its game manager while the scene's objects are
  // being enabled; by now it exists.
  Subscribe();
  _collider2D = engine::Ref<engine::Collider2D>(GetComponent<engine::Collider2D>());
  uniqueId = engine::Ref<UniqueId>(GetComponent<UniqueId>());
  const UniqueId* id = uniqueId.Get();
  identified_ = id && !id->uniqueId.empty();
  if (!identified_) {
    // An item that cannot be told apart from the others cannot be counted.
    engine::Log::Info("CollectableController on object \"" + gameObject().name() +
                      "\": " + (id ? "its UniqueId has an empty uniqueId" : "no UniqueId on the object") +
                      "; the item cannot be collected");
    if (engine::Collider2D* c = _collider2D.Get()) c->SetEnabled(false);
    return;
  }
  Stats* stats = RunStats();
  collectedPreviously = stats && stats->isCollectableCollected(id->uniqueId);
  if (collectedPreviously) {
    SetShown(visual, false);
    SetShown(inactiveVisual, true);
    if (engine::Collider2D* c = _collider2D.Get()) c->SetEnabled(false);
  }
}

void CollectableController::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag("Ball")) return;
  if (!identified_ || collectedPreviously) return;
  if (engine::AudioSource* sound = audioSource.Get()) sound->Play();
  if (collectEffect)
    engine::Instantiate(engine(), collectEffect, transform().position(), transform().rotation());
  SetShown(visual, false);
  if (engine::Collider2D* c = _collider2D.Get()) c->SetEnabled(false);
  if (Stats* stats = RunStats()) stats->OnCollectableCollected(uniqueId->uniqueId);
}

void CollectableController::OnBallDeath() {
  if (!identified_ || collectedPreviously || !_collider2D) return;
  SetShown(visual, true);
  _collider2D->SetEnabled(true);
}

void CollectableController::OnDestroy() {
  if (GameManager* gm = GameManager::instance.Get())
    gm->OnBallDeathHandler.Remove(this, &CollectableController::OnBallDeath);
}

}  // namespace game
