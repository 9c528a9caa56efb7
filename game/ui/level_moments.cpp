#include "game/ui/level_moments.h"

#include "engine/platform/language.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_manager.h"
#include "game/level/level_settings.h"
#include "game/progress/settings.h"
#include "game/progress/stats.h"
#include "game/progress/time_text.h"
#include "game/progress/time_trials.h"
#include "game/ui/gui_controller.h"
#include "game/ui/hud_layout.h"

namespace game {
namespace {

// Collects every picture and text under `o` with its authored alpha.
void Collect(engine::GameObject& o, std::vector<std::pair<engine::Ref<engine::Graphic>, float>>& out) {
  for (engine::Graphic* g : o.GetComponents<engine::Graphic>()) out.emplace_back(g, g->color.a);
  for (engine::Transform* child : o.transform().children()) Collect(child->gameObject(), out);
}

// Pulses between `base` and gold three times a second for 1.5 s.
engine::Color PulseOf(engine::Color base, float age) {
  const float t = 0.5f - 0.5f * std::cos(age * 6.2831853f * 3.0f);
  const engine::Color g = LevelMoments::kPulse;
  return {base.r + (g.r - base.r) * t, base.g + (g.g - base.g) * t, base.b + (g.b - base.b) * t, base.a};
}

constexpr float kPulseTime = 1.5f;
constexpr const char* kDot = " \u00b7 ";  // between the banner's figures on one line
// A split ahead of the best run's is green, behind it red.
constexpr engine::Color kAhead{0.45f, 0.9f, 0.5f, 1};
constexpr engine::Color kBehind{1.0f, 0.42f, 0.38f, 1};
constexpr engine::Color kEven{0.9f, 0.95f, 0.92f, 1};

// "-0.42" or "+1.10": `time` against `best`, two decimals, the sign always shown (U+2212
// for minus, as it reads on the card); the difference of the two times as they are shown.
int64_t HundredthsBetween(float time, float best) {
  return TimeHundredths(time) - TimeHundredths(best);
}
std::string Difference(float time, float best) {
  const int64_t d = HundredthsBetween(time, best);
  const int64_t a = d < 0 ? -d : d;
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(a / 100),
                static_cast<long long>(a % 100));
  return std::string(d < 0 ? "\u2212" : "+") + text;
}

}  // namespace

void LevelMoments::DeclareFields(engine::FieldList<LevelMoments>& f) {
  f.Field("titleCard", &LevelMoments::titleCard)
      .Field("titleNumber", &LevelMoments::titleNumber)
      .Field("titleName", &LevelMoments::titleName)
      .Field("completeCard", &LevelMoments::completeCard)
      .Field("completeTime", &LevelMoments::completeTime)
      .Field("completeBest", &LevelMoments::completeBest)
      .Field("completeCount", &LevelMoments::completeCount)
      .Field("newBest", &LevelMoments::newBest)
      .Field("completeBanner", &LevelMoments::completeBanner)
      .Field("bannerText", &LevelMoments::bannerText)
      .Field("splitPlate", &LevelMoments::splitPlate)
      .Field("splitText", &LevelMoments::splitText)
      .Field("splitHold", &LevelMoments::splitHold)
      .Field("splitFade", &LevelMoments::splitFade)
      .Field("titleHold", &LevelMoments::titleHold)
      .Field("titleFade", &LevelMoments::titleFade)
      .Field("completeHold", &LevelMoments::completeHold)
      .Field("completeFade", &LevelMoments::completeFade)
      .Field("bannerHold", &LevelMoments::bannerHold)
      .Field("bannerFade", &LevelMoments::bannerFade)
      .Field("bannerGap", &LevelMoments::bannerGap);
}

void LevelMoments::Awake() {
  title_.card = titleCard;
  complete_.card = completeCard;
  banner_.card = completeBanner;
  split_.card = splitPlate;
  for (Fader* f : {&title_, &complete_, &banner_})
    if (engine::GameObject* card = f->card.Get()) card->SetActive(false);
  if (engine::GameObject* banner = completeBanner.Get())
    if (const auto* rt = banner->GetComponent<engine::RectTransform>()) bannerSize_ = rt->sizeDelta;
  if (engine::GameObject* flash = newBest.Get()) flash->SetActive(false);
  if (engine::Text* t = completeTime.Get()) cardTimeColor_ = t->color;
  engine().scenes().sceneLoaded.Subscribe(this, [this](const engine::SceneInfo& s) { OnSceneLoaded(s); });
}

