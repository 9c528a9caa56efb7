// The assist options, each measured where the player would see it: the game speed slows
// the game clock and keeps replays exact at that speed; reduce motion leaves the camera,
// the background and idle motion still; no flashing keeps the ball and the lasers steady;
// hazard patterns make hazards read by their pattern in grey; all stored as settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "engine/world_state.h"
#include "game/ball/ball_feedback.h"
#include "game/effects/perlin_shake.h"
#include "game/level/laser_controller.h"
#include "game/progress/save_store.h"
#include "game/progress/settings.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

using engine::InputEvent;
using engine::Key;

TEST(AssistSettingsTest, StoredAtOnceReadBackNearestOfferedAndSpeedMarksTheRunAssisted) {
  gbtest::TempDataFolder folder;
  {
    gbtest::CoreFixture f;
    ASSERT_TRUE(
        f.LoadScene(gbtest::SceneFixture::Scene(R"([{"name": "S", "components": [{"type": "Settings"}]}])")));
    Settings& s = *Settings::instance;
    EXPECT_EQ(s.gameSpeed(), 1.0f);
    EXPECT_FALSE(Settings::IsAssisted());
    EXPECT_TRUE(s.rumble());
    EXPECT_FALSE(SaveStore::Default().Exists("gameSpeed")) << "nothing stored until changed";
    s.set_gameSpeed(0.83f);  // the nearest offered: 80%
    EXPECT_EQ(s.gameSpeed(), 0.8f);
    EXPECT_EQ(f.engine.time().gameSpeed(), 0.8f) << "at once";
    EXPECT_TRUE(Settings::IsAssisted());
    s.set_textSize(1.4f);
    EXPECT_EQ(s.textSize(), 1.5f);
    s.set_reduceMotion(true);
    s.set_noFlashing(true);
    s.set_hazardPatterns(true);
    s.set_rumble(false);
    EXPECT_EQ(f.engine.render()->accessibility(),
              (engine::RenderSystem::Accessibility{true, true, true, 1.5f}));
  }
  // A hand-edited speed is read as the nearest offered.
  ASSERT_TRUE(SaveStore::Default().Save(0.1f, "gameSpeed"));
  gbtest::CoreFixture f;
  ASSERT_TRUE(
      f.LoadScene(gbtest::SceneFixture::Scene(R"([{"name": "S", "components": [{"type": "Settings"}]}])")));
  Settings& s = *Settings::instance;
  EXPECT_EQ(s.gameSpeed(), 0.6f);
  EXPECT_EQ(f.engine.time().gameSpeed(), 0.6f);
  EXPECT_EQ(s.textSize(), 1.5f);
  EXPECT_TRUE(s.reduceMotion());
  EXPECT_TRUE(s.noFlashing());
  EXPECT_TRUE(s.hazardPatterns());
  EXPECT_FALSE(s.rumble());
  EXPECT_EQ(f.engine.render()->accessibility(),
            (engine::RenderSystem::Accessibility{true, true, true, 1.5f}));
}

struct Played {
  uint64_t hash = 0;
  double gameTime = 0;
  double fixedTime = 0;
};

// The practice room played from the keyboard for 300 frames at a stored speed.
Played PlayPractice(float speed) {
  gbtest::TempDataFolder folder;
  if (speed != 1.0f) {
    EXPECT_TRUE(SaveStore::Default().Save(speed, "gameSpeed"));
  }
  gbtest::CoreFixture f(gbtest::ShippedContent());
  EXPECT_TRUE(f.engine.scenes().LoadSceneNow("Practice"));
  engine::Input& in = *f.engine.input();
  for (int frame = 0; frame < 300; ++frame) {
    if (frame == 60) in.Inject(InputEvent::KeyDown(Key::RightArrow));
    if (frame == 150) in.Inject(InputEvent::KeyUp(Key::RightArrow));
    if (frame == 160) in.Inject(InputEvent::KeyDown(Key::Space));
    if (frame == 161) in.Inject(InputEvent::KeyUp(Key::Space));
    f.Step();
  }
  return {engine::WorldStateHash(f.engine), f.engine.time().time(), f.engine.time().fixedTime()};
}

