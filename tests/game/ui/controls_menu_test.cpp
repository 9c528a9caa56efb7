// The options' Controls page played from the keyboard: open it, pick an action's key,
// press the new key; a key another action held swaps over; the ball then answers to the
// new key and not to the old one, and the controls are there again after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/ball/ball_actions.h"
#include "game/ball/ball_controller.h"
#include "game/ball/control_bindings.h"
#include "game/ball/input_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/progress/game_save_manager.h"
#include "game/ui/controls_menu.h"
#include "game/ui/menu_controller.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

using engine::InputBinding;
using engine::InputEvent;
using engine::Key;

// One run of the game on the shared data folder, started in the main menu.
struct GameRun {
  GameRun() {
    EXPECT_TRUE(f.engine.scenes().LoadSceneNow("MainMenu"));
    f.Step(30);
    menus = GameManager::instance->menuController.Get();
  }
  void Tap(std::vector<Key> keys, int settle = 4) {
    for (Key k : keys) f.engine.input()->Inject(InputEvent::KeyDown(k));
    f.Step();
    for (Key k : keys) f.engine.input()->Inject(InputEvent::KeyUp(k));
    f.Step(settle);
  }
  engine::GameObject* Selected() const {
    return GameManager::instance->GetComponent<engine::EventSystem>()->currentSelectedGameObject();
  }
  engine::GameObject* Menu(const std::string& path) const { return f.Find("GameManager/Menus/" + path); }
  std::string Slot(int row, const char* which) const {
    return Menu("Options/ControlsPage/List/Row" + std::to_string(row) + "/" + which + "/Label")
        ->GetComponent<engine::Text>()
        ->text;
  }
  std::string Status() const {
    return Menu("Options/ControlsPage/Status")->GetComponent<engine::Text>()->text;
  }
  // Down until `target` is selected (at most `most` presses).
  bool DownTo(engine::GameObject* target, int most = 14) {
    for (int i = 0; i < most && Selected() != target; ++i) Tap({Key::DownArrow});
    return Selected() == target;
  }
  InputController* Reader() const {
    MultiplayerController* players = GameManager::instance->multiplayerController.Get();
    if (players->balls.empty() || !players->balls.front()) return nullptr;
    return players->balls.front()->inputController.Get();
  }

  gbtest::CoreFixture f{gbtest::ShippedContent()};
  MenuController* menus = nullptr;
};

class ControlsMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms); }
  void TearDown() override { GameSaveManager::SetTarget(GameSaveManager::BuildTarget()); }
  gbtest::TempDataFolder folder;
};

