/*
 * Ties the options screen's widgets to the shared Settings object in both directions. Start copies
 * the stored values into whichever widgets are bound; from then on the Set operations hand each
 * new value to the matching Settings setter. Update works every frame on what is derived or can
 * change elsewhere: the two percentage labels and the fullscreen toggle. Settings is looked up
 * again through its instance on each call, and without one nothing is read or stored. The language
 * has no value widget: NextLanguage steps the stored code and ShowLanguage turns it into the
 * label.
 */
#include "game/ui/options_manager.h"

#include <cmath>
#include <string>
#include "engine/platform/language.h"

#include "game/progress/fullscreen_shortcut.h"
#include "game/progress/settings.h"

namespace game {

// The strings are the names by which scenes reach these members, so changing one can break a scene
// even though the C++ still compiles.
void OptionsManager::DeclareFields(engine::FieldList<OptionsManager>& f) {
  f.Field("musicSlider", &OptionsManager::musicSlider)
      .Field("sfxSlider", &OptionsManager::sfxSlider)
      .Field("fullscreen", &OptionsManager::fullscreen)
      .Field("remoteOrientation", &OptionsManager::remoteOrientation)
      .Field("buttonsIcons", &OptionsManager::buttonsIcons)
      .Field("sensitivity", &OptionsManager::sensitivity)
      .Field("pauseOnFocusLoss", &OptionsManager::pauseOnFocusLoss)
      .Field("gameSpeed", &OptionsManager::gameSpeed)
      .Field("gameSpeedText", &OptionsManager::gameSpeedText)
      .Field("textSize", &OptionsManager::textSize)
      .Field("textSizeText", &OptionsManager::textSizeText)
      .Field("reduceMotion", &OptionsManager::reduceMotion)
      .Field("noFlashing", &OptionsManager::noFlashing)
      .Field("hazardPatterns", &OptionsManager::hazardPatterns)
      .Field("rumble", &OptionsManager::rumble)
      .Operation("SetGameSpeed", &OptionsManager::SetGameSpeed)
      .Operation("SetTextSize", &OptionsManager::SetTextSize)
      .Operation("SetReduceMotion", &OptionsManager::SetReduceMotion)
      .Operation("SetNoFlashing", &OptionsManager::SetNoFlashing)
      .Operation("SetHazardPatterns", &OptionsManager::SetHazardPatterns)
      .Operation("SetRumble", &OptionsManager::SetRumble)
      .Field("raceGhost", &OptionsManager::raceGhost)
      .Field("languageLabel", &OptionsManager::languageLabel)
      .Operation("SetMusicVolume", &OptionsManager::SetMusicVolume)
      .Operation("SetSfxVolume", &OptionsManager::SetSfxVolume)
      .Operation("SetSensitivy", &OptionsManager::SetSensitivy)
      .Operation("SetFullscreen", &OptionsManager::SetFullscreen)
      .Operation("SetHorizontalRemoteOrientation", &OptionsManager::SetHorizontalRemoteOrientation)
      .Operation("SetButtonIcons", &OptionsManager::SetButtonIcons)
      .Operation("SetPauseOnFocusLoss", &OptionsManager::SetPauseOnFocusLoss)
      .Operation("SetRaceGhost", &OptionsManager::SetRaceGhost)
      .Operation("NextLanguage", &OptionsManager::NextLanguage);
}

void OptionsManager::Start() {
  Settings* s = Settings::instance.Get();
  // Without settings the widgets keep the state the scene gave them.
  if (!s) return;
  // Unlike the WithoutNotify forms, SetValue and SetIsOn can run the operation bound to the
  // widget, which then stores the value just read.
  if (musicSlider) musicSlider->SetValue(s->musicVolume());
  if (sfxSlider) sfxSlider->SetValue(s->sfxVolume());
  // The window's true state (--fullscreen, F11), shown without writing it back: the
  // stored setting changes only when the player changes it.
  if (fullscreen) fullscreen->SetIsOnWithoutNotify(FullscreenShortcut::IsFullscreen(engine()));
  if (remoteOrientation) remoteOrientation->SetIsOn(s->horizontalRemoteOrientation());
  if (buttonsIcons) buttonsIcons->SetIsOn(s->buttonIcons());
  if (sensitivity) sensitivity->SetValue(s->sensitivity());
  if (pauseOnFocusLoss) pauseOnFocusLoss->SetIsOn(s->pauseOnFocusLoss());
  if (raceGhost) raceGhost->SetIsOn(s->raceGhost());
  ShowLanguage();
  // Set silently, so filling in these widgets does not call their setters. The texts beside the
  // two sliders are left to Update.
  if (gameSpeed) gameSpeed->SetValueWithoutNotify(s->gameSpeed());
  if (textSize) textSize->SetValueWithoutNotify(s->textSize());
  if (reduceMotion) reduceMotion->SetIsOnWithoutNotify(s->reduceMotion());
  if (noFlashing) noFlashing->SetIsOnWithoutNotify(s->noFlashing());
  if (hazardPatterns) hazardPatterns->SetIsOnWithoutNotify(s->hazardPatterns());
  if (rumble) rumble->SetIsOnWithoutNotify(s->rumble());
}

// Steps through a ring in which the empty code stands for the system's language: with languages a,
// b and c, successive presses give a, b, c, empty, then a again.
void OptionsManager::NextLanguage() {
  Settings* s = Settings::instance.Get();
  if (!s) return;
  const auto& languages = engine::Language::Languages();
  std::string next;  // after the last language: the system's
  // front() requires at least one language in the list.
  if (s->language().empty()) {
    next = languages.front().code;
  } else {
    // Stops one short of the end, so the last language finds no successor and `next` stays empty.
    // A stored code that is not in the list also falls back to the system's.
    for (size_t i = 0; i + 1 < languages.size(); ++i)
      if (s->language() == languages[i].code) next = languages[i + 1].code;
  }
  s->set_language(next);
  ShowLanguage();
}

void OptionsManager::ShowLanguage() {
  engine::Text* label = languageLabel.Get();
  Settings* s = Settings::instance.Get();
  if (!label || !s) return;
  // Stays in place when no code matches, which covers both the empty code and an unknown one.
  label->text = N_("System");
  for (const auto& l : engine::Language::Languages())
    if (s->language() == l.code) label->text = l.name;
}

namespace {
// Rounds to the nearest whole percent where a bare cast would cut off: 0.756 gives "76%", not
// "75%".
std::string Percent(float factor) {
  return std::to_string(static_cast<int>(std::lround(factor * 100))) + "%";
}
}  // namespace

void OptionsManager::Update() {
  // Read from the slider rather than from Settings, so the text follows the slider's own position.
  if (engine::Text* t = gameSpeedText.Get(); t && gameSpeed) t->text = Percent(gameSpeed->value);
  if (engine::Text* t = textSizeText.Get(); t && textSize) t->text = Percent(textSize->value);
  // F11 or Alt+Enter while the screen is open: the toggle follows the window.
  if (engine::Toggle* t = fullscreen.Get()) {
    const bool on = FullscreenShortcut::IsFullscreen(engine());
    if (t->isOn != on) t->SetIsOnWithoutNotify(on);
  }
}

// The value goes on as the slider gives it; like the setters below, this one does no range check
// of its own.
void OptionsManager::SetGameSpeed(float speed) {
  if (Settings* s = Settings::instance.Get()) s->set_gameSpeed(speed);
}

void OptionsManager::SetTextSize(float size) {
  if (Settings* s = Settings::instance.Get()) s->set_textSize(size);
}

void OptionsManager::SetReduceMotion(bool on) {
  if (Settings* s = Settings::instance.Get()) s->set_reduceMotion(on);
}

void OptionsManager::SetNoFlashing(bool on) {
  if (Settings* s = Settings::instance.Get()) s->set_noFlashing(on);
}

void OptionsManager::SetHazardPatterns(bool on) {
  if (Settings* s = Settings::instance.Get()) s->set_hazardPatterns(on);
}

void OptionsManager::SetRumble(bool on) {
  if (Settings* s = Settings::instance.Get()) s->set_rumble(on);
}

void OptionsManager::SetMusicVolume(float volume) {
  if (Settings* s = Settings::instance.Get()) s->set_musicVolume(volume);
}

void OptionsManager::SetSfxVolume(float volume) {
  if (Settings* s = Settings::instance.Get()) s->set_sfxVolume(volume);
}

void OptionsManager::SetSensitivy(float value) {
  if (Settings* s = Settings::instance.Get()) s->set_sensitivity(value);
}

// Only the setting is written here. Update copies the window's real state into the toggle, so the
// toggle flips back if the window has not changed mode by then.
void OptionsManager::SetFullscreen(bool on) {
  if (Settings* s = Settings::instance.Get()) s->set_fullscreen(on);
}

void OptionsManager::SetHorizontalRemoteOrientation(bool rotate) {
  if (Settings* s = Settings::instance.Get()) s->set_horizontalRemoteOrientation(rotate);
}

void OptionsManager::SetButtonIcons(bool icons) {
  if (Settings* s = Settings::instance.Get()) s->set_buttonIcons(icons);
}

// Stores the choice alone; the pause itself belongs to MenuController::PauseOnFocusLoss.
void OptionsManager::SetPauseOnFocusLoss(bool pause) {
  if (Settings* s = Settings::instance.Get()) s->set_pauseOnFocusLoss(pause);
}

void OptionsManager::SetRaceGhost(bool race) {
  if (Settings* s = Settings::instance.Get()) s->set_raceGhost(race);
}

}  // namespace game
