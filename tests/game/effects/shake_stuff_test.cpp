// The decorative jitter: a new one-second tween to a random point right of the start
// every 0.1 s of game time.
#include "game/effects/shake_stuff.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/tween/tween_system.h"

namespace {

TEST(ShakeStuffTest, StartsAMoveEveryTenthOfASecondWithinOneUnitToTheRight) {
  engine::Engine e;
  engine::GameObject* o = e.CreateObject("Leaf");
  o->transform().SetPosition(engine::Vec3{3, -2, 1});
  auto* jitter = o->AddComponent<game::ShakeStuff>();
  engine::TweenSystem& tweens = *e.tweens();

  e.RunFrames(1, 0.05f);
  EXPECT_EQ(jitter->originalPosition, (engine::Vec2{3, -2}));
  EXPECT_FALSE(tweens.HasTween(*o));
  e.RunFrames(2, 0.05f);  // 0.15 s: past 0.1 s once
  EXPECT_EQ(tweens.CountOn(*o), 1);
  EXPECT_EQ(jitter->time, 0);
  e.RunFrames(20, 0.05f);  // a second more: the earlier moves still run alongside
  const int running = tweens.CountOn(*o);
  EXPECT_GE(running, 6);
  EXPECT_LE(running, 10);
  float lo = 10, hi = -10;
  for (int i = 0; i < 200; ++i) {
    e.RunFrames(1, 0.05f);
    const engine::Vec3 p = o->transform().position();
    ASSERT_EQ(p.y, -2);
    ASSERT_EQ(p.z, 1);
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  EXPECT_GE(lo, 3);
  EXPECT_LE(hi, 4);
  EXPECT_GT(hi - lo, 0.2f);  // it does move about

  e.time().SetTimeScale(0);
  const engine::Vec3 held = o->transform().position();
  const int before = tweens.CountOn(*o);
  e.RunFrames(10, 0.05f);
  EXPECT_EQ(o->transform().position(), held);
  EXPECT_EQ(tweens.CountOn(*o), before);
}

}  // namespace
