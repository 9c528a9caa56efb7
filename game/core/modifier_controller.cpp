/*
 * Turns a modifier value into a picture and a ball's contact into a board entry. Start draws
 * through UpdateImage, which indexes `modifiers` by the numeric value of `modifier`; the trigger
 * callback hands the same `modifier` to the board, so picture and effect agree as long as
 * UpdateImage follows a change.
 */
#include "game/core/modifier_controller.h"

#include "engine/scene/game_object.h"
#include "game/core/ball_modifier_codec.h"
#include "game/core/board_manager.h"
#include "game/core/pickup_listener.h"

namespace game {

void ModifierController::DeclareFields(engine::FieldList<ModifierController>& f) {
  f.Field("modifier", &ModifierController::modifier).Field("modifiers", &ModifierController::modifiers);
}

std::vector<ModifierPicture> ModifierController::StandardPictures() {
  // Slots not filled below stay `empty`. A new kind valued 16 or above needs a larger table, since
  // operator[] does not check.
  std::vector<ModifierPicture> table(16, ModifierPicture::empty);
  table[static_cast<int>(ballModifier::jump)] = ModifierPicture::spring;
  table[static_cast<int>(ballModifier::sizeUp)] = ModifierPicture::plus;
  table[static_cast<int>(ballModifier::sizeDown)] = ModifierPicture::minus;
  table[static_cast<int>(ballModifier::gravityWest)] = ModifierPicture::arrowWest;
  table[static_cast<int>(ballModifier::gravityNorth)] = ModifierPicture::arrowNorth;
  table[static_cast<int>(ballModifier::gravityEast)] = ModifierPicture::arrowEast;
  table[static_cast<int>(ballModifier::gravitySouth)] = ModifierPicture::arrowSouth;
  table[static_cast<int>(ballModifier::none)] = ModifierPicture::ring;
  return table;
}

void ModifierController::Start() {
  UpdateImage();
}

void ModifierController::UpdateImage() {
  spriteRenderer = engine::Ref<ModifierIcon>(GetComponent<ModifierIcon>());
  ModifierIcon* icon = spriteRenderer.Get();
  if (!icon) return;
  int value = static_cast<int>(modifier);
  // With an authored table of 5 entries, a modifier of value 7 gives `empty` instead of a read
  // past the end.
  bool covered = value >= 0 && static_cast<size_t>(value) < modifiers.size();
  icon->SetPicture(covered ? modifiers[static_cast<size_t>(value)] : ModifierPicture::empty);
}

void ModifierController::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag("Ball")) return;
  gameObject().SetActive(false);
  // Without a board the pickup is still used up and the listener still told.
  if (BoardManager* board = BoardManager::instance.Get()) board->AddModifier(modifier);
  if (PickupListener* listener = other.gameObject().GetComponent<PickupListener>()) listener->OnPickup();
}

}  // namespace game
