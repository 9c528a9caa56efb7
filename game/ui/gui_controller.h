// The heads-up display of a level, on a UI canvas: the level's modifiers as a strip of
// cards (spent ones dimmed, a pointer on the next one), the level's name as world and
// level number, and the texts in which the level statistics (Stats) show the level time
// and the collectables or the global score.
//
// The first HUD created becomes `instance`; a later one destroys its whole object at
// creation. The HUD subscribes to the scene loader: after every scene load it sends the
// analytics event "levelLoaded" with "name" set to the scene's name and sets the level
// text (convertLevelText). A HUD created inside a scene that has already loaded (the one
// a level opened on its own makes) sets the level text and the cards from that scene at
// once, without the event.
//
// Cards. `modifierTemplateList` is indexed by the numeric value of ballModifier: jump 0,
// sizeUp 1, sizeDown 2, gravityWest 11 to gravitySouth 14, none 15 (3 to 10 unused, may
// be null). A scene file that gives the list must give a template at each of those eight
// values; one without a template there is refused at load, naming the field. Cards are
// copies of those templates made children of `infoPanel`, whose layout group places them
// one after another. Spent cards have every UI image and vector picture in them set to
// (0.5, 0.5, 0.5, 0.5); the others to white. The pointer is moved onto the card at the
// board's modifierPosition (and keeps to it should the layout move the card); it is
// hidden when every card is spent.
//
// Called by: the board (SetupIcons when its list is set up, AddIcon when a pickup adds a
// modifier), the ball's input (SetModifierPosition after a modifier is spent), the start
// point (SetModifierPosition(0) at each spawn). Stats writes the two texts.
//
// Main thread only. The operations may be called from any callback except a Draw.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/singleton.h"
#include "engine/scene/template.h"
#include "engine/time/sequence.h"
#include "engine/ui/text.h"
#include "game/core/ball_modifier.h"

namespace game {

// The card template of each modifier kind, indexed by its numeric value.
struct ModifierCardTemplates {
  std::vector<engine::TemplateRef> templates;
};

class GUIController : public engine::Component {
 public:
  // Authored: modifierTemplateList, pointer, collectablesText, timeText, levelText,
  // infoPanel.
  static void DeclareFields(engine::FieldList<GUIController>& f);

  // The HUD; empty when there is none.
  static engine::Singleton<GUIController> instance;

  ModifierCardTemplates modifierTemplateList;
  // The marker placed on the next card: a UI object outside the infoPanel.
  engine::Ref<engine::GameObject> pointer;
  // Collectables count ("3/13") in a level, the global score in a hub.
  engine::Ref<engine::Text> collectablesText;
  // The level time ("01:23:40"); its object is hidden in a hub.
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> levelText;
  // The parent of the cards; its layout group places them.
  engine::Ref<engine::GameObject> infoPanel;
  // The cards, in the order of the modifier list.
  std::vector<engine::Ref<engine::GameObject>> mods;

  // Destroys the cards and makes one per modifier, in order; the pointer is placed at
  // the end of the frame, once the layout has placed the new cards.
  void SetupIcons(const std::vector<ballModifier>& modifierList);
  // Appends one card and puts the pointer back on the first ball's next modifier.
  void AddIcon(ballModifier modifier);
  // Stores `position` on the board, dims the cards before it and puts the pointer on it.
  void SetModifierPosition(int position);
  // The sequence that waits for the end of the frame, then SetModifierPosition(position).
  engine::Sequence SetModiierPositionSequence(int position);
  // The card template of `ballMod`; empty when the list has none there.
  engine::TemplateRef GetModifierCard(ballModifier ballMod) const;

  // The level text of a scene: "OverWorld", "World 1" to "World 5" for the hubs; for a
  // level id (IsLevelId) its world letter G, B, P, W or R turned into 1 to 5 ("G-1" shows
  // as "1-1"); any other name as it is ("Practice Platforms").
  static std::string convertLevelText(const std::string& text);
  // A world letter (G, B, P, W, R) and one or more dash-and-digits groups: "P-2-1".
  static bool IsLevelId(std::string_view name);

  // The colours of a spent card's pictures and of the others.
  static constexpr engine::Color kSpent{0.5f, 0.5f, 0.5f, 0.5f};
  static constexpr engine::Color kUnspent{1, 1, 1, 1};

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnSceneLoaded(const engine::SceneInfo& scene);
  void PlacePointerOn(const engine::GameObject& card);
  int position_ = 0;  // the position last shown
};

}  // namespace game

namespace engine {
// A list of templates with one at each ballModifier value.
template <>
const FieldCodec& CodecFor<game::ModifierCardTemplates>();
}  // namespace engine
