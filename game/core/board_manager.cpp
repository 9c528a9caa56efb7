#include "game/core/board_manager.h"

#include "game/core/ball_modifier_codec.h"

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
  modifierPosition = 0;
  // The HUD's cards are set up from a copy of the list here once the HUD exists.
}

ballModifier BoardManager::GetModifierAtIndex(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= modifierList.size()) return ballModifier::none;
  return modifierList[static_cast<size_t>(index)];
}

void BoardManager::AddModifier(ballModifier modifier) {
  modifierList.push_back(modifier);
  // The HUD gets a card for it here once the HUD exists.
}

void BoardManager::RunAction() {}

}  // namespace game
