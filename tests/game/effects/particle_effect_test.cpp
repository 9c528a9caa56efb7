// The scene portal's particle burst through the frame loop: reset on activation, one
// push in the first frame, gathering at the target, the explosion and the switch-off,
// the finish of an empty effect, an explosion still showing, and the slerp it moves by.
#include "game/effects/particle_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/rigidbody_2d.h"
#include "support/core_fixture.h"

namespace game {
namespace {

std::string Particle(const std::string& name, float x, float y) {
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", " +
         std::to_string(y) +
         R"(, 0], "rotation": 30, "scale": 0.4},
    "components": [{"type": "Rigidbody2D", "gravityScale": 0, "mass": 1},
                   {"type": "CircleCollider2D", "radius": 0.1}]})";
}

// An effect at (0, 0) with `particles` (a JSON list of child objects and their paths),
// flying to a target at (4, 0); the explosion sits elsewhere, switched off.
std::string EffectScene(const std::string& children, const std::string& paths, bool explosionActive = false) {
  return gbtest::SceneFixture::Scene(R"([
    {"name": "Target", "transform": {"position": [4, 0, 0]}},
    {"name": "Explosion", "active": )" +
                                     std::string(explosionActive ? "true" : "false") + R"(,
     "transform": {"position": [-9, -9, 0]}},
    {"name": "Effect", "active": false,
     "components": [{"type": "ParticleEffect", "particles": )" +
                                     paths + R"(, "target": "Target",
                     "explosion": "Explosion"}],
     "children": [)" + children + R"(]}])");
}

class ParticleEffectTest : public ::testing::Test {
 protected:
  ParticleEffect* effect() { return f.Find("Effect")->GetComponent<ParticleEffect>(); }
  // Steps until the effect switches itself off; the number of frames, or -1.
  int RunUntilOff(int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      f.Step();
      if (!f.Find("Effect")->activeSelf()) return i;
    }
    return -1;
  }
  gbtest::CoreFixture f;
};

TEST_F(ParticleEffectTest, AnEffectWithoutParticlesFinishesInItsFirstGatheringFrame) {
  ASSERT_TRUE(f.LoadScene(EffectScene("", "[]")));
  f.Find("Effect")->SetActive(true);
  f.Step(11);  // 0.183 s: still the burst phase
  EXPECT_TRUE(f.Find("Effect")->activeSelf());
  EXPECT_FALSE(f.Find("Explosion")->activeSelf());
  f.Step();  // 0.2 s
  EXPECT_FALSE(f.Find("Effect")->activeSelf());
  EXPECT_TRUE(f.Find("Explosion")->activeSelf());
  EXPECT_EQ(f.Find("Explosion")->transform().position(), (engine::Vec3{4, 0, 0}));
}

TEST_F(ParticleEffectTest, AnExplosionStillShowingIsNeitherMovedNorRestartedButTheEffectEnds) {
  ASSERT_TRUE(f.LoadScene(EffectScene("", "[]", /*explosionActive=*/true)));
  uint64_t version = f.Find("Explosion")->transform().version();
  f.Find("Effect")->SetActive(true);
  EXPECT_EQ(RunUntilOff(), 12);
  EXPECT_EQ(f.Find("Explosion")->transform().position(), (engine::Vec3{-9, -9, 0}));
  EXPECT_EQ(f.Find("Explosion")->transform().version(), version);
}

