// Connects the options screen's sliders and toggles to the settings.
//
// Before the screen's first frame it puts the current settings into the widgets, in the
// order music, effects, full screen, sideways remote, button prompts, sensitivity, pause
// on focus loss. A widget whose value changes that way notifies like a user change, so
// its binding writes the value back to the settings (and the store) unchanged; except
// the full-screen toggle, which shows the window's true state (the --fullscreen option,
// the F11 and Alt+Enter shortcut) every frame without writing it, so that the stored
// setting changes only when the player changes it. Each operation is bound in the
// options screen to one widget's change notification and forwards the new value to
// Settings::instance (nothing happens without one). Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace game {

class OptionsManager : public engine::Component {
 public:
  // Authored: musicSlider, sfxSlider, fullscreen, remoteOrientation, buttonsIcons,
  // sensitivity, pauseOnFocusLoss, raceGhost, languageLabel.
  static void DeclareFields(engine::FieldList<OptionsManager>& f);

  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Slider> sfxSlider;
  engine::Ref<engine::Toggle> fullscreen;
  engine::Ref<engine::Toggle> remoteOrientation;
  engine::Ref<engine::Toggle> buttonsIcons;
  engine::Ref<engine::Slider> sensitivity;
  engine::Ref<engine::Toggle> pauseOnFocusLoss;
  // The assist page: game speed and text size (sliders with their value shown as a
  // percentage), reduce motion, no flashing, hazard patterns, rumble. Shown from the
  // settings without writing them back.
  engine::Ref<engine::Slider> gameSpeed;
  engine::Ref<engine::Text> gameSpeedText;
  engine::Ref<engine::Slider> textSize;
  engine::Ref<engine::Text> textSizeText;
  engine::Ref<engine::Toggle> reduceMotion;
  engine::Ref<engine::Toggle> noFlashing;
  engine::Ref<engine::Toggle> hazardPatterns;
  engine::Ref<engine::Toggle> rumble;
  engine::Ref<engine::Toggle> raceGhost;
  engine::Ref<engine::Text> languageLabel;  // names the language setting

  void SetMusicVolume(float volume);
  void SetSfxVolume(float volume);
  void SetSensitivy(float sensitivity);
  void SetFullscreen(bool fullscreen);
  void SetHorizontalRemoteOrientation(bool rotate);
  void SetButtonIcons(bool icons);
  void SetPauseOnFocusLoss(bool pause);
  void SetGameSpeed(float speed);
  void SetTextSize(float size);
  void SetReduceMotion(bool on);
  void SetNoFlashing(bool on);
  void SetHazardPatterns(bool on);
  void SetRumble(bool on);
  void SetRaceGhost(bool race);
  // Steps the language setting on: the system's, then each language the game has, then
  // the system's again; the label names the new choice.
  void NextLanguage();

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowLanguage();
};

}  // namespace game