void LevelMoments::Start() {
  if (GameManager* gm = GameManager::instance.Get()) {
    gm->OnLevelEndHandler.Add(this, &LevelMoments::OnLevelEnd);
    subscribed_ = true;
  }
  // A level opened on its own: its scene loaded before this HUD was made.
  const engine::SceneInfo& active = engine().scenes().activeScene();
  if (!active.name.empty() && !title_.running) OnSceneLoaded(active);
}

void LevelMoments::OnDestroy() {
  if (!subscribed_) return;
  if (GameManager* gm = GameManager::instance.Get())
    gm->OnLevelEndHandler.Remove(this, &LevelMoments::OnLevelEnd);
  subscribed_ = false;
}

void LevelMoments::OnSceneLoaded(const engine::SceneInfo& scene) {
  const LevelSettings* settings = engine().FindComponent<LevelSettings>(true);
  const bool hub = settings && settings->isOverworld;
  // Back in a hub with the card still up: its figures move to the banner, clear of the
  // hub's entrances. Anywhere else the banner has had its time.
  if (hub && complete_.running)
    ShowBanner();
  else if (!hub)
    Stop(banner_);
  if (!settings || hub) return;
  Stats* stats = RunStats();
  const std::shared_ptr<LevelStats> copy = stats ? stats->currentLevelStats : nullptr;
  if (titledAny_ && copy == titledLevel_) {  // the same level: a later segment
    ShowSplit();
    return;
  }
  titledAny_ = true;
  titledLevel_ = copy;
  previousTime_ = copy ? copy->bestTime : 0;
  ShowTitle(GUIController::convertLevelText(scene.name),
            settings->levelName.empty() ? scene.name : settings->levelName);
}

void LevelMoments::ShowTitle(const std::string& number, const std::string& name) {
  if (engine::Text* t = titleNumber.Get()) t->text = number;
  if (engine::Text* t = titleName.Get()) t->text = name;
  Begin(title_, titleHold, titleFade);
}

void LevelMoments::ShowSplit() {
  const TimeTrials* trials = TimeTrials::instance.Get();
  if (!trials || !trials->lastSplit() || !splitPlate.Get()) return;
  const TimeTrials::Split& split = *trials->lastSplit();
  std::string text = engine::Tr("Split") + (" " + std::to_string(split.number) + "  " + TimeText(split.time));
  engine::Color color = kEven;
  if (split.best > 0) {
    const int64_t d = HundredthsBetween(split.time, split.best);
    text += "  " + Difference(split.time, split.best);
    color = d < 0 ? kAhead : d > 0 ? kBehind : kEven;
  }
  lastSplitText_ = text;
  if (engine::Text* t = splitText.Get()) {
    t->text = text;
    t->color = engine::Color{color.r, color.g, color.b, t->color.a};
  }
  Stop(split_);
  if (auto* rt = splitPlate->GetComponent<engine::RectTransform>()) {
    const HudLayout* hud = GetComponent<HudLayout>();
    rt->anchoredPosition = {0, -((hud ? hud->bottom() : 0) + bannerGap)};
  }
  Begin(split_, splitHold, splitFade);
}

void LevelMoments::OnLevelEnd() {
  ShowComplete();
}

