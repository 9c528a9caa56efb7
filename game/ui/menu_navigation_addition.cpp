/*
 * Keeps a widget selected for controller and remote users. Start, OnControllerInput and
 * OnMouseInput set usingController, and Update reads it each frame to decide whether a lost
 * selection is repaired. Repairs go through RestoreFromHistory, which consumes the history that
 * Update writes.
 */
#include "game/ui/menu_navigation_addition.h"

#include "game/progress/android_helper.h"

namespace game {

void MenuNavigationAddition::DeclareFields(engine::FieldList<MenuNavigationAddition>& f) {
  f.Field("startingObject", &MenuNavigationAddition::startingObject)
      .Operation("OnControllerInput", &MenuNavigationAddition::OnControllerInput)
      .Operation("OnMouseInput", &MenuNavigationAddition::OnMouseInput)
      .Operation("ClearLastSelected", &MenuNavigationAddition::ClearLastSelected);
}

void MenuNavigationAddition::Start() {
  eventSystem = GetComponent<engine::EventSystem>();
  lastSelectedObject.clear();
  // A TV box has no pointer: steer with the remote from the start.
  if (AndroidHelper::IsAndroidTv()) {
    usingController = true;
    StartSequence(SetSelected(), "SetSelected");
  }
}

engine::GameObject* MenuNavigationAddition::Selected() const {
  return eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
}

void MenuNavigationAddition::Select(engine::GameObject* object) {
  if (eventSystem) eventSystem->SetSelectedGameObject(object);
}

bool MenuNavigationAddition::RestoreFromHistory() {
  // The index is tested before it is decremented, so three entries are visited as 2, 1, 0 and an
  // empty history skips the loop.
  for (size_t i = lastSelectedObject.size(); i-- > 0;) {
    engine::GameObject* entry = lastSelectedObject[i].Get();
    if (!OnScreen(entry)) continue;
    Select(entry);
    // With A, B, C where C is hidden, B is selected and only A stays; the next append in Update
    // puts B back as the newest entry.
    lastSelectedObject.erase(lastSelectedObject.begin() + static_cast<std::ptrdiff_t>(i),
                             lastSelectedObject.end());
    return true;
  }
  return false;
}

void MenuNavigationAddition::Update() {
  if (!eventSystem) return;
  if (!startingObject) {
    Select(nullptr);
    return;
  }
  if (usingController && !OnScreen(Selected())) {
    RestoreFromHistory();
    // The selection is read again because a failed restore leaves the old off-screen widget
    // selected.
    if (!OnScreen(Selected()) && OnScreen(startingObject.Get())) Select(startingObject.Get());
  }
  engine::GameObject* now = Selected();
  if (now && (lastSelectedObject.empty() || lastSelectedObject.back().Get() != now))
    lastSelectedObject.emplace_back(now);
}

void MenuNavigationAddition::OnControllerInput() {
  usingController = true;
  StartSequence(SetSelected(), "SetSelected");
}

void MenuNavigationAddition::OnMouseInput() {
  usingController = false;
  if (Selected()) Select(nullptr);
}

engine::Sequence MenuNavigationAddition::SetSelected() {
  co_await engine::EndOfFrame{};
  // Any selection ends the sequence here, even one off screen; Update handles that case.
  if (Selected()) co_return;
  RestoreFromHistory();
  if (!Selected() && startingObject && OnScreen(startingObject.Get())) Select(startingObject.Get());
}

}  // namespace game
