#include "game/ball/mobile_controls.h"

#include "engine/scene/game_object.h"

namespace game {

void MobileControls::DeclareFields(engine::FieldList<MobileControls>& f) {
  f.Field("leftButton", &MobileControls::leftButton).Field("rightButton", &MobileControls::rightButton);
}

void MobileControls::Start() {
  if (leftButton) leftButton->SetActive(false);
  if (rightButton) rightButton->SetActive(false);
}

void MobileControls::Action() {
  // The board's action is a no-op; it is reached once the board is in.
}

}  // namespace game
