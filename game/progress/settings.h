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

  float _musicVolume = kDefaultMusicVolume;
  float _sfxVolume = kDefaultSfxVolume;
  float _sensitivity = kDefaultSensitivity;
  bool _fullscreen = false;
  bool _horizontalRemoteOrientation = false;
  bool _buttonIcons = true;
  bool _pauseOnFocusLoss = true;
  bool _raceGhost = true;
  std::string _language;
};

}  // namespace game
