// Camera framing: the size fitted to the aspect ratio, the on-screen-controls offset of
// the game camera, and the camera holder that the ball's off-screen check looks through.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "game/effects/camera_controller.h"
#include "game/effects/camera_size_fixer.h"
#include "game/effects/perlin_shake.h"
#include "support/ball_fixture.h"
#include "support/shipped_content.h"

namespace gbtest {
namespace {

using game::ControllerType;

std::string CameraObject(const std::string& name, const std::string& fixerFields, float y = 2) {
  return R"({"name": ")" + name + R"(", "transform": {"position": [1, )" + std::to_string(y) +
         R"(, -10]}, "components": [{"type": "Camera", "orthographicSize": 5},
          {"type": "CameraSizeFixer")" +
         fixerFields + "}]}";
}

struct FramingScene {
  BallFixture f;
  engine::Camera* game = nullptr;
  engine::Camera* other = nullptr;
  game::GameManager* gm = nullptr;

  void Load(bool withManager) {
    std::string objects =
        CameraObject("GameCamera", R"(, "isGameCamera": true, "onScreenControlOrthoOffset": 2,
                                     "onScreenControlYOffset": 1.5)") +
        ", " +
        CameraObject("OtherCamera", R"(, "onScreenControlOrthoOffset": 2, "onScreenControlYOffset": 1.5)");
    if (withManager) objects += R"(, {"name": "GameManager", "components": [{"type": "GameManager"}]})";
    ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[" + objects + "]")));
    game = f.Find("GameCamera")->GetComponent<engine::Camera>();
    other = f.Find("OtherCamera")->GetComponent<engine::Camera>();
    gm = game::GameManager::instance.Get();
  }
  void Aspect(float a) {
    game->SetAspect(a);
    other->SetAspect(a);
    f.Step(1);
  }
};

TEST(CameraSizeFixerTest, NarrowScreensGetMoreHeightWideOnesKeepTheAuthoredSize) {
  FramingScene s;
  s.Load(false);
  const struct {
    const char* name;
    float aspect, size;
  } cases[] = {
      {"4:3", 4 / 3.0f, 5 * (16 / 9.0f) / (4 / 3.0f)},  // about 6.67
      {"16:9", 16 / 9.0f, 5},
      {"21:9", 21 / 9.0f, 5},
      {"portrait 9:16", 9 / 16.0f, 5 * (16 / 9.0f) / (9 / 16.0f)},
      {"4:3 again", 4 / 3.0f, 6.6666667f},  // refitted from the authored size, not the last fit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.Aspect(c.aspect);
    EXPECT_NEAR(s.game->orthographicSize, c.size, 1e-4);
    EXPECT_NEAR(s.other->orthographicSize, c.size, 1e-4);
    // The visible width is never less than that of a 16:9 screen of size 5.
    EXPECT_GE(s.game->orthographicSize * 2 * c.aspect, 10 * 16 / 9.0f - 1e-3);
  }
}

TEST(CameraSizeFixerTest, OnScreenControlsPullTheGameCameraBackAndUpAndSwitchingBackRestores) {
  FramingScene s;
  s.Load(true);
  ASSERT_NE(s.gm, nullptr);
  s.gm->controllerTypeUsed = ControllerType::XBOXOne;
  s.Aspect(21 / 9.0f);
  EXPECT_FLOAT_EQ(s.game->orthographicSize, 5);

  s.gm->controllerTypeUsed = ControllerType::OnScreen;
  s.f.Step(1);
  EXPECT_FLOAT_EQ(s.game->orthographicSize, 7);
  EXPECT_EQ(s.game->transform().position(), (engine::Vec3{1, 3.5f, -10}));
  EXPECT_FLOAT_EQ(s.other->orthographicSize, 5);  // not the game camera: never reacts
  EXPECT_EQ(s.other->transform().position(), (engine::Vec3{1, 2, -10}));

  s.Aspect(4 / 3.0f);  // the offset counts in the aspect fit
  EXPECT_NEAR(s.game->orthographicSize, 7 * (16 / 9.0f) / (4 / 3.0f), 1e-4);

  s.gm->controllerTypeUsed = ControllerType::Keyboard;
  s.f.Step(1);
  EXPECT_NEAR(s.game->orthographicSize, 5 * (16 / 9.0f) / (4 / 3.0f), 1e-4);
  EXPECT_EQ(s.game->transform().position(), (engine::Vec3{1, 2, -10}));
}

TEST(CameraSizeFixerTest, OnScreenAlreadyInUseAppliesInTheFirstFrame) {
  FramingScene s;
  s.Load(true);
  s.gm->controllerTypeUsed = ControllerType::OnScreen;
  s.Aspect(16 / 9.0f);
  EXPECT_FLOAT_EQ(s.game->orthographicSize, 7);
  EXPECT_EQ(s.game->GetComponent<game::CameraSizeFixer>()->prevControllerType, ControllerType::OnScreen);
}

const std::string kMainCamera =
    R"({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "orthographicSize": 5}]})";
// A camera high above the origin (its view: y 15 to 25), named by the holder.
const std::string kHolder =
    R"({"name": "Cameras", "components": [{"type": "CameraController", "mainCamera": "Cameras/High"}],
        "children": [{"name": "High", "transform": {"position": [0, 20, -10]},
                      "components": [{"type": "Camera", "orthographicSize": 5}]}]})";

