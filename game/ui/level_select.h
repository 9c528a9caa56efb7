// The level select ("Levels" in the main menu): every world of the game in a column, each
// level a card with its number and name, the gems found of its total, the best time kept
// by the time trials and its medal. A card that is locked says how many gems open it and
// cannot be chosen: a level is open when its world is open (its gate in the hub before
// meets its requirement, or stays open once unlocked) and its own entrance is open, as
// the hub would show it.
//
// Choosing a card shows the level's panel: its texts, the target times, and "Play",
// "Race ghost" (with a best run that still fits the level) and "Watch best run" (with a
// best run at all that fits). Play and Race ghost start the level as its hub entrance
// would (MenuController::PlayLevel), without and with the ghost of the best run; Watch
// asks the window's frame loop to play the best run (TimeTrials::RequestWatch), after
// which the game comes back here, to that level's panel. Back (the button, Escape or pad
// B) closes the panel, or leaves for the main menu, where the Levels button is selected
// again.
//
// The columns and cards are made from `worldTemplate` and `cardTemplate` each time the
// page is shown, from the content (ReadLevelCatalog, read once a run) and the save's
// progress. A world column's template has a text child "Title"; a card's template is a
// button with text children "Title" and "Info". Main thread only; the operations are
// bound to the page's buttons and back action.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/level/level_catalog.h"
#include "game/ui/menu_navigation_addition.h"

namespace game {

class Stats;
class TimeTrials;

class LevelSelect : public engine::Component {
 public:
  // Authored: every field below. Operations: Play, RaceGhost, WatchBest, EditLevel, Back.
  static void DeclareFields(engine::FieldList<LevelSelect>& f);

  engine::Ref<MenuNavigationAddition> navigation;
  engine::Ref<engine::GameObject> worlds;  // the row the columns are made in
  engine::TemplateRef worldTemplate;
  engine::TemplateRef cardTemplate;
  engine::Ref<engine::GameObject> detail;  // the chosen level's panel
  engine::Ref<engine::Text> detailTitle;
  engine::Ref<engine::Text> detailText;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> raceButton;
  engine::Ref<engine::Button> watchButton;
  // Only desktop builds have the editor: elsewhere the button is folded to nothing and
  // left out of the navigation (it stays active, so that every build's objects are alike).
  engine::Ref<engine::Button> editButton;

  // What a card shows and offers.
  struct Card {
    CatalogLevel level;
    std::string hub;
    bool open = false;
    int needed = 0;           // gems that open it (locked cards)
    int found = 0;            // of level.maxCollectables
    float best = 0;           // the best kept time that fits the level; 0: none
    std::string medal;        // of that run ("Gold"), untranslated; "" for none
    bool canRace = false;     // a best run that fits the level
    bool canWatch = false;    // the same: only a run recorded on this content plays back
    std::string title, info;  // the card's two texts
    engine::Ref<engine::Button> button;
  };
  const std::vector<Card>& cards() const { return cards_; }
  // The card whose panel is shown; -1 while none is.
  int chosen() const { return chosen_; }

  // Makes the columns and cards again from the content and the save.
  void Refresh();
  // Shows the panel of card `index` (an open one).
  void Choose(int index);
  void Play();
  void RaceGhost();
  void WatchBest();
  // Asks for the chosen level's first scene in the level editor (MenuController::
  // editorRequest); the desktop build's window loop opens it.
  void EditLevel();
  void Back();

 protected:
  void OnEnable() override;

 private:
  void StartLevel(bool ghost);
  void ShowDetail(bool shown);
  // Narrows the columns and their cards so that every world fits the row.
  void FitColumns();
  void ClearSelection();
  void Select(engine::GameObject* object);

  bool catalogRead_ = false;
  std::vector<CatalogWorld> catalog_;
  std::vector<Card> cards_;
  std::vector<engine::Ref<engine::GameObject>> made_;  // the columns made by Refresh
  int chosen_ = -1;
  int lastChosen_ = -1;
  bool reopenAfterWatch_ = false;
  std::vector<engine::Ref<engine::GameObject>> menuHistory_;
};

}  // namespace game
