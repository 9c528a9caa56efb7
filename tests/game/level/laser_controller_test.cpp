// The laser hazard: its pulse in game time, which hits kill, aiming at the first ball of
// the player list, and letting go of the beam when it is destroyed.
#include "game/level/laser_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/laser_beam.h"
#include "engine/physics/circle_collider_2d.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "support/ball_fixture.h"
#include "support/shipped_content.h"

namespace gbtest {
namespace {

using game::LaserController;

// A laser at (0, 0) pointing along +x; `controller` holds extra members of the
// LaserController entry.
std::string LaserObject(const std::string& controller = "", const std::string& beam = "") {
  std::string b = R"({"type": "LaserBeam", "length": 30)" + (beam.empty() ? "" : ", " + beam) + "}";
  std::string c = R"({"type": "LaserController")" + (controller.empty() ? "" : ", " + controller) + "}";
  return R"({"name": "Laser", "components": [)" + b + ", " + c + "]}";
}

// A ball that stays where it is put.
std::string StillBall(const std::string& name, float x, float y) {
  BallOptions s;
  s.name = name;
  s.x = x;
  s.y = y;
  s.bodyType = "kinematic";
  return BallObject(s);
}

class LaserControllerTest : public ::testing::Test {
 protected:
  bool Load(const std::string& objects, int frames = 1) {
    return f.Load(BoardObject() + ", " + objects, frames);
  }
  LaserController* Laser() const { return f.Find("Laser")->GetComponent<LaserController>(); }
  engine::LaserBeam* Beam() const { return f.Find("Laser")->GetComponent<engine::LaserBeam>(); }
  int Deaths(const char* name) const { return f.Deaths(name)->lasers; }
  // A game manager with a player list holding `balls`, in that order.
  game::MultiplayerController* Players(std::vector<const char*> balls) {
    engine::GameObject* o = f.engine.CreateObject("GameManager");
    o->AddComponent<game::GameManager>();
    auto* players = o->AddComponent<game::MultiplayerController>();
    for (const char* b : balls) players->balls.emplace_back(f.Ball(b));
    return players;
  }

  BallFixture f;  // one frame is 0.02 s
};

// The beam's state over time, one sample after each frame, with the game time.
struct Sample {
  double time;
  bool on;
};

std::vector<double> SwitchTimes(const std::vector<Sample>& samples) {
  std::vector<double> times;
  for (size_t i = 1; i < samples.size(); ++i)
    if (samples[i].on != samples[i - 1].on) times.push_back(samples[i].time);
  return times;
}

TEST_F(LaserControllerTest, PulsesOffAndOnInGameTimeAndStandsStillWhenPaused) {
  ASSERT_TRUE(Load(R"({"name": "Glow", "active": true}, {"name": "Housing"}, )" +
                       LaserObject(R"("pulseStartingTime": 0.1, "pulseOffTime": 0.2, "pulseDuration": 0.3,
                                      "laserComponents": ["Glow", "Housing"])"),
                   0));
  engine::GameObject* glow = f.Find("Glow");
  engine::GameObject* housing = f.Find("Housing");
  std::vector<Sample> samples;
  auto sample = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      f.Step();
      const bool on = Beam()->enabled();
      EXPECT_EQ(glow->activeSelf(), on) << "at " << f.engine.time().time();
      EXPECT_EQ(housing->activeSelf(), on);
      samples.push_back({f.engine.time().time(), on});
    }
  };
  sample(1);
  const double start = samples.front().time;  // the pulse starts before the first frame
  EXPECT_TRUE(samples.front().on) << "as authored at first";
  sample(40);  // to 0.82 s
  f.engine.time().SetTimeScale(0);
  const size_t pausedFrom = samples.size();
  sample(100);
  for (size_t i = pausedFrom; i < samples.size(); ++i)
    ASSERT_EQ(samples[i].on, samples[pausedFrom - 1].on) << "paused: the pulse stands still";
  f.engine.time().SetTimeScale(1);
  sample(30);

  const std::vector<double> times = SwitchTimes(samples);
  ASSERT_GE(times.size(), 5u);
  const double expected[] = {0.1, 0.3, 0.6, 0.8, 1.1};  // off, on, off, on, off after the start
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(times[i] - start, expected[i], 1e-3) << "switch " << i;
}

