/*
 * Holds the level's modifier list and mirrors changes to the HUD when one exists. Awake publishes
 * the board, then resets it.
 */
#include "game/core/board_manager.h"

#include "game/core/ball_modifier_codec.h"
#include "game/ui/gui_controller.h"

namespace game {

engine::Singleton<BoardManager> BoardManager::instance;

void BoardManager::DeclareFields(engine::FieldList<BoardManager>& f) {
  f.Field("startingModifier", &BoardManager::startingModifier)
      .Field("modifierList", &BoardManager::modifierList);
}

void BoardManager::Awake() {
  instance.TakeNewest(this);
  ResetBoard();
}

void BoardManager::ResetBoard() {
  // The list itself is left alone, so modifiers appended by pickups survive a reset and get cards
  // again.
  modifierPosition = 0;
  if (GUIController* hud = GUIController::instance.Get()) hud->SetupIcons(modifierList);
}

ballModifier BoardManager::GetModifierAtIndex(int index) const {
  // Negatives are rejected before the cast, which would turn them into huge sizes.
  if (index < 0 || static_cast<size_t>(index) >= modifierList.size()) return ballModifier::none;
  return modifierList[static_cast<size_t>(index)];
}

void BoardManager::AddModifier(ballModifier modifier) {
  modifierList.push_back(modifier);
  if (GUIController* hud = GUIController::instance.Get()) hud->AddIcon(modifier);
}

void BoardManager::RunAction() {}

}  // namespace game
