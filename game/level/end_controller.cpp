/*
 * Gives a portal two roles joined by uniqueId: Start copies the id and uses up matching
 * breadcrumbs, and a later trip reports the same id to the game manager. On a trip the event is
 * raised before the sequence starts, so a listening entrance can set up its level statistics ahead
 * of the report.
 */
#include "game/level/end_controller.h"

#include <utility>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/start_controller.h"
#include "game/core/unique_id.h"

namespace game {

void EndController::DeclareFields(engine::FieldList<EndController>& f) {
  f.Field("particleEffect", &EndController::particleEffect)
      .Enum("portalType", &EndController::portalType, {GRAVBALL_PORTAL_TYPE_NAMES})
      .Scene("sceneToLoadName", &EndController::sceneToLoadName);
}

void EndController::Start() {
  UniqueId* id = GetComponent<UniqueId>();
  if (!id) {
    engine::Log::Info("Scene portal \"" + gameObject().name() + "\" has no UniqueId; it is no return point");
    return;
  }
  uniqueId = id->uniqueId;

  GameManager* gm = GameManager::instance.Get();
  if (!gm) return;
  // Newest first; every matching entry goes, so a level entered twice through this
  // portal leaves no breadcrumb behind.
  auto& crumbs = gm->portalBreadCrumbs;
  // Counts down so that erase shifts only entries already visited: with ids A, B, A and this
  // portal A, index 2 goes first, then index 0, leaving B. An empty list never enters the body.
  for (size_t i = crumbs.size(); i-- > 0;) {
    if (crumbs[i] != uniqueId) continue;
    if (StartController* start = StartController::instance.Get())
      start->nextSpawnPosition = transform().position();
    BallController::canNotEnterPortal = true;
    crumbs.erase(crumbs.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void EndController::OnTriggerExit2D(engine::Collider2D&) {
  BallController::canNotEnterPortal = false;
}

void EndController::LoadPortalLevel() {
  OnEnterPortal.Raise();
  StartSequence(LoadPortalLevelSequence());
}

engine::Sequence EndController::LoadPortalLevelSequence() {
  co_await engine::WaitSeconds{kReportDelay};
  // Looked up after the wait, so a manager that went away during it leads to the reload below and
  // not to a stale pointer.
  GameManager* gm = GameManager::instance.Get();
  if (!gm) {
    engine().scenes().LoadScene(engine().scenes().activeScene().buildIndex);
    co_return;
  }
  switch (portalType) {
    case PortalType::levelEnd:
      gm->OnEndLevel(uniqueId);
      break;
    case PortalType::levelBegin:
      gm->OnBeginLevel(uniqueId);
      break;
    case PortalType::segment:
      gm->OnEndSegment(uniqueId);
      break;
  }
  // On the game manager, so that the load outlives this portal's scene.
  gm->StartSequence(gm->LoadLevelAfterDelay(sceneToLoadName));
}

void EndController::ParticleEffect() {
  if (engine::GameObject* effect = particleEffect.Get()) effect->SetActive(true);
}

}  // namespace game