TEST_F(LaserControllerTest, ZeroTimes) {
  struct Case {
    const char* name;
    const char* fields;
    int framesOff;  // frames sampled off out of 60
    int switches;
  };
  const Case cases[] = {
      {"both zero: never switches", R"("pulseStartingTime": 0.1)", 0, 0},
      // One frame off every 0.1 s (5 frames on, then one off).
      {"no off time: off for one frame", R"("pulseOffTime": 0, "pulseDuration": 0.1)", 10, 20},
      // One frame on every 0.1 s.
      {"no on time: on for one frame", R"("pulseOffTime": 0.1, "pulseDuration": 0)", 50, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BallFixture g;
    ASSERT_TRUE(g.Load(BoardObject() + ", " + LaserObject(c.fields), 0));
    auto* beam = g.Find("Laser")->GetComponent<engine::LaserBeam>();
    std::vector<Sample> samples;
    int off = 0;
    for (int i = 0; i < 60; ++i) {
      g.Step();
      samples.push_back({g.engine.time().time(), beam->enabled()});
      off += beam->enabled() ? 0 : 1;
    }
    EXPECT_EQ(off, c.framesOff);
    EXPECT_NEAR(static_cast<double>(SwitchTimes(samples).size()), c.switches, 1);
  }

  // A never-pulsing laser stays as authored, switched off included.
  BallFixture g;
  ASSERT_TRUE(
      g.Load(BoardObject() + R"(, {"name": "Laser", "components": [{"type": "LaserBeam", "enabled": false},
                                        {"type": "LaserController"}]})",
             30));
  EXPECT_FALSE(g.Find("Laser")->GetComponent<engine::LaserBeam>()->enabled());
}

TEST_F(LaserControllerTest, OnlyBallsDieOncePerHit) {
  // A decoy with a death controller but no "Ball" tag stands in the beam first.
  ASSERT_TRUE(Load(StillBall("Ball", 8, 0) + ", " + StillBall("Decoy", 4, 0) + ", " + LaserObject(), 0));
  f.Find("Decoy")->SetTag("Floor");
  f.Step(5);
  EXPECT_EQ(Deaths("Decoy"), 0) << "only objects tagged \"Ball\" die";
  EXPECT_EQ(Deaths("Ball"), 0) << "behind the decoy";

  f.Find("Decoy")->SetActive(false);
  f.Step(10);
  EXPECT_EQ(Deaths("Ball"), 1) << "one death for one hit, however long the beam stays on it";
  EXPECT_EQ(f.Deaths("Ball")->explosions + f.Deaths("Ball")->borders, 0);

  // The pulse takes the beam off and puts it back: a new hit.
  Laser()->TurnOffLaser();
  f.Step(3);
  EXPECT_EQ(Deaths("Ball"), 1);
  Laser()->TurnOnLaser();
  f.Step(3);
  EXPECT_EQ(Deaths("Ball"), 2);

  // A "Ball" object without a death controller is hit without harm.
  engine::GameObject* bare = f.engine.CreateObject("Bare");
  bare->SetTag("Ball");
  bare->transform().SetPosition(engine::Vec2{2, 0});
  bare->AddComponent<engine::CircleCollider2D>();
  f.Step(3);
  EXPECT_EQ(Beam()->hitCollider(), bare->GetComponent<engine::Collider2D>());
  EXPECT_EQ(Deaths("Ball"), 2);
}

TEST_F(LaserControllerTest, AimsAtTheFirstBallAndKillsWhicheverItHits) {
  // The beam starts pointing at the second ball; the first is above the laser.
  ASSERT_TRUE(Load(StillBall("First", 0, 6) + ", " + StillBall("Second", 6, 0) + ", " +
                       LaserObject(R"("rotateTwordsPlayer": true)"),
                   0));
  game::MultiplayerController* players = Players({"First", "Second"});
  f.Step(3);
  EXPECT_EQ(Beam()->target.Get(), f.Find("First"));
  EXPECT_TRUE(Beam()->turnTowardsTarget);
  EXPECT_EQ(Deaths("Second"), 1) << "hit on the first frame, before the beam turned";
  EXPECT_EQ(Deaths("First"), 1) << "then the beam turned to the first ball";

  // The second ball steps in between: the beam keeps its target but kills what it hits.
  f.Find("Second")->transform().SetPosition(engine::Vec2{0, 3});
  f.Step(3);
  EXPECT_EQ(Deaths("Second"), 2);
  EXPECT_EQ(Beam()->target.Get(), f.Find("First"));
  f.Find("Second")->transform().SetPosition(engine::Vec2{-6, 0});

  // The first ball leaves the player list: the next frame aims at the new first ball.
  players->RemoveBall(f.Ball("First"));
  f.Step(3);
  EXPECT_EQ(f.Find("First"), nullptr);
  EXPECT_EQ(Beam()->target.Get(), f.Find("Second"));
  EXPECT_NEAR(Beam()->transform().right().x, -1, 1e-4);
  EXPECT_EQ(Deaths("Second"), 3);
}

