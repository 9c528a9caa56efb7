// Extreme physical values: refused in files with file, object, component and field named;
// shapes too large to build make none; bodies whose state stops being finite during play
// leave the simulation with one warning; rays from far out see nothing; shapes far from
// their body for their size get a positive inertia. None of it may reach Box2D's
// assertions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/engine_components.h"
#include "engine/platform/log.h"
#include "physics_test_scene.h"
#include "support/scene_fixture.h"

namespace engine::physics_test {
namespace {

// Joins the captured lines for failure messages; GoogleTest evaluates streamed text only when a
// check fails.
std::string Lines(const LogCapture& log) {
  std::string out;
  for (const auto& l : log.Lines()) out += "  " + l + "\n";
  return out;
}

// One refused value: the component's JSON as it stands in the scene, and the exact message it must
// produce. Both are string literals, so plain pointers suffice.
struct ExtremeField {
  const char* component;  // a component entry, e.g. {"type": "BoxCollider2D", "size": [1e30, 1]}
  const char* line;       // what follows `scenes/Test.json: object "Thing": `
};

TEST(PhysicalFieldLimits, ExtremeValuesAreRefusedNamingFileObjectComponentAndField) {
  // Scene files name components by type, so the types have to be registered before a scene is
  // loaded.
  RegisterEngineComponents();
  // Messages print numbers in short form, whatever the file's spelling: 1e9 becomes 1e+09 and a
  // limit of a million 1e+06, while 10000 stays as it is. The lines are compared whole, so a
  // changed limit or number format must be changed here too.
  const ExtremeField cases[] = {
      {R"({"type": "BoxCollider2D", "size": [1e30, 1]})",
       R"(component "BoxCollider2D": field "size": value 1e+30 is out of range (0 to 10000))"},
      {R"({"type": "BoxCollider2D", "size": [1, 1e19]})",
       R"(component "BoxCollider2D": field "size": value 1e+19 is out of range (0 to 10000))"},
      {R"({"type": "BoxCollider2D", "size": [1, 1], "offset": [3.4e38, 0]})",
       R"(component "BoxCollider2D": field "offset": value 3.4e+38 is out of range (-100000 to 100000))"},
      {R"({"type": "CircleCollider2D", "radius": -1})",
       R"(component "CircleCollider2D": field "radius": value -1 is out of range (0 to 10000))"},
      {R"({"type": "CircleCollider2D", "density": 1e9})",
       R"(component "CircleCollider2D": field "density": value 1e+09 is out of range (0 to 1e+06))"},
      {R"({"type": "PolygonCollider2D", "points": [[0, 0], [1e6, 0], [0, 1]]})",
       R"(component "PolygonCollider2D": field "points": value 1e+06 is out of range (-100000 to 100000))"},
      {R"({"type": "Rigidbody2D", "mass": 1e30})",
       R"(component "Rigidbody2D": field "mass": value 1e+30 is out of range (0 to 1e+06))"},
      {R"({"type": "Rigidbody2D", "gravityScale": -1e19})",
       R"(component "Rigidbody2D": field "gravityScale": value -1e+19 is out of range (-1000 to 1000))"},
      {R"({"type": "Rigidbody2D", "drag": -0.5})",
       R"(component "Rigidbody2D": field "drag": value -0.5 is out of range (0 to 10000))"},
  };
  for (const ExtremeField& c : cases) {
    // A new capture and a new scene for each case, so the count of 1 belongs to this case alone.
    LogCapture log;
    gbtest::SceneFixture f;
    const std::string scene = gbtest::SceneFixture::Scene(
        std::string(R"([{"name": "Thing", "components": [)") + c.component + "]}]");
    EXPECT_FALSE(f.LoadScene(scene)) << c.component;
    const std::string line = std::string("scenes/Test.json: object \"Thing\": ") + c.line;
    EXPECT_EQ(log.Count(line), 1) << "expected: " << line << "\nlogged:\n" << Lines(log);
    // A refused scene leaves nothing behind, not even the object whose component was at fault.
    EXPECT_EQ(f.engine.objectCount(), 0u);
  }
}

TEST(PhysicalFieldLimits, TransformsAreLimitedAndValuesAtTheLimitsLoad) {
  RegisterEngineComponents();
  struct Case {
    const char* transform;
    const char* line;  // nullptr: loads
  } cases[] = {
      {R"({"position": [1e30, 0]})",
       R"(field "transform.position": value 1e+30 is out of range (-100000 to 100000))"},
      {R"({"scale": 3.4e38})", R"(field "transform.scale": value 3.4e+38 is out of range (-1000 to 1000))"},
      {R"({"scale": [1, -1e4]})", R"(field "transform.scale": value -10000 is out of range (-1000 to 1000))"},
      {R"({"position": [100000, -100000, 5], "scale": [1000, -1000]})", nullptr},
  };
  for (const Case& c : cases) {
    LogCapture log;
    gbtest::SceneFixture f;
    const std::string scene = gbtest::SceneFixture::Scene(std::string(R"([{"name": "Thing", "transform": )") +
                                                          c.transform + R"(, "components": [
        {"type": "Rigidbody2D", "mass": 1000000}, {"type": "BoxCollider2D", "size": [10000, 0.5]}]}])");
    // One check for both outcomes: a case without an expected line must load, one with a line must
    // not.
    EXPECT_EQ(f.LoadScene(scene), c.line == nullptr) << c.transform << "\n" << Lines(log);
    if (c.line) {
      const std::string line = std::string("scenes/Test.json: object \"Thing\": ") + c.line;
      EXPECT_EQ(log.Count(line), 1) << "expected: " << line << "\nlogged:\n" << Lines(log);
    } else {
      // The largest box at the largest scale is too big to be a shape, and says so.
      f.Step(3);
      // Each value is legal alone, but 10000 times a scale of 1000 makes a box 10 million units
      // wide. The scene loads, the shape is not built, and the warning must appear exactly once.
      EXPECT_EQ(log.CountPrefix("BoxCollider2D on 'Thing': size or position too large"), 1) << Lines(log);
    }
  }
}

