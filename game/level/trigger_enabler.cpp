/*
 * Start and both trigger callbacks go through Show, which does nothing once the object is gone. No
 * balls are counted, so the latest event decides.
 */
#include "game/level/trigger_enabler.h"

#include "engine/physics/collider_2d.h"

namespace game {

void TriggerEnabler::Show(bool shown) {
  if (engine::GameObject* o = objectToEnable.Get()) o->SetActive(shown);
}

void TriggerEnabler::Start() {
  Show(false);
}

void TriggerEnabler::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().CompareTag("Ball")) Show(true);
}

void TriggerEnabler::OnTriggerExit2D(engine::Collider2D& other) {
  if (other.gameObject().CompareTag("Ball")) Show(false);
}

}  // namespace game
