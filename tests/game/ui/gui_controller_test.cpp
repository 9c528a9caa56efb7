// The HUD object: one per run of scenes, and its texts kept on the camera's view.
#include "game/ui/gui_controller.h"

#include <gtest/gtest.h>

#include "game/core/core_fixture.h"

namespace game {
namespace {

std::string Hud(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "GUIController", "timeText": ")" + name +
         R"(/Time"}], "children": [{"name": "Time", "transform": {"position": [-4, 4]},
                                     "components": [{"type": "TextRenderer"}]}]})";
}

TEST(GUIControllerTest, TheFirstHudStaysASecondOneRemovesItself) {
  gbtest::CoreFixture f;
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene("[" + Hud("First") + "," + Hud("Second") + "]")));
  f.Step();
  ASSERT_NE(GUIController::instance.Get(), nullptr);
  EXPECT_EQ(&GUIController::instance->gameObject(), f.Find("First"));
  EXPECT_EQ(f.Find("Second"), nullptr);
  // The next scene's HUD takes over once the old scene is gone.
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene("[" + Hud("Next") + "]"), "Other"));
  f.Step();
  EXPECT_EQ(&GUIController::instance->gameObject(), f.Find("Next"));
}

TEST(GUIControllerTest, FollowsTheMainCameraAndItsSize) {
  gbtest::CoreFixture f;
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(
      R"([{"name": "Cam", "tag": "MainCamera", "transform": {"position": [3, -2, -10]},
           "components": [{"type": "Camera", "orthographicSize": 10}]},)" +
      Hud("HUD") + "]")));
  f.Step();
  engine::GameObject* time = f.Find("HUD/Time");
  EXPECT_EQ(time->transform().position().xy(), (engine::Vec2{3 - 8, -2 + 8}));  // twice the layout size
  f.Find("Cam")->transform().SetPosition(engine::Vec2{-1, 0});
  f.Step();
  EXPECT_EQ(time->transform().position().xy(), (engine::Vec2{-1 - 8, 8}));
}

}  // namespace
}  // namespace game
