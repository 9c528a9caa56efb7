// The user's settings for the whole run, read by the rest of the game through
// `instance` (the Settings created last), and stored in the key-value save store, one key
// per setting, the moment they change.
//
//   value                         default  store key                      kind
//   musicVolume                   0.9      "musicVolume"                  float
//   sfxVolume                     1.0      "sfxVolume"                    float
//   sensitivity                   1.0      "sensitivity"                  float
//   fullscreen                    false    "fullscreen"                   bool
//   horizontalRemoteOrientation   false    "horizontalRemoteOrientation"  bool
//   buttonIcons                   true     "buttonIcons"                  bool
//   pauseOnFocusLoss              true     "pauseOnFocusLoss"             bool
//   gameSpeed                     1.0      "gameSpeed"                    float
//   reduceMotion                  false    "reduceMotion"                 bool
//   noFlashing                    false    "noFlashing"                   bool
//   hazardPatterns                false    "hazardPatterns"               bool
//   textSize                      1.0      "textSize"                     float
//   rumble                        true     "rumble"                       bool
//
// The assist options. gameSpeed (1, 0.8 or 0.6) runs the game's clock that much slower
// (the frame time is scaled; the fixed physics steps are not, so a run replays exactly at
// the same speed); a level time set below full speed is an assisted one (IsAssisted).
// reduceMotion: no camera shake, no background drift, no idle bob, spin or pulse, no
// squash of the ball. noFlashing: no red flash of the ball on an empty press, steady laser
// light. hazardPatterns: hazards and lasers carry a bold dark pattern besides their red.
// textSize (1, 1.25 or 1.5): the HUD's, the prompts' and the menus' text that much larger.
// rumble: pads that can rumble do on a death and a hard landing. Each applies at once
// (at load, and at every write).
//   raceGhost                     true     "raceGhost"                    bool
//
// raceGhost: while a level with a kept best run is played, the best run's ghost is
// drawn beside the ball (TimeTrials).
// pauseOnFocusLoss: a window that loses its focus during a level opens the pause menu
// (MenuController), so the level time does not run while the player is away.
//
// At creation the object becomes `instance`, takes the defaults and loads every key that
// exists, in the order above (a stored full-screen value switches the window at once,
// except that a window started full screen by --fullscreen stays so); loading writes
// nothing back. Every write through a setter stores the value at once,
// whether or not it changed; the full-screen setter switches the window first. A write
// that the store refuses is logged and the value still holds for the run.
//
// A hand-edited or damaged store cannot make the game unusable: a stored factor outside
// its range (the options sliders' range, below) is clamped into it when loaded (an
// infinity to the nearer end, a value that is not a number reads as the default), and a
// key that holds another kind of value keeps the default (both logged).
//
// The object must stay for the run (it sits on the persistent game manager object).
// Readers with no Settings object in play use the defaults (see the static helpers), so a
// scene does not need one to be playable. Main thread only.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/singleton.h"

namespace game {

class Settings : public engine::Component {
 public:
  static engine::Singleton<Settings> instance;

  static constexpr float kDefaultMusicVolume = 0.9f;
  static constexpr float kDefaultSfxVolume = 1.0f;
  static constexpr float kDefaultSensitivity = 1.0f;
  // The ranges of the factors, as the options screen's sliders offer them.
  static constexpr float kMinVolume = 0.0f, kMaxVolume = 1.0f;
  static constexpr float kMinSensitivity = 0.5f, kMaxSensitivity = 2.0f;