TEST(CameraControllerTest, TheBallLooksThroughTheHoldersMainCamera) {
  // A ball at the origin with south gravity is inside the tagged main camera's view but
  // below the holder's camera: it dies only with the holder there.
  for (bool withHolder : {false, true}) {
    SCOPED_TRACE(withHolder ? "with holder" : "without holder");
    BallFixture f;
    std::string objects =
        kMainCamera + ", " + BoardObject("gravitySouth") + ", " + BallObject({.bodyType = "kinematic"});
    if (withHolder) objects += ", " + kHolder;
    ASSERT_TRUE(f.Load(objects, 1));
    f.Ball()->SouthGravity();
    f.Step(2);
    EXPECT_EQ(f.Deaths()->borders > 0, withHolder);
    if (withHolder) {
      EXPECT_EQ(game::CameraController::instance->mainCamera.Get(),
                f.Find("Cameras/High")->GetComponent<engine::Camera>());
      EXPECT_EQ(game::CameraController::GameCamera(), game::CameraController::instance->mainCamera.Get());
    } else {
      EXPECT_EQ(game::CameraController::GameCamera(), engine::Camera::main());
    }
  }
}

TEST(CameraControllerTest, LastHolderToStartWinsAndAGoneHolderFallsBack) {
  BallFixture f;
  ASSERT_TRUE(f.Load(kMainCamera + ", " + kHolder, 1));
  game::CameraController* first = game::CameraController::instance.Get();
  ASSERT_NE(first, nullptr);
  engine::GameObject* second = f.engine.CreateObject("Second");
  auto* holder = second->AddComponent<game::CameraController>();
  EXPECT_EQ(game::CameraController::instance.Get(), first);  // not before its first frame
  f.Step(1);
  EXPECT_EQ(game::CameraController::instance.Get(), holder);
  // No main camera set on the newest holder: the engine's main camera.
  EXPECT_EQ(game::CameraController::GameCamera(), engine::Camera::main());
  f.engine.Destroy(second);
  f.Step(1);
  EXPECT_FALSE(game::CameraController::instance);
  EXPECT_EQ(game::CameraController::GameCamera(), engine::Camera::main());
}

}  // namespace
}  // namespace gbtest

namespace gbtest {
namespace {

TEST(PracticeCameraTest, ThePracticeSceneShakesItsRigAndLooksThroughItsCamera) {
  engine::EngineConfig c;
  c.assetsRoot = gbtest::ShippedAssets();
  BallFixture f(c);
  f.dt = 1 / 60.0f;
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("Practice"));
  engine::GameObject* rig = f.Find("Camera Rig");
  ASSERT_NE(rig, nullptr);
  const engine::Vec3 rest = rig->transform().localPosition();
  ASSERT_TRUE(game::PerlinShake::instance);
  game::PerlinShake* shake = game::PerlinShake::instance.Get();
  EXPECT_EQ(&shake->gameObject(), rig);
  // The ball comes into play and lands: the shakes move the rig and stop. A landing
  // within the spawn's shake interrupts it, and the rig then rests where the spawn shake
  // had got to, so the rig ends near its start rather than exactly on it.
  bool shook = false;
  for (int i = 0; i < 600; ++i) {
    f.Step(1);
    shook = shook || rig->transform().localPosition() != rest;
    if (shook && shake->currentState == game::PerlinShake::State::normal) break;
  }
  EXPECT_TRUE(shook);
  EXPECT_EQ(shake->currentState, game::PerlinShake::State::normal);
  const engine::Vec3 drift = rig->transform().localPosition() - rest;
  EXPECT_LE(std::fabs(drift.x), 0.3f);
  EXPECT_LE(std::fabs(drift.y), 0.3f);
  EXPECT_EQ(drift.z, 0);
  EXPECT_EQ(game::CameraController::GameCamera(),
            f.Find("Camera Rig/Main Camera")->GetComponent<engine::Camera>());
  EXPECT_EQ(game::CameraController::GameCamera(), engine::Camera::main());
}

}  // namespace
}  // namespace gbtest
