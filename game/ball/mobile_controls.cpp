/*
 * Switches off each on-screen button whose reference is set, and forwards a click to the current
 * board's RunAction, or drops it when there is no board.
 */
#include "game/ball/mobile_controls.h"

#include "engine/scene/game_object.h"
#include "game/core/board_manager.h"

namespace game {

void MobileControls::DeclareFields(engine::FieldList<MobileControls>& f) {
  f.Field("leftButton", &MobileControls::leftButton).Field("rightButton", &MobileControls::rightButton);
}

void MobileControls::Start() {
  if (leftButton) leftButton->SetActive(false);
  if (rightButton) rightButton->SetActive(false);
}

void MobileControls::Action() {
  if (BoardManager* board = BoardManager::instance.Get()) board->RunAction();
}

}  // namespace game
