// The user settings: defaults on a first run, every write stored at once under its key
// and read back by the next run, damaged stores, the two values the ball reads, and the
// volume follow of audio sources.
#include "game/progress/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_source.h"
#include "failing_write_steps.h"
#include "game/progress/save_store.h"
#include "game/progress/volume_adjuster.h"
#include "support/ball_fixture.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

const std::string kSettings = R"({"name": "Settings", "components": [{"type": "Settings"}]})";
const char* const kKeys[] = {
    "musicVolume", "sfxVolume",        "sensitivity", "fullscreen", "horizontalRemoteOrientation",
    "buttonIcons", "pauseOnFocusLoss", "raceGhost"};

TEST(SettingsTest, FirstRunHasTheDefaultsAndStoresNothing) {
  gbtest::TempDataFolder folder;
  gbtest::BallFixture f;
  ASSERT_TRUE(f.Load(kSettings + R"(, {"name": "Second", "components": [{"type": "Settings"}]})", 0));
  ASSERT_TRUE(Settings::instance);
  EXPECT_EQ(&Settings::instance->gameObject(), f.Find("Second"));
  const Settings& s = *Settings::instance;
  EXPECT_EQ(s.musicVolume(), 0.9f);
  EXPECT_EQ(s.sfxVolume(), 1.0f);
  EXPECT_EQ(s.sensitivity(), 1.0f);
  EXPECT_FALSE(s.fullscreen());
  EXPECT_FALSE(s.horizontalRemoteOrientation());
  EXPECT_TRUE(s.buttonIcons());
  EXPECT_TRUE(s.pauseOnFocusLoss());
  EXPECT_TRUE(s.raceGhost());
  for (const char* key : kKeys) EXPECT_FALSE(SaveStore::Default().Exists(key)) << key;
}

TEST(SettingsTest, EveryWriteIsStoredAtOnceAndReadBackByTheNextRun) {
  gbtest::TempDataFolder folder;
  {
    gbtest::BallFixture f;
    ASSERT_TRUE(f.Load(kSettings, 0));
    Settings& s = *Settings::instance;
    s.set_musicVolume(0.3f);
    // Stored as a float the moment it is set, before any frame.
    LoadResult<float> stored = SaveStore::Default().Load<float>("musicVolume");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, 0.3f);
    s.set_sfxVolume(0.25f);
    s.set_sensitivity(1.5f);
    s.set_fullscreen(true);  // headless: no window to switch, the value still holds
    s.set_horizontalRemoteOrientation(true);
    s.set_buttonIcons(false);
    s.set_pauseOnFocusLoss(false);
    s.set_raceGhost(false);
    EXPECT_TRUE(s.fullscreen());
    // The same value again is written again (the file is rewritten, not skipped).
    ASSERT_TRUE(SaveStore::Default().Delete("buttonIcons"));
    s.set_buttonIcons(false);
    EXPECT_TRUE(SaveStore::Default().Exists("buttonIcons"));
  }
  gbtest::BallFixture next;
  ASSERT_TRUE(next.Load(kSettings, 0));
  const Settings& s = *Settings::instance;
  EXPECT_EQ(s.musicVolume(), 0.3f);
  EXPECT_EQ(s.sfxVolume(), 0.25f);
  EXPECT_EQ(s.sensitivity(), 1.5f);
  EXPECT_TRUE(s.fullscreen());
  EXPECT_TRUE(s.horizontalRemoteOrientation());
  EXPECT_FALSE(s.buttonIcons());
  EXPECT_FALSE(s.pauseOnFocusLoss());
  EXPECT_FALSE(s.raceGhost());
}