  float musicVolume() const { return _musicVolume; }
  float sfxVolume() const { return _sfxVolume; }
  float sensitivity() const { return _sensitivity; }
  // The movement setting for this run only, not stored: a replay plays with the setting it
  // was recorded with.
  void UseSensitivityForThisRun(float v) {
    _sensitivity = Sanitize(v, kMinSensitivity, kMaxSensitivity, _sensitivity);
  }
  bool fullscreen() const { return _fullscreen; }
  bool horizontalRemoteOrientation() const { return _horizontalRemoteOrientation; }
  bool buttonIcons() const { return _buttonIcons; }
  bool pauseOnFocusLoss() const { return _pauseOnFocusLoss; }
  float gameSpeed() const { return _gameSpeed; }
  bool reduceMotion() const { return _reduceMotion; }
  bool noFlashing() const { return _noFlashing; }
  bool hazardPatterns() const { return _hazardPatterns; }
  float textSize() const { return _textSize; }
  bool rumble() const { return _rumble; }
  bool raceGhost() const { return _raceGhost; }
  // The language the texts are shown in: a code of engine::Language::Languages(), or ""
  // to follow the system. Applied at once (engine::Language::Use); stored as "language".
  const std::string& language() const { return _language; }

  void set_musicVolume(float v);
  void set_sfxVolume(float v);
  void set_sensitivity(float v);
  void set_fullscreen(bool v);
  void set_horizontalRemoteOrientation(bool v);
  void set_buttonIcons(bool v);
  void set_pauseOnFocusLoss(bool v);
  // The nearest offered speed (1, 0.8, 0.6) or text size (1, 1.25, 1.5) is stored.
  void set_gameSpeed(float v);
  void set_reduceMotion(bool v);
  void set_noFlashing(bool v);
  void set_hazardPatterns(bool v);
  void set_textSize(float v);
  void set_rumble(bool v);

  static constexpr float kGameSpeeds[] = {1.0f, 0.8f, 0.6f};
  static constexpr float kTextSizes[] = {1.0f, 1.25f, 1.5f};
  // The offered value of `choices` nearest to `v` (a NaN: the first).
  template <size_t N>
  static float Nearest(float v, const float (&choices)[N]);
  void set_raceGhost(bool v);
  void set_language(const std::string& code);

  // Reads every stored setting into its field, in key order (see above).
  void Load();

  // The current instance's value, or the default when there is no Settings object.
  static float CurrentSensitivity();
  static bool CurrentHorizontalRemoteOrientation();
  static float CurrentMusicVolume();
  static float CurrentSfxVolume();
  static bool CurrentButtonIcons();
  static bool CurrentPauseOnFocusLoss();
  static bool CurrentReduceMotion();
  static bool CurrentNoFlashing();
  static bool CurrentRumble();
  // A run played now is an assisted one: the game runs below full speed. Times set so
  // are marked as assisted (not a ghost's or a medal's best run).
  static bool IsAssisted();
  static bool CurrentRaceGhost();

  // A loaded factor made usable: clamped to [lo, hi], NaN -> `fallback`.
  static float Sanitize(float v, float lo, float hi, float fallback);

 protected:
  void Awake() override;

 private:
  void LoadFloat(std::string_view key, float& field, float lo, float hi, float fallback);
  void LoadBool(std::string_view key, bool& field);
  void LoadLanguage();
  template <class T>
  void Store(const T& value, std::string_view key);
  void ApplyFullscreen();
  // The game speed to the clock, the picture options to the render system.
  void ApplyAssists();

  float _musicVolume = kDefaultMusicVolume;
  float _sfxVolume = kDefaultSfxVolume;
  float _sensitivity = kDefaultSensitivity;
  bool _fullscreen = false;
  bool _horizontalRemoteOrientation = false;
  bool _buttonIcons = true;
  bool _pauseOnFocusLoss = true;
  bool _raceGhost = true;
  std::string _language;
  float _gameSpeed = 1.0f;
  bool _reduceMotion = false;
  bool _noFlashing = false;
  bool _hazardPatterns = false;
  float _textSize = 1.0f;
  bool _rumble = true;
};

template <size_t N>
float Settings::Nearest(float v, const float (&choices)[N]) {
  float best = choices[0];
  for (float c : choices)
    if (std::abs(c - v) < std::abs(best - v)) best = c;
  return best;
}

}  // namespace game
