/*
 * Any collider that enters, whatever its tag, enables the animator if it still exists.
 */
#include "game/level/platfrom_break.h"

#include "engine/platform/log.h"

namespace game {

void PlatfromBreak::OnTriggerEnter2D(engine::Collider2D&) {
  engine::Log::Info("trigger");
  if (engine::Animator* anim = platformAnimation.Get()) anim->SetEnabled(true);
}

}  // namespace game
