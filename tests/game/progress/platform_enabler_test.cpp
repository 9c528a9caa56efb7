// The platform lists: which entries match on a phone, a TV box and a desktop, the order of
// the two lists, and objects the lists leave alone.
#include "game/progress/platform_enabler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_components.h"
#include "support/scene_fixture.h"

namespace gbtest {
namespace {

using P = game::PlatformEnabler::Platform;

// Answers in place of a real device, so Apply can be run for targets other than the one the tests
// are built for. The counter is mutable because IsAndroidTv is const in the interface.
class FakeDevice : public game::DeviceInfo {
 public:
  FakeDevice(game::BuildTarget target, bool tv) : target_(target), tv_(tv) {}
  game::BuildTarget target() const override { return target_; }
  bool IsAndroidTv() const override {
    ++asked;
    return tv_;
  }
  mutable int asked = 0;

 private:
  game::BuildTarget target_;
  bool tv_;
};

struct Case {
  const char* name;
  game::BuildTarget target;
  bool tv;
  std::vector<P> enable, disable;
  bool startsOn;
  bool endsOn;
  int tvQueries;  // the TV test runs again for every Android entry
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class PlatformEnablerTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlatformEnablerTest, ListsSwitchTheObject) {
  const Case& c = GetParam();
  engine::Engine e;
  engine::GameObject* target = e.CreateObject("Target");
  target->SetActive(c.startsOn);
  engine::GameObject* holder = e.CreateObject("Holder");
  auto* enabler = holder->AddComponent<game::PlatformEnabler>();  // Awake: this build's device
  // The fields are filled only after AddComponent has returned, so the lists of the case are acted
  // on by the explicit Apply below and not by Awake.
  enabler->objectToDisable = target;
  enabler->enableOnPlatforms = c.enable;
  enabler->disableOnPlatforms = c.disable;
  // Set again so that the start state holds at the Apply call, whatever Awake did before it.
  target->SetActive(c.startsOn);
  FakeDevice device(c.target, c.tv);
  enabler->Apply(device);
  EXPECT_EQ(target->activeSelf(), c.endsOn);
  EXPECT_EQ(device.asked, c.tvQueries);
}

using T = game::BuildTarget;
// In tv_on_then_off the object starts off, the enable list turns it on and the disable list,
// applied last, turns it off. Its two enable entries and one disable entry are all Android ones,
// hence 3 TV queries. Desktop and web entries ask nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformEnablerTest,
    ::testing::Values(
        Case{"phone_enable_android", T::Android, false, {P::Android}, {}, false, true, 1},
        Case{"phone_enable_tv_untouched", T::Android, false, {P::AndroidTV}, {}, false, false, 1},
        Case{"phone_disable_android", T::Android, false, {}, {P::Android}, true, false, 1},
        Case{"tv_on_then_off", T::Android, true, {P::Android, P::AndroidTV}, {P::AndroidTV}, false, false, 3},
        Case{"android_ignores_desktop", T::Android, false, {P::StandAlone, P::WebGL}, {}, false, false, 0},
        Case{"off_and_unlisted_stays_off", T::StandAlone, false, {P::iOS, P::Android}, {}, false, false, 0},
        Case{"desktop_enable", T::StandAlone, false, {P::StandAlone}, {}, false, true, 0},
        Case{"desktop_in_both_ends_off",
             T::StandAlone,
             false,
             {P::StandAlone},
             {P::StandAlone},
             true,
             false,
             0},
        Case{"web_build", T::WebGL, false, {P::WebGL}, {P::StandAlone}, false, true, 0},
        Case{"apple_tv", T::AppleTV, false, {P::AppleTV}, {P::iOS}, false, true, 0}));

TEST(PlatformEnablerScene, ThisDesktopBuildActsAtCreation) {
  game::RegisterGameComponents();
  SceneFixture f;
  // Fatal on failure, because the lookups below dereference what Find returns.
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(R"([
    {"name": "Touch Controls", "active": true},
    {"name": "Desktop Hint", "active": false},
    {"name": "Switches", "components": [
      {"type": "PlatformEnabler", "disableOnPlatforms": ["Android", "iOS"], "objectToDisable": "Touch Controls"},
      {"type": "PlatformEnabler", "enableOnPlatforms": ["StandAlone"], "objectToDisable": "Desktop Hint"}]}])")));
  EXPECT_EQ(game::RunningDevice().target(), game::BuildTarget::StandAlone);
  EXPECT_FALSE(game::AndroidHelper::IsAndroidTv());
  // Stays on: its component lists only Android and iOS for disabling, and this build is
  // StandAlone. The hint starts inactive, so finding it on shows that loading the scene ran the
  // lists with no call to Apply here.
  EXPECT_TRUE(f.Find("Touch Controls")->activeSelf());
  EXPECT_TRUE(f.Find("Desktop Hint")->activeSelf());
}

}  // namespace
}  // namespace gbtest