TEST_F(ControlsMenuTest, RebindingByKeysSwapsAConflictAndTheBallFollowsAndAfterARestart) {
  {
    GameRun run;
    ASSERT_NE(run.menus, nullptr);
    run.menus->_animator->SetTrigger("Options");
    run.f.Step(5);
    run.Tap({Key::DownArrow});  // wakes the navigation on the music slider
    ASSERT_TRUE(run.DownTo(run.Menu("Options/List/Controls/Button")));
    run.Tap({Key::Return});
    ASSERT_TRUE(run.Menu("Options/ControlsPage")->activeInHierarchy());
    EXPECT_EQ(run.Selected(), run.Menu("Options/ControlsPage/List/Row0/Key"));
    EXPECT_EQ(run.Slot(4, "Key"), "Space");
    EXPECT_EQ(run.Slot(0, "Key"), "Left arrow / A");
    EXPECT_EQ(run.Slot(4, "Pad"), "A") << "action 1 and button 0 are the same A";

    // Action (row 4): press J.
    ASSERT_TRUE(run.DownTo(run.Menu("Options/ControlsPage/List/Row4/Key")));
    run.Tap({Key::Return});
    EXPECT_EQ(run.Slot(4, "Key"), "press a key");
    run.Tap({Key::J});
    EXPECT_EQ(run.Slot(4, "Key"), "J");
    EXPECT_EQ(run.Selected(), run.Menu("Options/ControlsPage/List/Row4/Key")) << "J moved no selection";
    // Restart (row 5): press J, which Action holds: the two swap.
    run.Tap({Key::DownArrow});
    ASSERT_EQ(run.Selected(), run.Menu("Options/ControlsPage/List/Row5/Key"));
    run.Tap({Key::Return});
    run.Tap({Key::J});
    EXPECT_EQ(run.Slot(5, "Key"), "J");
    EXPECT_EQ(run.Slot(4, "Key"), "R");
    EXPECT_EQ(run.Status(), "J was on Action: swapped, Action now has R");
    // Escape while waiting for a key cancels the wait and nothing else.
    run.Tap({Key::Return});
    run.Tap({Key::Escape});
    EXPECT_EQ(run.Slot(5, "Key"), "J");
    EXPECT_TRUE(run.Menu("Options/ControlsPage")->activeInHierarchy());
    // Stored at once, in the data folder's file.
    std::ifstream in(folder.path() / ControlBindings::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(R"("Restart": {"keys": ["J"])"), std::string::npos) << text.str();

    // Escape closes the page with the selection back on Controls; again: the main menu.
    run.Tap({Key::Escape});
    EXPECT_FALSE(run.Menu("Options/ControlsPage")->activeInHierarchy());
    EXPECT_EQ(run.Selected(), run.Menu("Options/List/Controls/Button"));
    run.Tap({Key::Escape});
    EXPECT_EQ(run.menus->_animator->currentState(), "MainMenuAnimation");

    // In the practice room: R spends a modifier, Space no longer does, J restarts.
    run.menus->StartPractice();
    run.f.Step(150);
    InputController* reader = run.Reader();
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(reader->ballController->GetIsOnGround());
    run.Tap({Key::Space});
    EXPECT_EQ(reader->modifierIndex, 0) << "Space is bound to nothing now";
    run.Tap({Key::R});
    EXPECT_EQ(reader->modifierIndex, 1) << "R is the action key";
    run.Tap({Key::J}, 30);
    EXPECT_EQ(reader->modifierIndex, 0) << "J restarted the segment";
  }
  // The next start reads the file: the ball gets the same controls.
  GameRun again;
  ASSERT_NE(again.menus, nullptr);
  EXPECT_EQ(ControlBindings::ForRun().Of("Action").front(), InputBinding::ForKey(Key::R));
  again.menus->StartPractice();
  again.f.Step(150);
  InputController* reader = again.Reader();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->ballActions->Restart->bindings().front(), InputBinding::ForKey(Key::J));
  again.Tap({Key::R});
  EXPECT_EQ(reader->modifierIndex, 1);
}

TEST_F(ControlsMenuTest, APadButtonRebindsThePadSlotAndResetBringsTheDefaultsBack) {
  GameRun run;
  ASSERT_NE(run.menus, nullptr);
  run.menus->_animator->SetTrigger("Options");
  run.f.Step(5);
  run.Tap({Key::DownArrow});
  ASSERT_TRUE(run.DownTo(run.Menu("Options/List/Controls/Button")));
  run.Tap({Key::Return});
  auto* controls = run.Menu("Options/ControlsPage")->GetComponent<ControlsMenu>();
  ASSERT_NE(controls, nullptr);
  engine::Input& in = *run.f.engine.input();
  in.Inject(InputEvent::PadConnect(2, "Xbox One Controller", engine::PadFamily::XboxOne));
  run.f.Step(2);
  controls->CapturePad("Action");
  run.f.Step();
  EXPECT_EQ(run.Slot(4, "Pad"), "press a button");
  in.Inject(InputEvent::PadDown(2, engine::PadButton::RightShoulder));
  run.f.Step();
  in.Inject(InputEvent::PadUp(2, engine::PadButton::RightShoulder));
  run.f.Step(2);
  EXPECT_EQ(ControlBindings::ForRun().Of("Action"),
            (std::vector<InputBinding>{InputBinding::ForKey(Key::Space),
                                       InputBinding::ForPad(engine::PadControl::RightShoulder),
                                       InputBinding::ForPad(engine::PadControl::Button0)}));
  EXPECT_EQ(run.Slot(4, "Pad"), "Right shoulder / A");
  // The page's Reset button: the defaults, stored.
  ASSERT_TRUE(run.DownTo(run.Menu("Options/ControlsPage/Buttons/Reset")));
  run.Tap({Key::Return});
  EXPECT_EQ(ControlBindings::ForRun(), ControlBindings::Defaults());
  EXPECT_EQ(ControlBindings::Load(), ControlBindings::Defaults());
  EXPECT_EQ(run.Status(), "The default controls are back");
}

}  // namespace
}  // namespace game
