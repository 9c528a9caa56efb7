// The shipped demo scene played headless: pushed and jumped about as hard as the input
// allows, the pusher stays in its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/input/input.h"
#include "support/core_fixture.h"

namespace game {
namespace {

using engine::InputEvent;
using engine::Key;

struct Push {
  const char* name;
  Key key;
};
void PrintTo(const Push& p, std::ostream* os) {
  *os << p.name;
}

class DemoSceneTest : public ::testing::TestWithParam<Push> {};

TEST_P(DemoSceneTest, ThePusherStaysInItsBoxUnderAirJumpsAndALongPush) {
  engine::EngineConfig config;
  config.assetsRoot = std::string(GRAVBALL_SOURCE_DIR) + "/assets";
  gbtest::CoreFixture f(config);
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("Demo"));
  engine::GameObject* pusher = f.Find("Pusher");
  ASSERT_NE(pusher, nullptr);
  engine::Input& in = *f.engine.input();
  in.Inject(InputEvent::KeyDown(GetParam().key));
  float highest = -1e9f;
  for (int i = 0; i < 300; ++i) {  // a jump every 8 frames for 40 s: each one adds speed
    in.Inject(InputEvent::KeyDown(Key::UpArrow));
    f.Step();
    in.Inject(InputEvent::KeyUp(Key::UpArrow));
    f.Step(7);
    const engine::Vec2 p = pusher->transform().position().xy();
    highest = std::max(highest, p.y);
    ASSERT_TRUE(p.x > -10 && p.x < 10 && p.y > -4.5f && p.y < 8.5f)
        << "left the box at (" << p.x << ", " << p.y << ") after " << (i + 1) * 8 << " frames";
  }
  EXPECT_GT(highest, 5) << "the jumps did lift it";
}

INSTANTIATE_TEST_SUITE_P(Directions, DemoSceneTest,
                         ::testing::Values(Push{"Right", Key::RightArrow}, Push{"Left", Key::LeftArrow}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