// Box2D sums a body's inertia about its origin in float and takes the centre's share away
// again: a shape far from its body for its size lost its own inertia there and tripped
// Box2D's assertion (m_I > 0). The body's mass is summed in double instead.
TEST(PhysicalFieldLimits, ShapesFarFromTheirBodyKeepAPositiveInertiaAndPlay) {
  RegisterEngineComponents();
  const float disc = 0.5f * 2 * 0.5f * 0.5f;  // m r^2 / 2 of a 2 kg disc of radius 0.5
  struct Case {
    const char* name;
    const char* thing;  // the body object's "transform" and "components" entries, and more
    float inertia;      // the exact inertia about the centre; 0: positive is enough
  } cases[] = {
      {"circle 130 m off", R"("components": [{"type": "Rigidbody2D", "mass": 2},
         {"type": "CircleCollider2D", "radius": 0.5, "offset": [123.4, -56.7]}])",
       disc},
      {"circle on a child 130 m off", R"("components": [{"type": "Rigidbody2D", "mass": 2}],
         "children": [{"name": "Shape", "transform": {"position": [123.4, -56.7]},
                       "components": [{"type": "CircleCollider2D", "radius": 0.5}]}])",
       disc},
      {"tiny circle 100 km off", R"("components": [{"type": "Rigidbody2D"},
         {"type": "CircleCollider2D", "radius": 0.01, "offset": [100000, 0]}])",
       0},
      {"tiny box 100 km off, mass from density",
       R"("components": [{"type": "Rigidbody2D", "useAutoMass": true},
         {"type": "BoxCollider2D", "size": [0.02, 0.02], "offset": [-100000, 100000]}])",
       0},
      {"tiny polygon 100 km off", R"("components": [{"type": "Rigidbody2D"},
         {"type": "PolygonCollider2D", "points": [[99999.9, 0], [100000, 0], [100000, 0.1]]}])",
       0},
      {"tiny circle on a child 58 km off", R"("components": [{"type": "Rigidbody2D"}],
         "children": [{"name": "Shape", "transform": {"position": [-50000, 30000]},
                       "components": [{"type": "CircleCollider2D", "radius": 0.01}]}])",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    gbtest::SceneFixture f;
    ASSERT_TRUE(
        f.LoadScene(gbtest::SceneFixture::Scene(std::string(R"([{"name": "Thing", )") + c.thing + "}]")))
        << Lines(log);
    Rigidbody2D* rb = f.Find("Thing")->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(rb);
    const float inertia = rb->inertia();
    EXPECT_TRUE(inertia > 0 && std::isfinite(inertia)) << inertia;
    if (c.inertia > 0) {
      EXPECT_NEAR(inertia, c.inertia, c.inertia * 0.01);
    }
    // It turns under a torque and stays in the simulation.
    rb->SetGravityScale(0);
    rb->AddTorque(1e-6f, ForceMode2D::Impulse);
    f.Step(3);
    EXPECT_TRUE(rb->simulated());
    EXPECT_TRUE(std::isfinite(rb->angularVelocity()));
    EXPECT_GT(rb->angularVelocity(), 0);
    // The centre of mass sits on the shape.
    EXPECT_GT(std::fabs(rb->centerOfMass().x), 100);
  }
}