TEST_F(LaserControllerTest, AimsOnlyWithTheSwitchAndABallInThePlayerList) {
  ASSERT_TRUE(Load(StillBall("Ball", 0, 6) + ", " + LaserObject(R"("rotateTwordsPlayer": true)"), 3));
  EXPECT_FALSE(Beam()->target) << "no game manager";
  game::MultiplayerController* players = Players({});
  f.Step(3);
  EXPECT_FALSE(Beam()->target) << "an empty player list";
  Laser()->rotateTwordsPlayer = false;
  players->balls.emplace_back(f.Ball("Ball"));
  f.Step(3);
  EXPECT_FALSE(Beam()->target) << "the switch is off";
  EXPECT_FALSE(Beam()->turnTowardsTarget);
  Laser()->rotateTwordsPlayer = true;
  f.Step();
  EXPECT_EQ(Beam()->target.Get(), f.Find("Ball"));
}

TEST_F(LaserControllerTest, StopsListeningWhenDestroyed) {
  ASSERT_TRUE(Load(StillBall("Ball", 0, 6) + ", " + LaserObject(), 1));
  EXPECT_EQ(Beam()->hitListenerCount(), 1u);
  f.engine.Destroy(Laser());
  f.Step();
  EXPECT_EQ(Beam()->hitListenerCount(), 0u);
  f.Find("Ball")->transform().SetPosition(engine::Vec2{5, 0});
  f.Step(3);
  EXPECT_TRUE(Beam()->hasHit()) << "the beam still shines";
  EXPECT_EQ(Deaths("Ball"), 0) << "but nothing listens any more";

  // The whole laser object going at once is harmless too.
  BallFixture g;
  ASSERT_TRUE(g.Load(BoardObject() + ", " + StillBall("Ball", 5, 0) + ", " + LaserObject(), 2));
  ASSERT_EQ(g.Deaths("Ball")->lasers, 1);
  g.engine.Destroy(g.Find("Laser"));
  g.Step(3);
  EXPECT_EQ(g.Find("Laser"), nullptr);
}

}  // namespace
}  // namespace gbtest

namespace gbtest {
namespace {

TEST(LaserTemplateTest, PulsesWithItsMuzzleGlowAndKillsTheBall) {
  BallFixture f{gbtest::ShippedContent()};
  ASSERT_TRUE(f.Load(BoardObject() + ", " + StillBall("Ball", 5, 0) + R"(,
      {"template": "laser", "name": "Hazard", "transform": {"position": [0, 0]}},
      {"template": "laser", "name": "Steady", "transform": {"position": [0, 10], "rotation": 180},
       "overrides": {"LaserController": {"pulseOffTime": 0, "pulseDuration": 0}}})"));
  engine::GameObject* hazard = f.Find("Hazard");
  ASSERT_TRUE(hazard);
  auto* laser = hazard->GetComponent<LaserController>();
  auto* beam = hazard->GetComponent<engine::LaserBeam>();
  ASSERT_TRUE(laser && beam);
  EXPECT_EQ(laser->laser.Get(), beam);
  ASSERT_EQ(laser->laserComponents.size(), 1u);
  EXPECT_EQ(laser->laserComponents[0].Get(), f.Find("Hazard/Muzzle Glow"));
  EXPECT_EQ(f.Deaths("Ball")->lasers, 1) << "the beam leaves its own emitter and reaches the ball";

  auto* steady = f.Find("Steady")->GetComponent<engine::LaserBeam>();
  bool hazardWentOff = false, steadyWentOff = false;
  for (int i = 0; i < 250; ++i) {  // 5 s
    f.Step();
    if (!beam->enabled()) {
      hazardWentOff = true;
      EXPECT_FALSE(f.Find("Hazard/Muzzle Glow")->activeSelf());
    }
    steadyWentOff |= !steady->enabled();
  }
  EXPECT_TRUE(hazardWentOff);
  EXPECT_FALSE(steadyWentOff) << "a copy with both pulse times 0 stays on";
  EXPECT_EQ(f.Deaths("Ball")->lasers, 2) << "hit again when the pulse came back on";
}

}  // namespace
}  // namespace gbtest