void LevelMoments::ShowComplete() {
  Stats* stats = RunStats();
  if (!stats || !stats->currentLevelStats) return;
  const float run = stats->time;
  // The level's own collectables and this segment's, whether or not the statistics have
  // folded the segment in yet (an id is in one or the other).
  const size_t found =
      stats->currentLevelStats->levelCollectables.Count() + stats->_segmentCollectables.Count();
  lastRunTime_ = run;
  // The save keeps the time of the level's last completion only; the best of this run's
  // completions is kept here, so that a slower run in between does not make a time that
  // was beaten before read as a new best.
  float known = previousTime_;
  if (auto it = runBests_.find(stats->currentLevelStats->id);
      it != runBests_.end() && (known <= 0 || it->second < known))
    known = it->second;
  // With the time trials the best is the fastest kept run (the save's time is the last).
  const TimeTrials* trials = TimeTrials::instance.Get();
  if (trials) known = trials->bestTimeBefore();
  // A time set with the speed assist is never a best (the time trials keep it out too).
  const bool assisted = Settings::IsAssisted();
  lastNewBest_ = known > 0 && run < known && !assisted;
  lastBestTime_ = known > 0 ? (assisted ? known : std::min(run, known)) : run;
  runBests_[stats->currentLevelStats->id] = lastBestTime_;
  std::string timeLine = engine::Tr("Time") + ("  " + TimeText(run));
  if (trials) {
    lastMedal_ = assisted ? Medal::None : trials->targets().MedalFor(run);
    if (lastMedal_ != Medal::None) timeLine += "   " + std::string(engine::Tr(MedalName(lastMedal_)));
  }
  // Slowed down: the time is shown for what it is, and not held against the best.
  if (assisted) timeLine += "   " + std::string(engine::Tr("(assisted)"));
  if (engine::Text* t = completeTime.Get()) t->text = timeLine;
  // Against a best from before: how far ahead or behind this run finished.
  std::string best = engine::Tr("Best") + ("  " + TimeText(lastBestTime_));
  if (known > 0 && !assisted) best += "   " + Difference(run, known);
  lastBestText_ = best;
  if (engine::Text* t = completeBest.Get()) t->text = best;
  if (engine::Text* t = completeCount.Get())
    t->text = std::to_string(found) + " / " + std::to_string(stats->currentLevelMaxCollectables);
  if (engine::GameObject* flash = newBest.Get()) flash->SetActive(lastNewBest_);
  bannerTimes_ = engine::Tr("Time") + (" " + TimeText(run)) +
                 (assisted                    ? " " + std::string(engine::Tr("(assisted)"))
                  : lastMedal_ != Medal::None ? " " + std::string(engine::Tr(MedalName(lastMedal_)))
                                              : std::string()) +
                 kDot + engine::Tr("Best") + " " + TimeText(lastBestTime_);
  bannerCount_ = std::to_string(found) + " / " + std::to_string(stats->currentLevelMaxCollectables) +
                 (lastNewBest_ ? kDot + std::string(engine::Tr("New best!")) : "");
  if (lastNewBest_) {
    if (GUIController* hud = GUIController::instance.Get())
      if (engine::Text* t = hud->timeText.Get()) {
        if (pulseAge_ < 0) timeColor_ = t->color;
      }
    pulseAge_ = 0;
  }
  // The time the next level end compares with is this run's, as the save now holds.
  previousTime_ = run;
  Begin(complete_, completeHold, completeFade);
}

void LevelMoments::ShowBanner() {
  Stop(complete_);
  if (!completeBanner.Get()) return;
  bannerLines_ = 0;  // new figures: the text is made again
  PlaceBanner();
  Begin(banner_, bannerHold, bannerFade);
}

void LevelMoments::PlaceBanner() {
  engine::GameObject* banner = completeBanner.Get();
  auto* rt = banner ? banner->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  // The canvas's size is the size of the banner's parent, the moments' canvas root.
  engine::Vec2 size;
  if (engine::Transform* parent = banner->transform().parent())
    if (const auto* prt = parent->gameObject().GetComponent<engine::RectTransform>()) size = prt->rect().size;
  const HudLayout* hud = GetComponent<HudLayout>();
  const float inset = hud ? hud->InsetFor(size) : 0;
  const float room = size.x - 2 * inset;
  // One line where it fits, else the heading and the figures on lines of their own.
  const bool oneLine = size.x <= 0 || bannerSize_.x <= room;
  const float lineHeight = bannerText.Get() ? bannerText->fontSize * 1.3f : bannerSize_.y * 0.5f;
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 1};
  rt->anchoredPosition = {0, -((hud ? hud->bottom() : inset) + bannerGap)};
  rt->sizeDelta = {oneLine ? bannerSize_.x : std::max(0.0f, room),
                   bannerSize_.y + (oneLine ? 0 : 2 * lineHeight)};
  // Placed every frame while shown, the text is made only when its form changes.
  const int lines = oneLine ? 1 : 3;
  if (engine::Text* t = bannerText.Get(); t && lines != bannerLines_) {
    const char* between = oneLine ? kDot : "\n";
    t->text = engine::Tr("Level complete") + (between + bannerTimes_) + between + bannerCount_;
    bannerLines_ = lines;
  }
}

