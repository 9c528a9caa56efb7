// The moments that open and close a level, drawn on a canvas of their own over the fade
// (so they show while the screen is black between scenes):
//   - a title card when a level has begun and its first scene has loaded (not for the
//     scenes of its later segments): the level's number ("1-2", as the HUD's
//     level text) and its name (LevelSettings.levelName, the scene's name when not set),
//     shown for `titleHold` seconds, then fading over `titleFade`;
//   - a level-complete card at the level's end: this run's time, the best time (the
//     fastest of this time, the level's stored time from before it, which is its last
//     completion's, and this run's earlier completions), and the collectables found
//     of the level's total; shown for `completeHold` seconds, then fading over
//     `completeFade`. It rides over the end-of-level fade and the load of the next scene
//     and changes nothing of when that scene loads;
//   - when this run beats the stored time: the "New best!" flash on the card, and the
//     HUD's level time and the card's time pulse gold;
//   - when a hub loads while the level-complete card is up, the card gives way to a
//     one-line banner with the same figures at the top of the screen, just below the
//     HUD's rows (HudLayout::bottom), shown for `bannerHold` seconds and fading over
//     `bannerFade`, so that the hub's entrances and their labels stay in view while the
//     player reads it. The swap happens while the screen is black between the scenes.
// Scenes without LevelSettings, and hubs, get no title.
//
// Sits on the HUD object beside the GUIController; reads the run's statistics (the game
// manager's Stats). Subscribes to the scene loader at creation and to the game manager's
// level-end event before its first frame (removed when destroyed). Times are unscaled
// seconds; a card still up when the game is paused (time scale 0) is put away at once,
// so that none lies over the pause menu. Main thread only; nothing here may
// be called from a Draw.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/level/level_settings.h"
#include "game/progress/level_stats.h"

namespace game {

class LevelMoments : public engine::Component {
 public:
  // Authored: titleCard, titleNumber, titleName, completeCard, completeTime, completeBest,
  // completeCount, newBest, completeBanner, bannerText, titleHold, titleFade, completeHold,
  // completeFade, bannerHold, bannerFade, bannerGap.
  static void DeclareFields(engine::FieldList<LevelMoments>& f);

  engine::Ref<engine::GameObject> titleCard;
  engine::Ref<engine::Text> titleNumber;
  engine::Ref<engine::Text> titleName;
  engine::Ref<engine::GameObject> completeCard;
  engine::Ref<engine::Text> completeTime;
  engine::Ref<engine::Text> completeBest;
  engine::Ref<engine::Text> completeCount;
  engine::Ref<engine::GameObject> newBest;
  // The banner: a plate anchored at the top centre with one text child.
  engine::Ref<engine::GameObject> completeBanner;
  engine::Ref<engine::Text> bannerText;
  // The split: a small plate under the HUD's rows when a level's next segment loads, with
  // the level time at the segment's end and, against the best run, how far ahead (green)
  // or behind (red).
  engine::Ref<engine::GameObject> splitPlate;
  engine::Ref<engine::Text> splitText;
  float splitHold = 2.0f;
  float splitFade = 0.4f;
  float titleHold = 1.0f;  // seconds at full strength
  float titleFade = 0.5f;
  float completeHold = 2.4f;
  float completeFade = 0.4f;
  float bannerHold = 3.0f;
  float bannerFade = 0.5f;
  float bannerGap = 24;  // canvas units between the HUD's rows and the banner (the pointer's dot)

  // Shows the title card of a level: its number text and name.
  void ShowTitle(const std::string& number, const std::string& name);
  // Shows the level-complete card from the run's statistics.
  void ShowComplete();

  // What the last complete card said, for tests and tools.
  bool lastWasNewBest() const { return lastNewBest_; }
  float lastRunTime() const { return lastRunTime_; }
  float lastBestTime() const { return lastBestTime_; }
  const std::string& lastBestText() const { return lastBestText_; }
  const std::string& lastSplitText() const { return lastSplitText_; }
  Medal lastMedal() const { return lastMedal_; }

  static constexpr engine::Color kPulse{1.0f, 0.84f, 0.37f, 1};

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Fader {
    engine::Ref<engine::GameObject> card;
    float age = 0;
    float hold = 0, fade = 0;
    bool running = false;
    // The card's pictures and texts with the alpha they were authored with.
    std::vector<std::pair<engine::Ref<engine::Graphic>, float>> graphics;
  };
  void OnSceneLoaded(const engine::SceneInfo& scene);
  void Begin(Fader& fader, float hold, float fade);
  void Advance(Fader& fader, float dt);
  // Hides the card of `fader` at once, its alphas back as authored.
  void Stop(Fader& fader);
  void OnLevelEnd();
  // Shows the run's last split, if the time trials have one.
  void ShowSplit();
  // Ends the level-complete card and shows its figures on the banner.
  void ShowBanner();
  // Sizes and places the banner under the HUD's rows for the canvas's current size.
  void PlaceBanner();

  Fader title_, complete_, banner_, split_;
  std::string lastBestText_, lastSplitText_;
  Medal lastMedal_ = Medal::None;
  engine::Vec2 bannerSize_;  // the banner's authored size, canvas units
  // The last card's figures for the banner: the times, and the count with the new best.
  std::string bannerTimes_, bannerCount_;
  int bannerLines_ = 0;     // the form the banner's text was last given: 1 or 3 lines, 0 none yet
  float previousTime_ = 0;  // the level's stored time when its scene loaded
  std::map<std::string, float> runBests_;  // level id: the best time of this run
  // The statistics' working copy when the last title was shown: a new one means a new
  // level has begun (a segment's scene keeps it, and gets no title).
  std::shared_ptr<LevelStats> titledLevel_;
  bool titledAny_ = false;
  float pulseAge_ = -1;  // seconds since a new best, -1 for none
  engine::Color timeColor_{1, 1, 1, 1};
  engine::Color cardTimeColor_{1, 1, 1, 1};
  bool subscribed_ = false;
  bool lastNewBest_ = false;
  float lastRunTime_ = 0;
  float lastBestTime_ = 0;
};

}  // namespace game