TEST_F(ParticleEffectTest, ParticlesBurstGatherAtTheTargetAndAReplayStartsFromTheAuthoredLayout) {
  ASSERT_TRUE(f.LoadScene(EffectScene(
      Particle("P1", 0.3f, 0) + ", " + Particle("P2", -0.2f, 0.1f) + ", " + Particle("P3", 0, -0.3f),
      R"(["Effect/P1", "Effect/P2", "Effect/P3"])")));
  engine::GameObject* p1 = f.Find("Effect/P1");
  f.Find("Effect")->SetActive(true);
  ParticleEffect* e = effect();
  ASSERT_EQ(e->particleBodies.size(), 3u);
  EXPECT_EQ(e->position[0], (engine::Vec2{0.3f, 0}));
  EXPECT_FLOAT_EQ(e->rotations[0], 30);

  f.Step();  // the push is given in the first frame and acts in the next physics step
  EXPECT_TRUE(e->runOnce);
  f.Step(3);
  for (const char* p : {"Effect/P1", "Effect/P2", "Effect/P3"}) {
    SCOPED_TRACE(p);
    EXPECT_GT(f.Find(p)->GetComponent<engine::Rigidbody2D>()->velocity().Length(), 1.0f);
  }

  f.Step(8);  // the first gathering frame: particles stopped, shrinking together
  EXPECT_EQ(p1->GetComponent<engine::Rigidbody2D>()->velocity(), (engine::Vec2{0, 0}));
  EXPECT_LT(e->fadeValue, 0.5f);
  EXPECT_FLOAT_EQ(p1->transform().localScale().x,
                  e->fadeValue + 0.2f * f.dt);  // P1 shrinks first in the frame

  int frames = RunUntilOff();
  ASSERT_GT(frames, 0) << "the particles never reached the target";
  EXPECT_TRUE(f.Find("Explosion")->activeSelf());
  EXPECT_EQ(f.Find("Explosion")->transform().position(), (engine::Vec3{4, 0, 0}));
  EXPECT_FALSE(p1->activeSelf());
  EXPECT_LE(e->time, 1.25f);  // the cloud reaches the target within about a second

  // A second play: the arrived particles are back on, in their authored layout and size.
  f.Find("Explosion")->SetActive(false);
  f.Find("Effect")->transform().SetPosition(engine::Vec3{0, 0, 0});
  f.Find("Effect")->SetActive(true);
  EXPECT_TRUE(p1->activeSelf());
  EXPECT_EQ(p1->transform().localPosition(), (engine::Vec3{0.3f, 0, 0}));
  EXPECT_FLOAT_EQ(p1->transform().localRotation(), 30);
  EXPECT_FLOAT_EQ(p1->transform().localScale().x, 0.4f);
  EXPECT_EQ(e->time, 0);
  EXPECT_FALSE(e->runOnce);
  EXPECT_EQ(e->fadeValue, 0.5f);
  EXPECT_GT(RunUntilOff(), 0);
}

TEST_F(ParticleEffectTest, WhilePausedTheClockStandsStillButTheCloudStillContractsAndFlies) {
  ASSERT_TRUE(f.LoadScene(EffectScene(Particle("P1", 0.3f, 0), R"(["Effect/P1"])")));
  f.Find("Effect")->SetActive(true);
  f.Step(13);  // into the gathering phase
  ParticleEffect* e = effect();
  float time = e->time, fade = e->fadeValue;
  float distance = f.Find("Effect/P1")->transform().localPosition().Length();
  float x = f.Find("Effect")->transform().position().x;
  f.engine.time().SetTimeScale(0);
  f.Step();
  EXPECT_EQ(e->time, time);
  EXPECT_EQ(e->fadeValue, fade);
  EXPECT_NEAR(f.Find("Effect/P1")->transform().localPosition().Length(), distance * 0.9f, 1e-4f);
  EXPECT_GT(f.Find("Effect")->transform().position().x, x);
  f.engine.time().SetTimeScale(1);
}

TEST(ParticleEffectSlerp, TurnsTheDirectionAndMovesTheLengthLinearly) {
  struct Case {
    engine::Vec3 from, to;
    float t;
    engine::Vec3 expected;
  };
  const float h = std::sqrt(0.5f);
  for (const Case& c : {
           Case{{2, 0, 0}, {0, 0, 0}, 0.1f, {1.8f, 0, 0}},       // toward the centre: a tenth shorter
           Case{{1, 0, 0}, {0, 3, 0}, 0.5f, {2 * h, 2 * h, 0}},  // half the angle, half way in length
           Case{{1, 0, 0}, {0, 1, 0}, 2.0f, {0, 1, 0}},          // factor limited to 1
           Case{{1, 0, 0}, {0, 1, 0}, -1.0f, {1, 0, 0}},         // and to 0
           Case{{1, 0, 0}, {-1, 0, 0}, 0.5f, {0, 1, 0}},         // opposite: turns in the drawing plane
           Case{{0, 0, 0}, {4, 0, 0}, 0.25f, {1, 0, 0}},
       }) {
    engine::Vec3 got = ParticleEffect::Slerp(c.from, c.to, c.t);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
  }
}

}  // namespace
}  // namespace game
