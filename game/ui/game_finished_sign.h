// A hub's sign that changes once the game is finished: before its first frame, when the
// save record holds a completion of `level` (a level time), the TextRenderer on the same
// object shows `finishedText` instead of what the scene wrote.
//
// Main thread only.
#pragma once

#include <string>

#include "engine/platform/language.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace game {

class GameFinishedSign : public engine::Component {
 public:
  // Authored: level, finishedText.
  static void DeclareFields(engine::FieldList<GameFinishedSign>& f);

  std::string level;  // the level whose completion finishes the game ("R-4")
  std::string finishedText = N_("The game is finished. Thank you for playing!");  // what the sign says then

 protected:
  void Start() override;
};

}  // namespace game
