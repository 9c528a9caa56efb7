// The modifier board of a level scene: the level's starting modifier and its ordered list
// of one-shot modifiers, spent one by one by the balls' input readers and extended at the
// end by pickups.
//
// The board created last is `instance`; there is no check for an older one, and nothing
// clears `instance` when the scene ends (the next scene's board replaces it). Every scene
// in which a ball is reset needs a board, also one with an empty list.
//
// Main thread only; the operations are synchronous and may be called from any callback.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/singleton.h"
#include "game/core/ball_modifier.h"

namespace game {

class BoardManager : public engine::Component {
 public:
  // Authored: startingModifier, modifierList.
  static void DeclareFields(engine::FieldList<BoardManager>& f);

  // Run by every ball, without sound, at each reset.
  ballModifier startingModifier = ballModifier::gravitySouth;
  // The level's modifiers in spending order; grows at the end during play, never shrinks.
  std::vector<ballModifier> modifierList;
  // Index of the next modifier as the HUD shows it (the input reader keeps its own).
  int modifierPosition = 0;

  static engine::Singleton<BoardManager> instance;

  // modifierPosition = 0; the HUD's cards are rebuilt from the list.
  void ResetBoard();
  // modifierList[index]; callers keep index in [0, modifierList.size()). An index
  // outside the list gives `none`.
  ballModifier GetModifierAtIndex(int index) const;
  // Appends `modifier` to the list (and a card to the HUD).
  void AddModifier(ballModifier modifier);
  // Bound to the on-screen action button; does nothing.
  void RunAction();

 protected:
  void Awake() override;
};

}  // namespace game
