// The user's six settings for the whole run, read by the rest of the game through
// `instance` (the Settings created last).
//
// Each value starts at its default: musicVolume 0.9, sfxVolume 1.0, sensitivity 1.0
// (factors), fullscreen false, horizontalRemoteOrientation false, buttonIcons true.
// Storing them in the save store and the options screen come with the settings screen;
// until then a run keeps the defaults. Readers with no Settings object in play use the
// same defaults (see the static helpers), so a scene does not need one to be playable.
//
// Main thread only.
#pragma once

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

  float musicVolume() const { return _musicVolume; }
  float sfxVolume() const { return _sfxVolume; }
  float sensitivity() const { return _sensitivity; }
  bool fullscreen() const { return _fullscreen; }
  bool horizontalRemoteOrientation() const { return _horizontalRemoteOrientation; }
  bool buttonIcons() const { return _buttonIcons; }

  void set_musicVolume(float v) { _musicVolume = v; }
  void set_sfxVolume(float v) { _sfxVolume = v; }
  void set_sensitivity(float v) { _sensitivity = v; }
  void set_fullscreen(bool v) { _fullscreen = v; }
  void set_horizontalRemoteOrientation(bool v) { _horizontalRemoteOrientation = v; }
  void set_buttonIcons(bool v) { _buttonIcons = v; }

  // The current instance's value, or the default when there is no Settings object.
  static float CurrentSensitivity();
  static bool CurrentHorizontalRemoteOrientation();

 protected:
  void Awake() override;

 private:
  float _musicVolume = kDefaultMusicVolume;
  float _sfxVolume = kDefaultSfxVolume;
  float _sensitivity = kDefaultSensitivity;
  bool _fullscreen = false;
  bool _horizontalRemoteOrientation = false;
  bool _buttonIcons = true;
};

}  // namespace game
