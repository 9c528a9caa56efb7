/*
 * Switches the active icon by comparing the board's next modifier with prevModifier every frame,
 * and does nothing while there is no board.
 */
#include "game/ui/modifier_button_manager.h"

#include "engine/scene/game_object.h"
#include "game/core/board_manager.h"

namespace game {

void ModifierButtonManager::DeclareFields(engine::FieldList<ModifierButtonManager>& f) {
  f.Field("modifierButtonIcons", &ModifierButtonManager::modifierButtonIcons);
}

void ModifierButtonManager::HideAll() {
  for (const auto& icon : modifierButtonIcons)
    if (engine::GameObject* o = icon.Get()) o->SetActive(false);
}

void ModifierButtonManager::Update() {
  const BoardManager* board = BoardManager::instance.Get();
  if (!board) return;
  const int position = board->modifierPosition;
  if (position >= 0 && static_cast<size_t>(position) < board->modifierList.size()) {
    const ballModifier m = board->GetModifierAtIndex(position);
    if (m == prevModifier) return;
    prevModifier = m;
    HideAll();
    const auto i = static_cast<size_t>(m);
    if (i < modifierButtonIcons.size())
      if (engine::GameObject* o = modifierButtonIcons[i].Get()) o->SetActive(true);
  } else {
    HideAll();
    // Resetting to none lets the same kind show again: after a spent jump, a new jump differs from
    // none, so its icon is switched back on.
    prevModifier = ballModifier::none;
  }
}

}  // namespace game
