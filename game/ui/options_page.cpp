/*
 * Opens and closes a sub-page by swapping the menu navigation's history and starting widget for
 * the page's own, then swapping them back. The page object's active flag is the only record of
 * being open, and it guards both swaps.
 */
#include "game/ui/options_page.h"

#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"

namespace game {

void OptionsPage::DeclareFields(engine::FieldList<OptionsPage>& f) {
  f.Field("navigation", &OptionsPage::navigation)
      .Field("page", &OptionsPage::page)
      .Required()
      .Field("firstButton", &OptionsPage::firstButton)
      .Operation("Open", &OptionsPage::Open)
      .Operation("Close", &OptionsPage::Close);
}

void OptionsPage::OnEnable() {
  if (page) page->SetActive(false);
}

bool OptionsPage::IsOpen() const {
  return page && page->activeSelf();
}

void OptionsPage::ClearSelection() {
  if (navigation && navigation->eventSystem) navigation->eventSystem->SetSelectedGameObject(nullptr);
}

// A second Open while the page shows must do nothing: it would overwrite the saved history with
// the page's own, and Close could not restore the menu's.
void OptionsPage::Open() {
  if (IsOpen()) return;
  if (navigation) {
    prevMenuOptions = navigation->lastSelectedObject;
    prevStartingObject = navigation->startingObject;
    navigation->lastSelectedObject.clear();
    navigation->startingObject = firstButton;
  }
  ClearSelection();
  if (page) page->SetActive(true);
}

void OptionsPage::Close() {
  if (!IsOpen()) return;
  if (navigation) {
    navigation->lastSelectedObject = prevMenuOptions;
    navigation->startingObject = prevStartingObject;
  }
  ClearSelection();
  if (page) page->SetActive(false);
}

}  // namespace game
