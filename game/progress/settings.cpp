/*
 * Holds the player's settings in memory and keeps each one in the save store under its own key.
 * Awake sets defaults and Load then replaces those that have a readable stored value. A setter
 * changes the field, applies it to the engine where that is needed, and stores it; a failed store
 * does not undo the change. The static Current functions read the shared instance and fall back to
 * a default when there is none.
 */
#include "game/progress/settings.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/platform/language.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "game/progress/save_problem.h"
#include "game/progress/save_store.h"

namespace game {

// Can be unset, so the Current functions test it before use.
engine::Singleton<Settings> Settings::instance;

namespace {
// These keys name the stored values. Renaming one makes the value already stored under the old
// name invisible, and the default returns.
constexpr const char* kMusicVolume = "musicVolume";
constexpr const char* kSfxVolume = "sfxVolume";
constexpr const char* kSensitivity = "sensitivity";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kHorizontalRemote = "horizontalRemoteOrientation";
constexpr const char* kButtonIcons = "buttonIcons";
constexpr const char* kPauseOnFocusLoss = "pauseOnFocusLoss";
constexpr const char* kGameSpeed = "gameSpeed";
constexpr const char* kReduceMotion = "reduceMotion";
constexpr const char* kNoFlashing = "noFlashing";
constexpr const char* kHazardPatterns = "hazardPatterns";
constexpr const char* kTextSize = "textSize";
constexpr const char* kRumble = "rumble";
constexpr const char* kRaceGhost = "raceGhost";
constexpr const char* kLanguage = "language";
}  // namespace

void Settings::Awake() {
  instance.TakeNewest(this);
  // The defaults must be set before Load, because the load helpers leave a field alone when its
  // key is missing or unreadable.
  _musicVolume = kDefaultMusicVolume;
  _sfxVolume = kDefaultSfxVolume;
  _sensitivity = kDefaultSensitivity;
  _fullscreen = false;
  _horizontalRemoteOrientation = false;
  _buttonIcons = true;
  _pauseOnFocusLoss = true;
  _raceGhost = true;
  _language.clear();
  _gameSpeed = 1.0f;
  _reduceMotion = false;
  _noFlashing = false;
  _hazardPatterns = false;
  _textSize = 1.0f;
  _rumble = true;
  Load();
}

float Settings::Sanitize(float v, float lo, float hi, float fallback) {
  // NaN needs its own test: fmax ignores a NaN argument, so the clamp would quietly turn it into
  // lo. With a range of 0 to 1, 1.7 becomes 1, -0.2 becomes 0, and NaN becomes the fallback.
  if (std::isnan(v)) return fallback;
  return std::fmin(std::fmax(v, lo), hi);
}

void Settings::LoadFloat(std::string_view key, float& field, float lo, float hi, float fallback) {
  SaveStore& store = SaveStore::Default();
  // A missing key is the normal case for a setting never changed, so it returns without a log
  // line.
  if (!store.Exists(key)) return;
  LoadResult<float> r = store.Load<float>(key);
  if (!r) {
    engine::Log::Info("Settings: \"" + std::string(key) + "\" cannot be read as a number (" + r.error +
                      "); the default stays");
    return;
  }
  field = Sanitize(*r, lo, hi, fallback);
  // NaN equals nothing, so a stored NaN is logged too. The corrected value is not written back, so
  // the line returns at each load until the setting is stored again.
  if (!(field == *r))
    engine::Log::Info("Settings: stored \"" + std::string(key) + "\" of " + std::to_string(*r) +
                      " is out of range; using " + std::to_string(field));
}

void Settings::LoadBool(std::string_view key, bool& field) {
  SaveStore& store = SaveStore::Default();
  if (!store.Exists(key)) return;
  LoadResult<bool> r = store.Load<bool>(key);
  if (!r) {
    engine::Log::Info("Settings: \"" + std::string(key) + "\" cannot be read as a switch (" + r.error +
                      "); the default stays");
    return;
  }
  field = *r;
}

void Settings::Load() {
  LoadFloat(kMusicVolume, _musicVolume, kMinVolume, kMaxVolume, kDefaultMusicVolume);
  LoadFloat(kSfxVolume, _sfxVolume, kMinVolume, kMaxVolume, kDefaultSfxVolume);
  LoadFloat(kSensitivity, _sensitivity, kMinSensitivity, kMaxSensitivity, kDefaultSensitivity);
  // With nothing stored, the window stays as it was started instead of being forced to the default
  // of false.
  bool hadFullscreen = SaveStore::Default().Exists(kFullscreen);
  LoadBool(kFullscreen, _fullscreen);
  // A window started full screen by the command line stays so: a stored "off" is the
  // player's choice for the next plain start, not for this one.
  const bool commandLineFullscreen = engine().config().fullscreen;
  // A stored "on" is applied however the window was started. A stored "off" is applied only
  // without the command line's full screen; otherwise the window is left alone while _fullscreen
  // stays false.
  if (hadFullscreen && !(commandLineFullscreen && !_fullscreen)) ApplyFullscreen();
  LoadBool(kHorizontalRemote, _horizontalRemoteOrientation);
  LoadBool(kButtonIcons, _buttonIcons);
  LoadBool(kPauseOnFocusLoss, _pauseOnFocusLoss);
  LoadBool(kRaceGhost, _raceGhost);
  LoadLanguage();
  // A hand-edited speed or size becomes the nearest one offered.
  LoadFloat(kGameSpeed, _gameSpeed, kGameSpeeds[2], kGameSpeeds[0], 1.0f);
  // The speeds are listed from fastest to slowest, hence index 2 as the lower bound above; the
  // text sizes run the other way. LoadFloat has already replaced NaN, which has no nearest value.
  // Unlike clamping, this rounding is not logged.
  _gameSpeed = Nearest(_gameSpeed, kGameSpeeds);
  LoadBool(kReduceMotion, _reduceMotion);
  LoadBool(kNoFlashing, _noFlashing);
  LoadBool(kHazardPatterns, _hazardPatterns);
  LoadFloat(kTextSize, _textSize, kTextSizes[0], kTextSizes[2], 1.0f);
  _textSize = Nearest(_textSize, kTextSizes);
  LoadBool(kRumble, _rumble);
  // Comes after the assist fields are loaded, so that the engine receives the stored values
  // together.
  ApplyAssists();
}

void Settings::ApplyAssists() {
  engine().time().SetGameSpeed(_gameSpeed);
  // SetAccessibility takes the whole set, so changing one assist sends the others again with their
  // current values. The first three are bools matched by position: swapping two would still
  // compile.
  if (engine::RenderSystem* render = engine().render())
    render->SetAccessibility({_reduceMotion, _noFlashing, _hazardPatterns, _textSize});
}

void Settings::LoadLanguage() {
  SaveStore& store = SaveStore::Default();
  if (store.Exists(kLanguage)) {
    LoadResult<std::string> r = store.Load<std::string>(kLanguage);
    if (!r) {
      engine::Log::Info("Settings: \"language\" cannot be read as a text (" + r.error +
                        "); the system's stays");
    } else if (!engine::Language::Use(*r)) {
      engine::Log::Info("Settings: stored \"language\" \"" + *r +
                        "\" is not one the game has; the system's stays");
    } else {
      _language = *r;
      return;
    }
  }
  // Reached when the stored language is missing, unreadable or not offered. The stored value is
  // left as it is and tried again at the next load.
  engine::Language::Use("");
}

// T selects the serialiser, so callers pass exactly a float, a bool or a std::string.
template <class T>
void Settings::Store(const T& value, std::string_view key) {
  SaveResult r = SaveStore::Default().Save(value, key);
  if (!r) {
    engine::Log::Warning("Settings: could not store \"" + std::string(key) + "\" (" + r.error +
                         "); the value holds for this run");
    // Only storage failures are noted for the player; others stay in the log.
    if (r.storage) SaveProblem::Note(r.error);
  }
}

void Settings::ApplyFullscreen() {
  // Without a render system nothing is applied, but set_fullscreen still stores the choice.
  if (engine::RenderSystem* render = engine().render()) render->SetFullscreen(_fullscreen);
}

void Settings::set_musicVolume(float v) {
  // The value is taken as given; the range is applied when it is loaded. The same holds for the
  // sound effects volume and the sensitivity.
  _musicVolume = v;
  Store(v, kMusicVolume);
}

void Settings::set_sfxVolume(float v) {
  _sfxVolume = v;
  Store(v, kSfxVolume);
}

void Settings::set_sensitivity(float v) {
  _sensitivity = v;
  Store(v, kSensitivity);
}

void Settings::set_fullscreen(bool v) {
  _fullscreen = v;
  ApplyFullscreen();
  Store(v, kFullscreen);
}

void Settings::set_horizontalRemoteOrientation(bool v) {
  _horizontalRemoteOrientation = v;
  Store(v, kHorizontalRemote);
}

void Settings::set_buttonIcons(bool v) {
  _buttonIcons = v;
  Store(v, kButtonIcons);
}

void Settings::set_raceGhost(bool v) {
  _raceGhost = v;
  Store(v, kRaceGhost);
}

void Settings::set_pauseOnFocusLoss(bool v) {
  _pauseOnFocusLoss = v;
  Store(v, kPauseOnFocusLoss);
}

void Settings::set_language(const std::string& code) {
  // A code the game does not have changes neither the field nor the stored value.
  if (!engine::Language::Use(code)) return;
  _language = code;
  Store(_language, kLanguage);
}

void Settings::set_gameSpeed(float v) {
  // Rounded before it is applied and stored, so the engine, the field and the file agree on a
  // speed that is offered.
  _gameSpeed = Nearest(v, kGameSpeeds);
  ApplyAssists();
  Store(_gameSpeed, kGameSpeed);
}

void Settings::set_reduceMotion(bool v) {
  // The field is set first because ApplyAssists reads the fields, not the argument.
  _reduceMotion = v;
  ApplyAssists();
  Store(v, kReduceMotion);
}

void Settings::set_noFlashing(bool v) {
  _noFlashing = v;
  ApplyAssists();
  Store(v, kNoFlashing);
}

void Settings::set_hazardPatterns(bool v) {
  _hazardPatterns = v;
  ApplyAssists();
  Store(v, kHazardPatterns);
}

void Settings::set_textSize(float v) {
  _textSize = Nearest(v, kTextSizes);
  ApplyAssists();
  Store(_textSize, kTextSize);
}

void Settings::set_rumble(bool v) {
  _rumble = v;
  Store(v, kRumble);
}

bool Settings::CurrentReduceMotion() {
  return instance && instance->reduceMotion();
}

bool Settings::CurrentNoFlashing() {
  return instance && instance->noFlashing();
}

bool Settings::CurrentRumble() {
  // The fallbacks in these functions match the defaults in Awake; change both together.
  return instance ? instance->rumble() : true;
}

bool Settings::IsAssisted() {
  // A speed of exactly 1 is not assisted; anything slower is. Reduced motion, no flashing, hazard
  // patterns and text size do not count.
  return instance && instance->gameSpeed() < 1.0f;
}

float Settings::CurrentSensitivity() {
  return instance ? instance->sensitivity() : kDefaultSensitivity;
}

bool Settings::CurrentHorizontalRemoteOrientation() {
  return instance && instance->horizontalRemoteOrientation();
}

float Settings::CurrentMusicVolume() {
  return instance ? instance->musicVolume() : kDefaultMusicVolume;
}

float Settings::CurrentSfxVolume() {
  return instance ? instance->sfxVolume() : kDefaultSfxVolume;
}

bool Settings::CurrentButtonIcons() {
  return instance ? instance->buttonIcons() : true;
}

bool Settings::CurrentRaceGhost() {
  return instance ? instance->raceGhost() : true;
}

bool Settings::CurrentPauseOnFocusLoss() {
  return instance ? instance->pauseOnFocusLoss() : true;
}

}  // namespace game