class NonFiniteBodyTest : public ::testing::Test, public PhysicsScene {};

TEST_F(NonFiniteBodyTest, ABodyThatStopsBeingFiniteLeavesTheSimulationWithOneWarning) {
  Box("Floor", {0, -0.5f}, {20, 1});
  // A bystander that lives through all the cases; it shows that removing a spoiled body leaves the
  // others simulated.
  GameObject* resting = Ball("Resting", {0, 0.5f});
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*spoil)(Rigidbody2D&);
  } cases[] = {
      {"NanVelocity",
       [](Rigidbody2D& b) {
         b.SetVelocity({std::numeric_limits<float>::quiet_NaN(), 0});
       }},
      {"InfiniteSpin", [](Rigidbody2D& b) { b.SetAngularVelocity(std::numeric_limits<float>::infinity()); }},
      {"OverflowingImpulses",
       [](Rigidbody2D& b) {
         // A float ends near 3.4e38. Each impulse of 3e38 still fits, but their sum of 6e38
         // overflows to infinity.
         b.AddForce({3e38f, 0}, ForceMode2D::Impulse);
         b.AddForce({3e38f, 0}, ForceMode2D::Impulse);
       }},
      // Finite until the step integrates the force: found after the step, not before.
      {"OverflowingForce",
       [](Rigidbody2D& b) {
         // Forces only add up until the step, so the velocity is still finite when the step
         // starts, unlike in the impulse case above.
         b.AddForce({3e38f, 0});
         b.AddForce({3e38f, 0});
       }},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // All cases share one world, and the bodies spoiled earlier remain in it. The case's name
    // becomes the object's name, which tells their warnings apart.
    GameObject* o = Ball(c.name, {3, 2});
    // Lets the ball fall normally first, so that it has an ordinary finite pose to keep when it is
    // spoiled.
    Steps(2);
    c.spoil(*Body(o));
    // More than one step, so that a warning repeated on each step would break the count of 1
    // below.
    Steps(3);
    EXPECT_FALSE(Body(o)->simulated()) << c.name;
    // Its last finite pose stays on the Transform.
    EXPECT_TRUE(std::isfinite(o->transform().position().x) && std::isfinite(o->transform().rotation()))
        << c.name;
    EXPECT_EQ(log.Count(std::string("physics: the body of '") + c.name +
                        "' has a non-finite position or velocity; it is taken out of the simulation"),
              1)
        << c.name << "\n"
        << Lines(log);
    // Queries and the rest of the world carry on.
    EXPECT_TRUE(world().Raycast({0, 3}, {0, -1}, 10).has_value());
    EXPECT_TRUE(Body(resting)->simulated());
    EXPECT_TRUE(std::isfinite(resting->transform().position().y));
  }
}

TEST_F(NonFiniteBodyTest, RaysFromFarOutOrFromNowhereSeeNothing) {
  Box("Floor", {0, -0.5f}, {20, 1});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(world().Raycast({1e30f, 0}, {0, -1}, 1).has_value());
  EXPECT_FALSE(world().Raycast({nan, 0}, {0, -1}, 1).has_value());
  // At 1e30 a float cannot resolve a distance of 1: 1e30 - 1 is 1e30 again, so the ray's end
  // equals its start. Box2D asserts that a ray has length, so such a ray must be turned away
  // before it gets there.
  EXPECT_TRUE(world().RaycastAll({0, 1e30f}, {0, -1}, 1).empty());
  // The control: without it, a Raycast that always came back empty would pass the checks above.
  EXPECT_TRUE(world().Raycast({0, 3}, {0, -1}, 10).has_value()) << "an ordinary ray still hits";
}

}  // namespace
}  // namespace engine::physics_test