TEST(SettingsTest, DamagedValuesAreClampedAndWrongKindsKeepTheDefault) {
  gbtest::TempDataFolder folder;
  const float inf = std::numeric_limits<float>::infinity();
  SaveStore& store = SaveStore::Default();
  ASSERT_TRUE(store.Save(std::nanf(""), "musicVolume"));
  ASSERT_TRUE(store.Save(-inf, "sfxVolume"));
  ASSERT_TRUE(store.Save(40.0f, "sensitivity"));
  ASSERT_TRUE(store.Save(std::string("yes"), "fullscreen"));
  ASSERT_TRUE(store.Save(0.5f, "buttonIcons"));
  gbtest::BallFixture f;
  ASSERT_TRUE(f.Load(kSettings, 0));
  const Settings& s = *Settings::instance;
  EXPECT_EQ(s.musicVolume(), 0.9f);  // not a number: the default
  EXPECT_EQ(s.sfxVolume(), 0.0f);    // clamped to the bottom of its range
  EXPECT_EQ(s.sensitivity(), Settings::kMaxSensitivity);
  EXPECT_FALSE(s.fullscreen());  // a string where a bool belongs: the default
  EXPECT_TRUE(s.buttonIcons());
  // Loading wrote nothing back: the damaged entries are as they were.
  EXPECT_TRUE(std::isnan(*store.Load<float>("musicVolume")));
}

TEST(SettingsTest, AFailedWriteStillHoldsForTheRun) {
  gbtest::TempDataFolder folder;
  gbtest::BallFixture f;
  ASSERT_TRUE(f.Load(kSettings, 0));
  gbtest::FailingSteps failing(gbtest::FailingSteps::Step::Rename);
  engine::DataFolder::SetWriteStepsForTesting(&failing);
  Settings::instance->set_sfxVolume(0.4f);
  engine::DataFolder::SetWriteStepsForTesting(nullptr);
  EXPECT_EQ(Settings::instance->sfxVolume(), 0.4f);
  EXPECT_FALSE(SaveStore::Default().Exists("sfxVolume"));
}

TEST(SettingsTest, SensitivityScalesTheMovementForce) {
  gbtest::TempDataFolder folder;
  // The speed one push gives a still ball in the air, with no settings object (the
  // default of 1) and with sensitivity 1 and 2.5.
  auto speedAfterOnePush = [](const std::string& settings, float sensitivity) {
    gbtest::BallFixture f;
    EXPECT_TRUE(f.Load(
        settings + (settings.empty() ? "" : ", ") + gbtest::BoardObject() + ", " + gbtest::BallObject(), 1));
    if (Settings::instance) Settings::instance->set_sensitivity(sensitivity);
    f.Ball()->Move({1, 0});
    f.Step(1);
    return f.Body()->velocity().x;
  };
  const float none = speedAfterOnePush("", 0);
  ASSERT_GT(none, 0);
  EXPECT_FLOAT_EQ(speedAfterOnePush(kSettings, 1.0f), none);
  EXPECT_NEAR(speedAfterOnePush(kSettings, 2.5f), none * 2.5f, none * 1e-3f);
  EXPECT_FALSE(Settings::instance) << "gone with its scene";
}

TEST(VolumeAdjusterTest, SourcesFollowTheirSettingWithinOneFrame) {
  gbtest::TempDataFolder folder;
  gbtest::BallFixture f;
  ASSERT_TRUE(f.Load(kSettings + R"(,
    {"name": "Music", "components": [{"type": "AudioSource", "volume": 0.5}, {"type": "VolumeAdjuster", "volumeType": "Music"}]},
    {"name": "Sfx", "components": [{"type": "AudioSource", "volume": 0.8}, {"type": "VolumeAdjuster"}]},
    {"name": "Mute", "components": [{"type": "AudioSource", "volume": 0}, {"type": "VolumeAdjuster", "volumeType": "Music"}]})",
                     0));
  auto volume = [&](const char* name) { return f.Find(name)->GetComponent<engine::AudioSource>()->volume(); };
  // Already at creation, before any frame: a sound that plays as its object appears
  // starts at the followed volume.
  EXPECT_FLOAT_EQ(volume("Music"), 0.45f);  // 0.5 authored x the default 0.9
  EXPECT_FLOAT_EQ(volume("Sfx"), 0.8f);
  EXPECT_EQ(volume("Mute"), 0.0f);
  Settings::instance->set_musicVolume(0.3f);
  Settings::instance->set_sfxVolume(0.5f);
  f.Step(1);
  EXPECT_FLOAT_EQ(volume("Music"), 0.15f);
  EXPECT_FLOAT_EQ(volume("Sfx"), 0.4f);
  EXPECT_EQ(volume("Mute"), 0.0f);
}

}  // namespace
}  // namespace game
