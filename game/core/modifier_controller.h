// A modifier pickup: a trigger area in the level that shows the picture of its modifier
// and, when a ball ("Ball" tag on the entering collider's object) enters it, deactivates
// its own object and appends its modifier to the board's list. A pickup is taken once per
// scene: nothing activates it again, a death included.
//
// The object needs a trigger collider and a ModifierIcon, the picture drawing component
// that `spriteRenderer` refers to. `modifiers` is the picture table indexed by the
// numeric value of ballModifier (16 entries cover every kind); its construction value is
// the game's standard table, so scene files only write it to use other pictures.
//
// Main thread only; the pickup reacts in the physics step's trigger callbacks.
#pragma once

#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "game/core/ball_modifier.h"
#include "game/core/modifier_icon.h"

namespace game {

class ModifierController : public engine::Component {
 public:
  // Authored: modifier, modifiers.
  static void DeclareFields(engine::FieldList<ModifierController>& f);

  // The game's picture for each modifier kind, indexed by its value: the spring for
  // jump, plus and minus for the sizes, arrows for the gravities, a ring for none.
  static std::vector<ModifierPicture> StandardPictures();

  ballModifier modifier = ballModifier::jump;
  std::vector<ModifierPicture> modifiers = StandardPictures();
  // The picture drawing component on the same object, looked up by UpdateImage.
  engine::Ref<ModifierIcon> spriteRenderer;

  // Shows modifiers[value of modifier]; called before the first frame and again by
  // whoever changes `modifier`. A table without an entry there shows no picture.
  void UpdateImage();

 protected:
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
