/*
 * Builds the level select page from the level catalog and the save, and turns a chosen card into a
 * started, watched or edited level. OnEnable closes the panel and calls Refresh, which works out
 * one Card per catalog level, then makes the columns and buttons; each button calls Choose with
 * its index into cards_. Choose sets chosen_, which Play, RaceGhost, WatchBest and EditLevel read,
 * so they do nothing while it is -1. Both chosen_ and lastChosen_ stay meaningful across a Refresh
 * only because the catalog is read once and walked in the same order.
 */
#include "game/ui/level_select.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/platform/language.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_manager.h"
#include "game/level/level_settings.h"
#include "game/progress/android_helper.h"
#include "game/progress/game_save.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/stats.h"
#include "game/progress/time_text.h"
#include "game/progress/time_trials.h"
#include "game/ui/menu_controller.h"

namespace game {

namespace {

// The worlds' title colours, by hub, in the hubs' own themes.
engine::Color WorldColour(const std::string& hub) {
  struct Theme {
    const char* prefix;
    engine::Color colour;
  };
  static const Theme kThemes[] = {{"Green", {0.55f, 0.86f, 0.58f, 1}},  {"Blue", {0.49f, 0.72f, 1.00f, 1}},
                                  {"Purple", {0.78f, 0.64f, 1.00f, 1}}, {"White", {0.92f, 0.94f, 0.98f, 1}},
                                  {"Red", {1.00f, 0.52f, 0.50f, 1}},    {"Star", {1.00f, 0.84f, 0.37f, 1}}};
  // rfind with position 0 can only match at the start, so this is a prefix test: a hub called
  // "GreenHub" would take the "Green" colour. A hub that matches no prefix gets plain white.
  for (const Theme& t : kThemes)
    if (hub.rfind(t.prefix, 0) == 0) return t.colour;
  return {1, 1, 1, 1};
}

// Null when the object, the child or its Text is absent, so a template without one of the texts is
// simply left unfilled.
engine::Text* TextOf(engine::GameObject* object, const char* child) {
  engine::Transform* t = object ? object->transform().Find(child) : nullptr;
  return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

// The save keeps ownership of the record, so the pointer is for immediate use. Null means no
// manager, no save or no record under this id; Refresh treats all three as a level with nothing
// found and not unlocked.
const LevelStats* SavedRecord(const std::string& id) {
  GameManager* gm = GameManager::instance.Get();
  const GameSaveManager* saves = gm ? gm->gameSaveManager.Get() : nullptr;
  const GameSave* save = saves ? saves->gameSave.get() : nullptr;
  if (!save) return nullptr;
  const std::shared_ptr<LevelStats>* found = save->levelStats.Find(id);
  return found ? found->get() : nullptr;
}

int GlobalCount() {
  GameManager* gm = GameManager::instance.Get();
  Stats* stats = gm ? gm->stats.Get() : nullptr;
  return stats ? stats->globalCollectablesCount() : 0;
}

// Position and scale are set after SetParent, so they are relative to the new parent and replace
// whatever the template carried.
void Place(engine::GameObject& copy, engine::Transform& parent) {
  copy.transform().SetParent(&parent, false);
  copy.transform().SetLocalPosition(engine::Vec3{0, 0, 0});
  copy.transform().SetLocalScale(engine::Vec3{1, 1, 1});
}

}  // namespace

void LevelSelect::DeclareFields(engine::FieldList<LevelSelect>& f) {
  f.Field("navigation", &LevelSelect::navigation)
      .Field("worlds", &LevelSelect::worlds)
      .Required()
      .Field("worldTemplate", &LevelSelect::worldTemplate)
      .Field("cardTemplate", &LevelSelect::cardTemplate)
      .Field("detail", &LevelSelect::detail)
      .Required()
      .Field("detailTitle", &LevelSelect::detailTitle)
      .Field("detailText", &LevelSelect::detailText)
      .Field("playButton", &LevelSelect::playButton)
      .Field("raceButton", &LevelSelect::raceButton)
      .Field("watchButton", &LevelSelect::watchButton)
      .Field("editButton", &LevelSelect::editButton)
      .Operation("Play", &LevelSelect::Play)
      .Operation("RaceGhost", &LevelSelect::RaceGhost)
      .Operation("WatchBest", &LevelSelect::WatchBest)
      .Operation("EditLevel", &LevelSelect::EditLevel)
      .Operation("Back", &LevelSelect::Back);
}

void LevelSelect::OnEnable() {
  // The main menu's selection history, given back on the way out, so that its Levels
  // button is selected again.
  if (MenuNavigationAddition* nav = navigation.Get()) menuHistory_ = nav->lastSelectedObject;
  // Must come before Refresh, which moves the selection to a card only while chosen_ is negative.
  chosen_ = -1;
  ShowDetail(false);
  // Refresh has to fill cards_ before Choose can index it. The reopen flag is cleared as it is
  // read, so a watched run brings its panel back once.
  Refresh();
  // Back from watching a level's best run: that level's panel again.
  if (std::exchange(reopenAfterWatch_, false) && lastChosen_ >= 0) Choose(lastChosen_);
}

void LevelSelect::ClearSelection() {
  if (MenuNavigationAddition* nav = navigation.Get(); nav && nav->eventSystem)
    nav->eventSystem->SetSelectedGameObject(nullptr);
}

// Does not select the object itself: it hands it to the navigation as the starting object, with
// the history cleared, and drops the event system's current selection. Null is accepted, as when
// no level is open.
void LevelSelect::Select(engine::GameObject* object) {
  if (MenuNavigationAddition* nav = navigation.Get()) {
    nav->ClearLastSelected();
    nav->startingObject = engine::Ref<engine::GameObject>(object);
  }
  ClearSelection();
}

// Works in two passes over catalog_: the first fills cards_ from the data, the second makes the
// objects. Both use the same order, which is what lets a single running index pair each button
// with its card.
void LevelSelect::Refresh() {
  // Only the columns are listed in made_; the cards are their children.
  for (auto& made : made_)
    if (engine::GameObject* o = made.Get()) {
      o->SetActive(false);  // out of the layout now; freed at the end of the frame
      engine().Destroy(o);
    }
  made_.clear();
  cards_.clear();
  if (!catalogRead_) {
    if (engine::SceneFiles* files = engine::SceneFilesOf(engine())) catalog_ = ReadLevelCatalog(*files);
    // Set whether or not scene files were found, so the catalog is not looked for again by this
    // component.
    catalogRead_ = true;
  }
  const int count = GlobalCount();
  const TimeTrials* trials = TimeTrials::instance.Get();
  // Both values carry over from world to world: one closed gate closes every world after it, and a
  // world without a gate keeps the state of the one before.
  bool worldOpen = true;
  int worldNeeds = 0;
  for (size_t w = 0; w < catalog_.size(); ++w) {
    const CatalogWorld& world = catalog_[w];
    if (!world.gateId.empty()) {
      const LevelStats* gate = SavedRecord(world.gateId);
      worldOpen = worldOpen &&
                  EntranceOpen(count, world.gateRequirement, world.gateKeepsOpen, gate && gate->isUnlocked);
      worldNeeds = std::max(worldNeeds, world.gateRequirement);
    }
    for (const CatalogLevel& level : world.levels) {
      Card card;
      card.level = level;
      card.hub = world.hub;
      const LevelStats* record = SavedRecord(level.id);
      card.open = worldOpen && EntranceOpen(count, level.requirement, level.keepsOpenOnceUnlocked,
                                            record && record->isUnlocked);
      // The higher of the two barriers is shown. With gates of 10 and 30 passed on the way and a
      // level requirement of 12, worldNeeds is 30 and the card asks for 30.
      card.needed = std::max(worldNeeds, level.requirement);
      card.found = record ? static_cast<int>(record->levelCollectables.Count()) : 0;
      if (record) card.best = record->bestTime;
      // A time trial run that is not stale replaces the save's best time and brings the medal.
      // With a stale run or none, the save's time stays, without a medal, and racing and watching
      // remain off.
      if (trials)
        if (std::optional<BestRun> run = trials->Best(level.id); run && !run->stale) {
          card.best = run->record.time;
          card.medal = run->record.medal;
          card.canRace = card.canWatch = true;
        }
      card.title = level.id + "  " + engine::Tr(level.name.c_str());
      // Before translation, a locked card needing 30 reads "Locked · 30 gems", and an open one
      // with 3 of 5 found and no time reads "3/5 gems".
      if (!card.open) {
        card.info = std::string(engine::Tr("Locked")) + " \u00b7 " + std::to_string(card.needed) + " " +
                    engine::Tr("gems");
      } else {
        card.info = std::to_string(card.found) + "/" + std::to_string(level.maxCollectables) + " " +
                    engine::Tr("gems");
        if (card.best > 0) card.info += " \u00b7 " + TimeText(card.best);
        if (!card.medal.empty()) card.info += " " + std::string(engine::Tr(card.medal.c_str()));
      }
      cards_.push_back(std::move(card));
    }
  }

  // The columns and their cards.
  engine::GameObject* row = worlds.Get();
  engine::GameObject* firstOpen = nullptr;
  size_t index = 0;
  for (size_t w = 0; row && worldTemplate && cardTemplate && w < catalog_.size(); ++w) {
    engine::GameObject* column = engine::Instantiate(engine(), worldTemplate, {}, 0, &row->transform());
    // Stops altogether instead of skipping the world: index advances only in the inner loop, so
    // going on would pair later worlds with the wrong cards.
    if (!column) break;
    Place(*column, row->transform());
    made_.emplace_back(column);
    if (engine::Text* title = TextOf(column, "Title")) {
      title->text = std::string(engine::Tr("World")) + " " + std::to_string(w + 1);
      title->color = WorldColour(catalog_[w].hub);
    }
    for (size_t l = 0; l < catalog_[w].levels.size(); ++l, ++index) {
      Card& card = cards_[index];
      engine::GameObject* made = engine::Instantiate(engine(), cardTemplate, {}, 0, &column->transform());
      // The loop header still advances index, so the next level keeps its own card.
      if (!made) continue;
      Place(*made, column->transform());
      if (engine::Text* t = TextOf(made, "Title")) t->text = card.title;
      if (engine::Text* t = TextOf(made, "Info")) t->text = card.info;
      if (engine::Button* button = made->GetComponent<engine::Button>()) {
        button->interactable = card.open;
        const int i = static_cast<int>(index);
        // Captures the index by value, since card refers into cards_, which each Refresh empties
        // and refills.
        button->onClick.AddListener([this, i] { Choose(i); });
        card.button = engine::Ref<engine::Button>(button);
      }
      // Takes the first open card, then lets the last chosen one replace it. With cards 0, 1 and 2
      // open and lastChosen_ at 1, card 0 is taken, card 1 replaces it and card 2 does not.
      if (card.open && (!firstOpen || static_cast<int>(index) == lastChosen_)) firstOpen = made;
    }
  }
  // Widths are settled before the canvases are updated, so that the forced update works with the
  // final sizes.
  FitColumns();
  engine::Canvas::ForceUpdateCanvases(engine());
  if (chosen_ < 0) Select(firstOpen);
}

void LevelSelect::FitColumns() {
  engine::GameObject* row = worlds.Get();
  const engine::RectTransform* rowRect = row ? row->GetComponent<engine::RectTransform>() : nullptr;
  // The empty test also keeps n, the divisor below, from being zero.
  if (!rowRect || made_.empty()) return;
  const engine::HorizontalLayoutGroup* layout = row->GetComponent<engine::HorizontalLayoutGroup>();
  const float spacing = layout ? layout->spacing : 0;
  const float n = static_cast<float>(made_.size());
  // As authored while the worlds fit the row; narrower, all alike, when there are more.
  for (auto& made : made_) {
    engine::GameObject* column = made.Get();
    engine::RectTransform* rect = column ? column->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) continue;
    // The row less its gaps, shared equally, caps the width. In a row of 1200 with spacing 24, six
    // columns get (1200 - 120) / 6 = 180, so a template of 220 shrinks; four would get 282 and it
    // stays 220.
    const float width = std::min(rect->sizeDelta.x, (rowRect->sizeDelta.x - spacing * (n - 1)) / n);
    rect->sizeDelta.x = width;
    for (engine::Transform* child : column->transform().children())
      if (auto* r = child->gameObject().GetComponent<engine::RectTransform>()) r->sizeDelta.x = width;
  }
}

// The panel and the row of worlds take turns: one is shown exactly when the other is hidden.
// SetActive is called only on a real change.
void LevelSelect::ShowDetail(bool shown) {
  if (engine::GameObject* d = detail.Get(); d && d->activeSelf() != shown) d->SetActive(shown);
  if (engine::GameObject* w = worlds.Get(); w && w->activeSelf() == shown) w->SetActive(!shown);
}

void LevelSelect::Choose(int index) {
  // The open test matters for calls that do not come from a button, such as OnEnable reopening
  // lastChosen_ after the cards were worked out anew.
  if (index < 0 || static_cast<size_t>(index) >= cards_.size() || !cards_[index].open) return;
  chosen_ = lastChosen_ = index;
  const Card& card = cards_[index];
  if (engine::Text* t = detailTitle.Get()) t->text = card.title;
  if (engine::Text* t = detailText.Get()) {
    std::string text = std::string(engine::Tr("Gems found")) + ": " + std::to_string(card.found) + " / " +
                       std::to_string(card.level.maxCollectables) + "\n" + engine::Tr("Best time") + ": ";
    if (card.best > 0)
      text += TimeText(card.best) +
              (card.medal.empty() ? "" : "  " + std::string(engine::Tr(card.medal.c_str())));
    else
      text += engine::Tr("none yet");
    const float* targets = card.level.targets;
    // The line appears only when all three targets are positive; one unset target hides the lot.
    if (targets[0] > 0 && targets[1] > 0 && targets[2] > 0)
      text += "\n" + std::string(engine::Tr("Targets")) + ": " + engine::Tr("Gold") + " " +
              TimeText(targets[0]) + "  \u00b7  " + engine::Tr("Silver") + " " + TimeText(targets[1]) +
              "  \u00b7  " + engine::Tr("Bronze") + " " + TimeText(targets[2]);
    if (!card.canRace) text += "\n" + std::string(engine::Tr("Finish the level to race your best run"));
    t->text = text;
  }
  if (engine::Button* b = raceButton.Get()) b->interactable = card.canRace;
  if (engine::Button* b = watchButton.Get()) b->interactable = card.canWatch;
  if (engine::Button* b = editButton.Get()) {
    const bool editor = RunningDevice().target() == BuildTarget::StandAlone;
    b->interactable = editor;
    b->navigation = editor ? engine::SelectableNavigation::Automatic : engine::SelectableNavigation::None;
    if (!editor)
      if (auto* rect = b->gameObject().GetComponent<engine::RectTransform>()) rect->sizeDelta = {0, 0};
  }
  ShowDetail(true);
  Select(playButton ? &playButton->gameObject() : nullptr);
}

void LevelSelect::StartLevel(bool ghost) {
  if (chosen_ < 0) return;
  const Card& card = cards_[chosen_];
  GameManager* gm = GameManager::instance.Get();
  MenuController* menus = gm ? gm->menuController.Get() : nullptr;
  if (!menus) return;
  // Written for both values, so Play also cancels a ghost asked for earlier, and before PlayLevel
  // so that it is in place when the run starts.
  if (TimeTrials* trials = TimeTrials::instance.Get()) trials->ghostForNextRun = ghost;
  // The values are matched to LevelStart by position, so their order must follow its declaration.
  menus->PlayLevel({card.level.id, card.hub, card.level.firstScene, card.level.entrancePortal,
                    card.level.maxCollectables});
}

void LevelSelect::Play() {
  StartLevel(false);
}

void LevelSelect::RaceGhost() {
  if (chosen_ >= 0 && cards_[chosen_].canRace) StartLevel(true);
}

void LevelSelect::WatchBest() {
  if (chosen_ < 0 || !cards_[chosen_].canWatch) return;
  TimeTrials* trials = TimeTrials::instance.Get();
  // Looked up afresh because canWatch dates from the last Refresh and the stored run may have
  // changed since. A run can only be present if trials is not null, which the call below relies
  // on.
  std::optional<BestRun> run = trials ? trials->Best(cards_[chosen_].level.id) : std::nullopt;
  if (!run || run->stale) return;
  // Set only once there is a run to request; otherwise the next OnEnable would open a panel nobody
  // asked for.
  reopenAfterWatch_ = true;
  trials->RequestWatch(std::move(run->record));
}

void LevelSelect::EditLevel() {
  // The build target is tested here as well as on the button, so the request is refused however
  // the operation is called.
  if (chosen_ < 0 || RunningDevice().target() != BuildTarget::StandAlone) return;
  GameManager* gm = GameManager::instance.Get();
  if (MenuController* menus = gm ? gm->menuController.Get() : nullptr)
    menus->editorRequest = cards_[chosen_].level.firstScene;
}

void LevelSelect::Back() {
  // With a panel open, Back only closes it and returns the selection to that level's card; the
  // page is left by a call made with no panel open.
  if (chosen_ >= 0) {
    const int was = chosen_;
    chosen_ = -1;
    ShowDetail(false);
    Select(cards_[was].button ? &cards_[was].button->gameObject() : nullptr);
    return;
  }
  // The history goes back before the selection is cleared, undoing the ClearLastSelected calls
  // that Select made on the same navigation.
  if (MenuNavigationAddition* nav = navigation.Get()) nav->lastSelectedObject = menuHistory_;
  ClearSelection();
  GameManager* gm = GameManager::instance.Get();
  MenuController* menus = gm ? gm->menuController.Get() : nullptr;
  if (engine::Animator* a = menus ? menus->_animator.Get() : nullptr) a->SetTrigger("Back");
}

}  // namespace game
