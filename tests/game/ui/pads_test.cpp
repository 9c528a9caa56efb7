// Pads in play: one unplugged during a level opens the pause menu; deaths and hard
// landings rumble the pads that can, unless the player switched rumble off.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_source.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/level/death_controller.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/save_store.h"
#include "game/ui/menu_controller.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

using engine::InputEvent;

// A source with nothing to say that writes down what it was asked to rumble.
class RumbleRecorder : public engine::InputSource {
 public:
  // Holds the arguments of one Rumble call, so the test can compare pad, strength and duration
  // afterwards.
  struct Request {
    int32_t pad;
    float low, high;
    uint32_t ms;
  };
  // The recorder only borrows the vector: whoever creates it must keep the vector alive for as
  // long as the input system may still call Rumble.
  explicit RumbleRecorder(std::vector<Request>* out) : out_(out) {}
  void Poll(std::vector<InputEvent>&) override {}
  // Requests are appended in call order, so front() is the oldest and back() the newest; returning
  // true reports the rumble as done.
  bool Rumble(int32_t pad, float low, float high, uint32_t ms) override {
    out_->push_back({pad, low, high, ms});
    return true;
  }

 private:
  std::vector<Request>* out_;
};

// The save target is static state shared by all tests in the process, so TearDown puts the build's
// own target back even when an ASSERT ends a test early.
class PadsTest : public ::testing::Test {
 protected:
  void SetUp() override { GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms); }
  void TearDown() override { GameSaveManager::SetTarget(GameSaveManager::BuildTarget()); }
  gbtest::TempDataFolder folder;
};

TEST_F(PadsTest, APadUnpluggedInPlayOpensThePauseMenu) {
  gbtest::CoreFixture f(gbtest::ShippedContent());
  engine::Input& in = *f.engine.input();
  in.Inject(InputEvent::PadConnect(3, "Xbox One Controller", engine::PadFamily::XboxOne));
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("G-1"));  // opened on its own: menus in gameplay
  f.Step(90);
  MenuController* menus = GameManager::instance->menuController.Get();
  ASSERT_NE(menus, nullptr);
  // Time must be running before the unplugging, or the zero checked below would prove nothing.
  ASSERT_EQ(f.engine.time().timeScale(), 1.0f);
  in.Inject(InputEvent::PadDisconnect(3));
  f.Step(10);
  EXPECT_EQ(f.engine.time().timeScale(), 0.0f);
  EXPECT_EQ(menus->_animator->currentState(), "PauseAnimation");
  // Plugged in again and out again while paused: it stays paused (no toggle back).
  in.Inject(InputEvent::PadConnect(4, "Xbox One Controller", engine::PadFamily::XboxOne));
  // These frames let the new pad register before it is taken away again under the same id, 4.
  f.Step(2);
  in.Inject(InputEvent::PadDisconnect(4));
  f.Step(10);
  EXPECT_EQ(f.engine.time().timeScale(), 0.0f);
  EXPECT_EQ(menus->_animator->currentState(), "PauseAnimation");
}

TEST_F(PadsTest, OnTheMainMenuAnUnpluggedPadChangesNothing) {
  gbtest::CoreFixture f(gbtest::ShippedContent());
  engine::Input& in = *f.engine.input();
  in.Inject(InputEvent::PadConnect(3, "Xbox One Controller"));
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("MainMenu"));
  f.Step(30);
  in.Inject(InputEvent::PadDisconnect(3));
  f.Step(10);
  EXPECT_EQ(f.engine.time().timeScale(), 1.0f);
  EXPECT_EQ(GameManager::instance->menuController->_animator->currentState(), "MainMenuAnimation");
}

TEST_F(PadsTest, ADeathAndAHardLandingRumbleThePadsUnlessRumbleIsOff) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "rumble on" : "rumble off");
    // A fresh folder for each round keeps the stored "rumble" value of one round out of the other.
    gbtest::TempDataFolder own;
    if (!on) {
      ASSERT_TRUE(SaveStore::Default().Save(false, "rumble"));
    }
    // Declared before the fixture and so destroyed after it, which keeps the recorder's pointer
    // valid to the end.
    std::vector<RumbleRecorder::Request> asked;
    gbtest::CoreFixture f(gbtest::ShippedContent());
    f.engine.input()->SetSource(std::make_unique<RumbleRecorder>(&asked));
    f.engine.input()->Inject(InputEvent::PadConnect(5, "Wireless Controller", engine::PadFamily::PS4));
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("Practice"));
    f.Step(120);
    MultiplayerController* players = GameManager::instance->multiplayerController.Get();
    ASSERT_FALSE(players->balls.empty());
    BallController* ball = players->balls.front().Get();
    ASSERT_NE(ball, nullptr);
    // Forgets whatever was asked while the scene settled, so front() below belongs to the drop.
    asked.clear();
    // Dropped from high up onto the floor: a hard landing.
    ball->transform().SetPosition(ball->transform().position() + engine::Vec3{0, 7, 0});
    f.Step(90);
    // The baseline for the death: with 2 requests from the drop, the size must exceed 2
    // afterwards; with rumble off it must stay at 0.
    const size_t landings = asked.size();
    EXPECT_EQ(landings > 0, on);
    for (const auto& r : asked) EXPECT_EQ(r.pad, 5);
    ball->deathController->ExplosionDeath();
    f.Step(2);
    EXPECT_EQ(asked.size() > landings, on) << "the death";
    // A failed EXPECT does not stop the test, so this guard keeps front() and back() from being
    // called on an empty vector.
    if (on && asked.size() > landings) {
      EXPECT_GT(asked.back().low, asked.front().low) << "a death is felt more than a landing";
      EXPECT_GT(asked.back().ms, 0u);
    }
  }
}

}  // namespace
}  // namespace game
