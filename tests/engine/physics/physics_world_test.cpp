/*
 * Checks behaviour of the world as a whole: a joint between two bodies, repeatable stepping, the
 * list of dynamic bodies, gravity, rejected shapes and physics set up from scene text. The fixture
 * tests inherit an engine from PhysicsScene, create objects in it, advance it with Steps and read
 * bodies or transforms back. The repeatability test builds a separate scene for each run, so no
 * engine state carries over, and compares hashes of the final states. The scene-text test goes
 * through a loader fixture instead of the helpers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine_components.h"
#include "engine/platform/log.h"
#include "physics_test_scene.h"
#include "support/scene_fixture.h"

namespace engine::physics_test {
namespace {

// GoogleTest constructs a new fixture object for each test, so the engine and the journal start
// empty every time.
class PhysicsWorldTest : public ::testing::Test, public PhysicsScene {};

TEST_F(PhysicsWorldTest, ARelativeJointDragsItsBodyAfterTheConnectedOne) {
  GameObject* carrier = Box("Carrier", {0, 0}, {1, 1});
  Rigidbody2D* kin = carrier->AddComponent<Rigidbody2D>();
  kin->SetBodyType(RigidbodyType2D::Kinematic);
  GameObject* follower = Ball("Follower", {2, 1});
  RelativeJoint2D* joint = follower->AddComponent<RelativeJoint2D>();
  joint->SetConnectedBody(kin);
  ASSERT_TRUE(joint->isConnected());
  EXPECT_NEAR(joint->linearOffset().x, 2, 1e-5) << "the follower as seen from the carrier";
  EXPECT_NEAR(joint->linearOffset().y, 1, 1e-5);

  // MovePosition sets a target for the coming step only, so each move is paired with one step. A
  // hundred moves of 0.05 bring the carrier to x = 5, and the offset of 2 puts the follower at 7.
  for (int i = 0; i < 100; ++i) {
    kin->MovePosition(kin->position() + Vec2{0.05f, 0});
    Steps(1);
  }
  EXPECT_NEAR(kin->position().x, 5, 1e-3);
  // The joint pulls with limited force and may trail a moving carrier, so the follower gets time
  // to settle before its position is read.
  Steps(100);
  const Vec2 p = follower->transform().position().xy();
  EXPECT_NEAR(p.x, 7, 0.05) << "kept at its offset, against gravity too";
  EXPECT_NEAR(p.y, 1, 0.05);

  // Without a connected body the joint holds to the world; a weak one gives way.
  joint->SetConnectedBody(nullptr);
  // The weight is about 9.81 N, so a limit of 1 N leaves nearly all of gravity acting; one second
  // of that drops the follower by more than four metres.
  joint->SetMaxForce(1);
  Steps(50);
  EXPECT_LT(follower->transform().position().y, 0) << "1 N cannot hold 1 kg up";
  joint->SetMaxForce(1000);
  joint->SetLinearOffset({7, 1});  // in the world
  Steps(100);
  EXPECT_NEAR(follower->transform().position().x, 7, 0.05);
  EXPECT_NEAR(follower->transform().position().y, 1, 0.05);

  // The connected body going away ends the joint for good.
  joint->SetConnectedBody(kin);
  ASSERT_TRUE(joint->isConnected());
  engine.Destroy(carrier);
  // The check comes after a step because that is when the destruction is expected to have taken
  // effect. The 50 further steps then show that the joint does not come back.
  Steps(1);
  EXPECT_FALSE(joint->isConnected());
  Steps(50);
  EXPECT_FALSE(joint->isConnected());
  EXPECT_LT(follower->transform().position().y, -2) << "falls once let go";
}

// A busy little world: shapes of every kind, a joint, forces each step, a trigger.
void BuildBusyScene(PhysicsScene& s, float nudge) {
  s.Box("Floor", {0, -1}, {20, 1});
  s.Box("Ramp", {-4, 1}, {6, 0.5f}, -20);
  GameObject* edge = s.engine.CreateObject("Wall");
  edge->AddComponent<EdgeCollider2D>()->SetPoints({{8, -1}, {8, 6}, {6, 9}});
  GameObject* zone = s.Box("Zone", {2, 0}, {2, 2});
  zone->GetComponent<Collider2D>()->SetIsTrigger(true);
  // Positions, radii and masses are pure functions of i, so two runs get the same input. Ball5,
  // for example, starts at x = -6 + 4.5 = -1.5 and y = 4 + 2 * 1.1 = 6.2 with radius 0.35, and it
  // alone receives the nudge.
  for (int i = 0; i < 12; ++i) {
    GameObject* b =
        s.Ball("Ball" + std::to_string(i), {-6 + i * 0.9f + (i == 5 ? nudge : 0), 4 + (i % 3) * 1.1f},
               0.3f + 0.05f * (i % 4), 1 + i * 0.1f);
    if (i % 4 == 1) {
      b->transform().SetLocalScale({1.3f, 1.3f, 1});
      Body(b)->SetAngularVelocity(200);
    }
  }
  for (int i = 0; i < 5; ++i) {
    GameObject* c = s.engine.CreateObject("Crate" + std::to_string(i));
    c->transform().SetPosition(Vec2{-3.0f + i * 1.5f, 8});
    c->transform().SetRotation(i * 17.0f);
    c->AddComponent<Rigidbody2D>()->SetMass(2);
    // Even crates are boxes. Odd ones are concave, with a notch reaching down to (0, 0), so that
    // polygons needing more than one convex piece take part too.
    if (i % 2 == 0)
      c->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.5f});
    else
      c->AddComponent<PolygonCollider2D>()->SetPoints(
          {{-0.5f, -0.3f}, {0.5f, -0.3f}, {0.5f, 0.3f}, {0, 0}, {-0.5f, 0.3f}});
  }
  // With no connected body the joint holds to the world. Its 30 N exceed the hanger's weight of
  // about 9.81 N, yet still let a hard enough hit displace it.
  GameObject* hanger = s.Ball("Hanger", {3, 5});
  hanger->AddComponent<RelativeJoint2D>()->SetMaxForce(30);
}

// Runs one complete world from construction to teardown and returns the hash of its last state.
uint64_t RunBusyScene(float nudge) {
  PhysicsScene s;
  BuildBusyScene(s, nudge);
  for (int i = 0; i < 360; ++i) {  // 6 s: 300 physics steps
    // Frames are shorter than a physics step, so some frames run none and their force waits for
    // the next step. Six frames cover five steps, which means that one step in five receives two
    // pushes; the hash therefore covers this carrying over as well.
    if (GameObject* b = s.engine.Find("Ball3")) Body(b)->AddForce({3, 0});
    if (GameObject* c = s.engine.Find("Crate1")) Body(c)->AddTorque(0.5f);
    s.engine.Frame(1.0f / 60.0f);
  }
  EXPECT_EQ(s.world().stepCount(), 300u);
  return s.world().StateHash();
}

TEST(PhysicsDeterminismTest, TwoIdenticalWorldsHashTheSameAfterThreeHundredSteps) {
  const uint64_t a = RunBusyScene(0);
  const uint64_t b = RunBusyScene(0);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, RunBusyScene(1e-4f)) << "the hash sees a tiny change";
}

// The names are reversed against the creation order, so a list sorted by name would fail. The
// kinematic ball must be left out although it began as a dynamic one, while the inactive ball must
// stay in, marked as not simulated.
TEST_F(PhysicsWorldTest, DynamicBodiesAreListedInCreationOrder) {
  Box("Floor", {0, -1}, {4, 1});
  GameObject* second = Ball("Second", {1, 2});
  GameObject* first = Ball("First", {-1, 2});
  GameObject* still = Ball("Kinematic", {0, 5});
  Body(still)->SetBodyType(RigidbodyType2D::Kinematic);
  (void)second;
  first->SetActive(false);
  Steps(10);
  std::vector<BodyReport> list = world().DynamicBodies();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "Second");
  EXPECT_TRUE(list[0].simulated);
  EXPECT_LT(list[0].velocity.y, -1);
  EXPECT_EQ(list[0].position, second->transform().position().xy());
  EXPECT_EQ(list[1].name, "First");
  EXPECT_FALSE(list[1].simulated);
  EXPECT_EQ(list[1].position, (Vec2{-1, 2}));
}

// Fifty steps of 0.02 s make one second, so each speed equals the body's own acceleration. The
// balls stand 3 m apart with no floor, which keeps contacts out of the result.
TEST_F(PhysicsWorldTest, GravityIsTheWorldsAndScaledPerBody) {
  EXPECT_EQ(world().gravity(), (Vec2{0, -9.81f}));
  GameObject* normal = Ball("Normal", {0, 0});
  GameObject* none = Ball("None", {3, 0});
  GameObject* up = Ball("Up", {6, 0});
  Body(none)->SetGravityScale(0);
  Body(up)->SetGravityScale(-0.5f);
  Steps(50);
  EXPECT_NEAR(Body(normal)->velocity().y, -9.81f, 1e-3);
  EXPECT_EQ(Body(none)->velocity().y, 0);
  EXPECT_NEAR(Body(up)->velocity().y, 9.81f * 0.5f, 1e-3);
}

TEST_F(PhysicsWorldTest, ABrokenShapeIsReportedOnceAndMakesNoShape) {
  LogCapture log;
  GameObject* o = engine.CreateObject("Flat");
  PolygonCollider2D* poly = o->AddComponent<PolygonCollider2D>();
  EXPECT_TRUE(poly->hasShape()) << "a unit square to begin with";
  // Three points on one line enclose no area, so no polygon can be made from them.
  poly->SetPoints({{0, 0}, {1, 0}, {2, 0}});
  Steps(3);
  EXPECT_FALSE(poly->hasShape());
  EXPECT_EQ(log.CountPrefix("PolygonCollider2D on 'Flat': "), 1);
  // A new scale forces the shape to be rebuilt from the same bad points, which is the moment a
  // second report could slip out.
  o->transform().SetLocalScale({2, 2, 1});
  Steps(1);
  EXPECT_EQ(log.CountPrefix("PolygonCollider2D on 'Flat': "), 1) << "not repeated for every rebuild";
  poly->SetPoints({{0, 0}, {1, 0}, {0, 1}});
  EXPECT_TRUE(poly->hasShape());
  GameObject* dot = engine.CreateObject("Dot");
  dot->AddComponent<CircleCollider2D>()->SetRadius(0);
  EXPECT_FALSE(dot->GetComponent<Collider2D>()->hasShape());
  EXPECT_EQ(log.CountPrefix("CircleCollider2D on 'Dot': "), 1);
  Steps(1);
  EXPECT_EQ(log.Lines().size(), 2u) << "nothing else complained";
}

TEST(PhysicsSceneFileTest, AuthoredFieldsSetUpBodiesCollidersAndJoints) {
  RegisterEngineComponents();
  // Capturing starts before the load so that a failed load can print the first logged line as its
  // reason.
  LogCapture log;
  gbtest::SceneFixture f;
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
    {"name": "Floor", "transform": {"position": [0, -0.5]},
     "components": [{"type": "BoxCollider2D", "size": [20, 1], "friction": 0.9}]},
    {"name": "Platform", "transform": {"position": [0, 3]},
     "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"},
                    {"type": "EdgeCollider2D", "points": [[-1, 0], [1, 0]], "oneSided": true}]},
    {"name": "Ball", "transform": {"position": [0, 6], "scale": 2},
     "components": [{"type": "Rigidbody2D", "mass": 3, "gravityScale": 0.5, "drag": 0.1,
                     "constraints": "freezeRotation", "collisionDetection": "continuous"},
                    {"type": "CircleCollider2D", "radius": 0.25, "bounciness": 0.5, "isTrigger": false}]},
    {"name": "Wedge", "transform": {"position": [5, 1]},
     "components": [{"type": "Rigidbody2D", "useAutoMass": true},
                    {"type": "PolygonCollider2D", "points": [[0, 0], [2, 0], [0, 1]], "density": 2},
                    {"type": "RelativeJoint2D", "connectedBody": "Platform", "maxForce": 50}]}
  ])")))
      << (log.Lines().empty() ? "" : log.Lines().front());
  Rigidbody2D* ball = Body(f.Find("Ball"));
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->mass(), 3);
  EXPECT_EQ(ball->gravityScale(), 0.5f);
  EXPECT_TRUE(ball->freezeRotation());
  EXPECT_EQ(ball->collisionDetection(), CollisionDetectionMode2D::Continuous);
  // The authored radius reads back unscaled; the object's scale of 2 only enters the shape.
  EXPECT_EQ(f.Find("Ball")->GetComponent<CircleCollider2D>()->radius(), 0.25f);
  EXPECT_EQ(Body(f.Find("Platform"))->bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_NEAR(Body(f.Find("Wedge"))->mass(), 2.0f, 1e-4) << "density 2 times area 1";
  RelativeJoint2D* joint = f.Find("Wedge")->GetComponent<RelativeJoint2D>();
  EXPECT_EQ(joint->connectedBody(), Body(f.Find("Platform")));
  EXPECT_TRUE(joint->isConnected());
  EXPECT_EQ(joint->maxForce(), 50);

  // The ball is bouncy and falls 2.5 m before it first touches, so it needs many steps to come to
  // rest. Its world radius is 0.25 * 2 = 0.5, which puts the centre at 3 + 0.5 = 3.5.
  f.Step(300);
  // Radius 0.25 at scale 2 comes to rest on the one-sided platform.
  EXPECT_NEAR(f.Find("Ball")->transform().position().y, 3.5f, 0.03f);
}

}  // namespace
}  // namespace engine::physics_test