TEST(GameSpeedTest, SlowsTheGameClockAndAReplayAtTheSameSpeedIsTheSameRun) {
  const Played full = PlayPractice(1.0f);
  const Played slow = PlayPractice(0.6f);
  const Played again = PlayPractice(0.6f);
  EXPECT_EQ(slow.hash, again.hash) << "the same input at the same speed is the same run";
  EXPECT_NE(slow.hash, full.hash);
  EXPECT_NEAR(full.gameTime, 300.0 / 60, 1e-3);
  EXPECT_NEAR(slow.gameTime, 0.6 * 300.0 / 60, 1e-3);
  // The physics takes the same fixed steps, fewer of them.
  EXPECT_NEAR(slow.fixedTime, 0.6 * full.fixedTime, 0.021);
}

// Two pictures of the same frame at two clock times: how many pixels differ.
int ChangedPixels(gbtest::CoreFixture& f, int w, int h, double t1, double t2) {
  auto a = engine::OffscreenTarget::Create(w, h), b = engine::OffscreenTarget::Create(w, h);
  f.engine.render()->SetClock(t1);
  f.engine.render()->DrawInto(a->target(), 1);
  f.engine.render()->SetClock(t2);
  f.engine.render()->DrawInto(b->target(), 1);
  int changed = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const engine::Color p = a->PixelAt(x, y), q = b->PixelAt(x, y);
      changed += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.01f;
    }
  return changed;
}

engine::EngineConfig Drawn(int w, int h) {
  engine::EngineConfig c = gbtest::ShippedContent();
  c.offscreenRender = true;
  c.windowWidth = w;
  c.windowHeight = h;
  return c;
}

TEST(ReduceMotionTest, NoShakeNoDriftNoIdleMotion) {
  for (const bool reduce : {false, true}) {
    SCOPED_TRACE(reduce ? "reduced" : "full motion");
    gbtest::TempDataFolder folder;
    if (reduce) {
      ASSERT_TRUE(SaveStore::Default().Save(true, "reduceMotion"));
    }
    gbtest::CoreFixture f(Drawn(320, 180));
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("Practice"));
    f.Step(2);
    PerlinShake* shake = PerlinShake::instance.Get();
    ASSERT_NE(shake, nullptr);
    engine::GameObject* rig = shake->_transform.Get();
    ASSERT_NE(rig, nullptr);
    const engine::Vec3 rest = rig->transform().localPosition();
    // The largest displacement of the camera during a shake.
    float amplitude = 0;
    shake->PlayShake(0.5f, 10, 0.3f);
    for (int i = 0; i < 30; ++i) {
      f.Step();
      amplitude = std::max(amplitude, (rig->transform().localPosition() - rest).Length());
    }
    if (reduce)
      EXPECT_EQ(amplitude, 0.0f);
    else
      EXPECT_GT(amplitude, 0.01f);
    // Pick-ups bob, the portal breathes and turns, hazards pulse and crawl: between two
    // moments nothing of that moves with reduced motion.
    f.Step(120);
    const int changed = ChangedPixels(f, 320, 180, 10.0, 10.37);
    if (reduce)
      EXPECT_EQ(changed, 0);
    else
      EXPECT_GT(changed, 50);
  }
}

