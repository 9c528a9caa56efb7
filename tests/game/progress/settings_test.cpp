// The user settings: their defaults, the newest object as `instance`, and the two values
// the ball reads (sensitivity on the movement force, the sideways remote in the input
// reader's own test).
#include "game/progress/settings.h"

#include <gtest/gtest.h>

#include "support/ball_fixture.h"

namespace game {
namespace {

const std::string kSettings = R"({"name": "Settings", "components": [{"type": "Settings"}]})";

TEST(SettingsTest, DefaultsAndTheNewestObjectIsTheInstance) {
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
}

TEST(SettingsTest, SensitivityScalesTheMovementForce) {
  // The speed one push gives a still ball in the air, with no settings object (the
  // default of 1) and with sensitivity 1 and 2.5.
  auto speedAfterOnePush = [](const std::string& settings, float sensitivity) {
    gbtest::BallFixture f;
    EXPECT_TRUE(f.Load(settings + (settings.empty() ? "" : ", ") + gbtest::BoardObject() + ", " +
                           gbtest::BallObject(),
                       1));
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

}  // namespace
}  // namespace game
