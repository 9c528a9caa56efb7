#include "game/progress/settings.h"

#include <cmath>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/engine.h"
#include "engine/platform/language.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "game/progress/save_problem.h"
#include "game/progress/save_store.h"

namespace game {

engine::Singleton<Settings> Settings::instance;

namespace {
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kLanguage = "language";
}  // namespace

struct Settings::Row {
  const char* key;
  float Settings::*number;  // a number's field, or null for a switch
  bool Settings::*flag;     // a switch's field, or null for a number
  float defaultNumber;
  bool defaultFlag;
  float lo, hi;                    // a loaded number is clamped into [lo, hi]
  std::span<const float> choices;  // when not empty, a number is the nearest of these
  void (Settings::*apply)();       // what a change applies at once, or null
};

std::span<const Settings::Row> Settings::Rows() {
  using S = Settings;
  auto number = [](const char* key, float S::*field, float byDefault, float lo, float hi,
                   std::span<const float> choices = {}, void(S::*apply)() = nullptr) {
    return Row{key, field, nullptr, byDefault, false, lo, hi, choices, apply};
  };
  auto flag = [](const char* key, bool S::*field, bool byDefault, void (S::*apply)() = nullptr) {
    return Row{key, nullptr, field, 0, byDefault, 0, 0, {}, apply};
  };
  // In the order they are loaded.
  static constexpr Row kRows[] = {
      number("musicVolume", &S::_musicVolume, kDefaultMusicVolume, kMinVolume, kMaxVolume),
      number("sfxVolume", &S::_sfxVolume, kDefaultSfxVolume, kMinVolume, kMaxVolume),
      number("sensitivity", &S::_sensitivity, kDefaultSensitivity, kMinSensitivity, kMaxSensitivity),
      flag(kFullscreen, &S::_fullscreen, false, &S::ApplyFullscreen),
      flag("horizontalRemoteOrientation", &S::_horizontalRemoteOrientation, false),
      flag("buttonIcons", &S::_buttonIcons, true),
      flag("pauseOnFocusLoss", &S::_pauseOnFocusLoss, true),
      flag("raceGhost", &S::_raceGhost, true),
      number("gameSpeed", &S::_gameSpeed, 1.0f, kGameSpeeds[2], kGameSpeeds[0], kGameSpeeds,
             &S::ApplyAssists),
      flag("reduceMotion", &S::_reduceMotion, false, &S::ApplyAssists),
      flag("noFlashing", &S::_noFlashing, false, &S::ApplyAssists),
      flag("hazardPatterns", &S::_hazardPatterns, false, &S::ApplyAssists),
      number("textSize", &S::_textSize, 1.0f, kTextSizes[0], kTextSizes[2], kTextSizes, &S::ApplyAssists),
      flag("rumble", &S::_rumble, true),
  };
  return kRows;
}

const Settings::Row& Settings::RowOf(float Settings::*field) {
  for (const Row& row : Rows())
    if (row.number == field) return row;
  std::abort();  // every number field has its row
}

const Settings::Row& Settings::RowOf(bool Settings::*field) {
  for (const Row& row : Rows())
    if (row.flag == field) return row;
  std::abort();  // every switch field has its row
}

void Settings::Set(const Row& row, float number, bool flag) {
  if (row.number) {
    this->*row.number = row.choices.empty() ? number : Nearest(number, row.choices);
  } else {
    this->*row.flag = flag;
  }
  if (row.apply) (this->*row.apply)();
  if (row.number)
    Store(this->*row.number, row.key);
  else
    Store(this->*row.flag, row.key);
}

float Settings::Nearest(float v, std::span<const float> choices) {
  float best = choices[0];
  for (float c : choices)
    if (std::abs(c - v) < std::abs(best - v)) best = c;
  return best;
}

void Settings::Awake() {
  instance.TakeNewest(this);
  for (const Row& row : Rows()) {
    if (row.number)
      this->*row.number = row.defaultNumber;
    else
      this->*row.flag = row.defaultFlag;
  }
  _language.clear();
  Load();
}

float Settings::Sanitize(float v, float lo, float hi, float fallback) {
  if (std::isnan(v)) return fallback;
  return std::fmin(std::fmax(v, lo), hi);
}

void Settings::LoadFloat(std::string_view key, float& field, float lo, float hi, float fallback) {
  SaveStore& store = SaveStore::Default();
  if (!store.Exists(key)) return;
  LoadResult<float> r = store.Load<float>(key);
  if (!r) {
    engine::Log::Info("Settings: \"" + std::string(key) + "\" cannot be read as a number (" + r.error +
                      "); the default stays");
    return;
  }
  field = Sanitize(*r, lo, hi, fallback);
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
  const bool hadFullscreen = SaveStore::Default().Exists(kFullscreen);
  for (const Row& row : Rows()) {
    if (row.number) {
      LoadFloat(row.key, this->*row.number, row.lo, row.hi, row.defaultNumber);
      // A hand-edited speed or size becomes the nearest one offered.
      if (!row.choices.empty()) this->*row.number = Nearest(this->*row.number, row.choices);
    } else {
      LoadBool(row.key, this->*row.flag);
    }
  }
  // A window started full screen by the command line stays so: a stored "off" is the
  // player's choice for the next plain start, not for this one.
  const bool commandLineFullscreen = engine().config().fullscreen;
  if (hadFullscreen && !(commandLineFullscreen && !_fullscreen)) ApplyFullscreen();
  LoadLanguage();
  ApplyAssists();
}

void Settings::ApplyAssists() {
  engine().time().SetGameSpeed(_gameSpeed);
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
  engine::Language::Use("");
}

template <class T>
void Settings::Store(const T& value, std::string_view key) {
  SaveResult r = SaveStore::Default().Save(value, key);
  if (!r) {
    engine::Log::Warning("Settings: could not store \"" + std::string(key) + "\" (" + r.error +
                         "); the value holds for this run");
    if (r.storage) SaveProblem::Note(r.error);
  }
}

void Settings::ApplyFullscreen() {
  if (engine::RenderSystem* render = engine().render()) render->SetFullscreen(_fullscreen);
}

void Settings::set_musicVolume(float v) {
  Set(RowOf(&Settings::_musicVolume), v, false);
}
void Settings::set_sfxVolume(float v) {
  Set(RowOf(&Settings::_sfxVolume), v, false);
}
void Settings::set_sensitivity(float v) {
  Set(RowOf(&Settings::_sensitivity), v, false);
}
void Settings::set_fullscreen(bool v) {
  Set(RowOf(&Settings::_fullscreen), 0, v);
}
void Settings::set_horizontalRemoteOrientation(bool v) {
  Set(RowOf(&Settings::_horizontalRemoteOrientation), 0, v);
}
void Settings::set_buttonIcons(bool v) {
  Set(RowOf(&Settings::_buttonIcons), 0, v);
}
void Settings::set_raceGhost(bool v) {
  Set(RowOf(&Settings::_raceGhost), 0, v);
}
void Settings::set_pauseOnFocusLoss(bool v) {
  Set(RowOf(&Settings::_pauseOnFocusLoss), 0, v);
}
void Settings::set_gameSpeed(float v) {
  Set(RowOf(&Settings::_gameSpeed), v, false);
}
void Settings::set_reduceMotion(bool v) {
  Set(RowOf(&Settings::_reduceMotion), 0, v);
}
void Settings::set_noFlashing(bool v) {
  Set(RowOf(&Settings::_noFlashing), 0, v);
}
void Settings::set_hazardPatterns(bool v) {
  Set(RowOf(&Settings::_hazardPatterns), 0, v);
}
void Settings::set_textSize(float v) {
  Set(RowOf(&Settings::_textSize), v, false);
}
void Settings::set_rumble(bool v) {
  Set(RowOf(&Settings::_rumble), 0, v);
}

void Settings::set_language(const std::string& code) {
  if (!engine::Language::Use(code)) return;
  _language = code;
  Store(_language, kLanguage);
}

bool Settings::CurrentReduceMotion() {
  return instance && instance->reduceMotion();
}

bool Settings::CurrentNoFlashing() {
  return instance && instance->noFlashing();
}

bool Settings::CurrentRumble() {
  return instance ? instance->rumble() : true;
}

bool Settings::IsAssisted() {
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