void LevelMoments::Stop(Fader& fader) {
  if (!fader.running) return;
  fader.running = false;
  for (auto& [g, alpha] : fader.graphics)  // back as authored for the next time
    if (engine::Graphic* graphic = g.Get()) graphic->color.a = alpha;
  if (engine::GameObject* card = fader.card.Get()) card->SetActive(false);
}

void LevelMoments::Begin(Fader& fader, float hold, float fade) {
  engine::GameObject* card = fader.card.Get();
  if (!card) return;
  card->SetActive(true);
  if (!fader.running) {
    fader.graphics.clear();
    Collect(*card, fader.graphics);
  }
  for (auto& [g, alpha] : fader.graphics)
    if (engine::Graphic* graphic = g.Get()) graphic->color.a = alpha;
  fader.age = 0;
  fader.hold = std::max(0.0f, hold);
  fader.fade = std::max(0.0f, fade);
  fader.running = true;
}

void LevelMoments::Advance(Fader& fader, float dt) {
  if (!fader.running) return;
  fader.age += dt;
  engine::GameObject* card = fader.card.Get();
  const float past = fader.age - fader.hold;
  const float strength = past <= 0 ? 1 : fader.fade > 0 ? 1 - past / fader.fade : 0;
  if (strength <= 0 || !card) {
    Stop(fader);
    return;
  }
  for (auto& [g, alpha] : fader.graphics)
    if (engine::Graphic* graphic = g.Get()) graphic->color.a = alpha * strength;
}

void LevelMoments::Update() {
  const float dt = engine().time().unscaledDeltaTime();
  // The pause menu takes the middle of the screen: a card still up when the game is
  // paused goes at once rather than lie over its buttons.
  if (engine().time().timeScale() == 0)
    for (Fader* f : {&title_, &complete_, &banner_, &split_}) Stop(*f);
  Advance(title_, dt);
  Advance(complete_, dt);
  if (banner_.running) PlaceBanner();  // the window or the HUD's rows may change
  Advance(banner_, dt);
  Advance(split_, dt);
  if (pulseAge_ < 0) return;
  pulseAge_ += dt;
  engine::Text* hudTime = nullptr;
  if (GUIController* hud = GUIController::instance.Get()) hudTime = hud->timeText.Get();
  engine::Text* cardTime = completeTime.Get();
  if (pulseAge_ >= kPulseTime) {
    if (hudTime) hudTime->color = timeColor_;
    if (cardTime)
      cardTime->color =
          engine::Color{cardTimeColor_.r, cardTimeColor_.g, cardTimeColor_.b, cardTime->color.a};
    pulseAge_ = -1;
    return;
  }
  if (hudTime) hudTime->color = PulseOf(timeColor_, pulseAge_);
  // The flash: the gold "New best!" blinks to white and back.
  if (engine::GameObject* flash = newBest.Get(); flash && flash->activeSelf())
    if (auto* t = flash->GetComponent<engine::Text>()) {
      const float w = 0.5f + 0.5f * std::cos(pulseAge_ * 6.2831853f * 3.0f);
      t->color = {kPulse.r + (1 - kPulse.r) * w, kPulse.g + (1 - kPulse.g) * w, kPulse.b + (1 - kPulse.b) * w,
                  t->color.a};
    }
  if (cardTime) {
    const float a = cardTime->color.a;
    cardTime->color = PulseOf(cardTimeColor_, pulseAge_);
    cardTime->color.a = a;
  }
}

}  // namespace game