TEST(NoFlashingTest, AnEmptyPressDoesNotFlashTheBallAndLasersShineSteadily) {
  for (const bool calm : {false, true}) {
    SCOPED_TRACE(calm ? "no flashing" : "flashing");
    gbtest::TempDataFolder folder;
    ASSERT_TRUE(SaveStore::Default().Save(true, "reduceMotion"));  // only the flicker left to see
    if (calm) {
      ASSERT_TRUE(SaveStore::Default().Save(true, "noFlashing"));
    }
    gbtest::CoreFixture f(Drawn(320, 180));
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("Practice"));
    f.Step(60);
    ASSERT_TRUE(Settings::instance);
    // A laser, always on, in view.
    engine::GameObject* laser = engine::Instantiate(f.engine, engine::TemplateRef{"laser"}, {-6, 2, 0}, 0);
    ASSERT_NE(laser, nullptr);
    auto* pulse = laser->GetComponent<LaserController>();
    ASSERT_NE(pulse, nullptr);
    pulse->pulseOffTime = 0;  // both 0: always on
    pulse->pulseDuration = 0;
    f.Step(90);
    const int changed = ChangedPixels(f, 320, 180, 20.0, 20.013);
    if (calm)
      EXPECT_EQ(changed, 0);
    else
      EXPECT_GT(changed, 0);
    // The ball's empty press: red only without the option.
    engine::GameObject* ball = f.Find("Ball");
    ASSERT_NE(ball, nullptr);
    auto* feedback = ball->GetComponent<BallFeedback>();
    ASSERT_NE(feedback, nullptr);
    auto* sprite = ball->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    const engine::Color before = sprite->color;
    feedback->OnNothingLeft();
    f.Step();
    EXPECT_EQ(sprite->color == before, calm);
  }
}

// The grey of a pixel as a grey-scale picture has it.
float Grey(const engine::Color& c) {
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// How much a region's grey changes from pixel to pixel, for its brightness: its pattern.
float PatternEnergy(engine::OffscreenTarget& frame, int x0, int y0, int x1, int y1) {
  double sum = 0, grey = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float g = Grey(frame.PixelAt(x, y));
      sum += std::fabs(Grey(frame.PixelAt(x + 1, y)) - g) + std::fabs(Grey(frame.PixelAt(x, y + 1)) - g);
      grey += g;
    }
  return static_cast<float>(sum / std::max(grey, 1e-3));
}

TEST(HazardPatternsTest, InGreyAHazardDiffersFromTheFloorByItsPattern) {
  float ratio[2] = {0, 0};
  for (const bool patterns : {false, true}) {
    SCOPED_TRACE(patterns ? "patterns" : "plain");
    gbtest::TempDataFolder folder;
    gbtest::CoreFixture f(Drawn(320, 180));
    // A floor and a deadly border side by side.
    ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
      {"name": "Cam", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "orthographicSize": 2, "backgroundColor": "#202020"}]},
      {"name": "Settings", "components": [{"type": "Settings"}]},
      {"name": "Floor", "tag": "Floor", "transform": {"position": [-2, 0]},
       "components": [{"type": "BoxCollider2D", "size": [3, 1.2]},
                      {"type": "SpriteRenderer", "shape": "Box", "size": [3, 1.2], "color": "#4c8a4a"}]},
      {"name": "Border", "tag": "Border", "transform": {"position": [2, 0]},
       "components": [{"type": "BoxCollider2D", "size": [3, 1.2]},
                      {"type": "SpriteRenderer", "shape": "Box", "size": [3, 1.2], "color": "#d8342c"}]}])")));
    engine::SurfaceTheme theme = f.engine.render()->surfaceTheme();
    theme.hazardTag = "Border";
    f.engine.render()->SetSurfaceTheme(theme);
    Settings::instance->set_reduceMotion(true);  // the same picture at any moment
    Settings::instance->set_hazardPatterns(patterns);
    f.Step(2);
    auto frame = engine::OffscreenTarget::Create(320, 180);
    f.engine.render()->DrawInto(frame->target(), 1);
    // The inner part of each box: 1 unit is 45 pixels, the boxes 135 x 54 pixels.
    const float floor = PatternEnergy(*frame, 30, 75, 110, 105);
    const float hazard = PatternEnergy(*frame, 210, 75, 290, 105);
    ratio[patterns] = hazard / std::max(floor, 1e-4f);
  }
  EXPECT_GT(ratio[true], 3.0f) << "the hazard's pattern stands out in grey";
  EXPECT_GT(ratio[true], 1.5f * ratio[false]) << "the option makes it bolder";
}

}  // namespace
}  // namespace game
