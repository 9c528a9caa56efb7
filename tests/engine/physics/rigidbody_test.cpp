/*
 * Builds small scenes, advances them by whole 0.02 s steps and compares what bodies report with
 * motion worked out by hand. Game code acts from two sides: calls on the Rigidbody2D, and changes
 * to the Transform or the object tree, which reach the body at a sync or a step. The first group
 * covers forces, mass, constraints, moves, activation and interpolation; the second covers the
 * sync itself and the contact points handed to listeners. Much depends on when a value is read, so
 * checks placed before and after a Steps call state different rules and cannot be reordered.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <ostream>
#include <string>

#include "physics_test_scene.h"

namespace engine::physics_test {
namespace {

// googletest builds a new fixture for each test, so each one starts with its own engine, an empty
// world and an empty journal.
class RigidbodyTest : public ::testing::Test, public PhysicsScene {};

TEST_F(RigidbodyTest, AFallingBodyLandsOnTheFloorAndItsTransformFollows) {
  Box("Floor", {0, -0.5f}, {10, 1});  // top at y = 0
  GameObject* ball = Ball("Ball", {0, 5});
  Steps(10);
  EXPECT_LT(ball->transform().position().y, 5) << "gravity pulls it down";
  EXPECT_LT(Body(ball)->velocity().y, -1);
  // Four more seconds, enough to land and settle. The floor's top is at 0 and the ball's radius is
  // 0.5, so its centre comes to rest at 0.5.
  Steps(200);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << "resting on the floor";
  EXPECT_NEAR(Body(ball)->velocity().y, 0, 0.01f);
  // Compared exactly, not within a tolerance: after a step the Transform must hold the very
  // position the body reports.
  EXPECT_EQ(ball->transform().position().xy(), Body(ball)->position());
}

TEST_F(RigidbodyTest, ContinuousForceActsDuringTheNextStepOnly) {
  GameObject* o = Ball("Ball", {0, 0}, 0.5f, /*mass=*/2);
  Rigidbody2D* rb = Body(o);
  // Gravity and drag are switched off so that the force alone accounts for the velocity.
  rb->SetGravityScale(0);
  rb->SetDrag(0);
  rb->AddForce({10, 0});
  rb->AddForce({10, 0});  // forces of one step add up
  EXPECT_EQ(rb->velocity().x, 0) << "nothing happens before the step";
  Steps(1);
  // Two forces of 10 on a mass of 2 for 0.02 s: 20 / 2 * 0.02 = 0.2.
  EXPECT_NEAR(rb->velocity().x, 20.0f / 2 * kStep, 1e-6);
  Steps(3);
  EXPECT_NEAR(rb->velocity().x, 0.2f, 1e-6) << "the force is gone after its step";

  // A frame too short for a step keeps the force for the step that comes.
  rb->AddForce({-10, 0});
  // Time adds up across frames: 0.005 s runs no step, and 0.016 s more makes 0.021 s, which runs
  // one. The kept force then gives -10 / 2 * 0.02 = -0.1, taking 0.2 down to 0.1. The extra step
  // at the end shows that the force is not applied twice.
  engine.Frame(0.005f);
  EXPECT_NEAR(rb->velocity().x, 0.2f, 1e-6);
  engine.Frame(0.016f);
  EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-6);
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-6);
}

TEST_F(RigidbodyTest, ImpulsesChangeVelocityAtOnceAndTorqueActsThroughTheInertia) {
  GameObject* o = Ball("Ball", {0, 0}, 0.5f, /*mass=*/2);
  Rigidbody2D* rb = Body(o);
  rb->SetGravityScale(0);
  rb->SetAngularDrag(0);
  EXPECT_NEAR(rb->inertia(), 0.5f * 2 * 0.25f, 1e-6) << "a disc: m r^2 / 2";

  // An impulse skips the step: 4 / 2 = 2 is readable right after the call. The angular velocity
  // below is in degrees per second, hence the conversion from 1 rad/s.
  rb->AddForce({4, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2, 1e-6);
  rb->AddTorque(0.25f, ForceMode2D::Impulse);  // 0.25 / 0.25 = 1 rad/s
  EXPECT_NEAR(rb->angularVelocity(), kRad2Deg, 1e-3);

  rb->SetAngularVelocity(0);
  rb->SetInertia(0.5f);
  EXPECT_NEAR(rb->inertia(), 0.5f, 1e-6);
  // Without a mode the torque is continuous and needs a step: 5 / 0.5 * 0.02 = 0.2 rad/s, about
  // 11.5 degrees per second.
  rb->AddTorque(5);
  Steps(1);
  EXPECT_NEAR(rb->angularVelocity(), 5 / 0.5f * kStep * kRad2Deg, 1e-3);
  EXPECT_NEAR(rb->mass(), 2, 1e-6) << "an inertia override keeps the mass";

  // The override ends when the shapes change; 0 stops turning while it lasts.
  rb->SetInertia(0);
  // Clears the spin left by the torque above; otherwise the check for exactly 0 could not tell old
  // spin from new.
  rb->SetAngularVelocity(0);
  rb->AddTorque(5);
  Steps(1);
  EXPECT_EQ(rb->angularVelocity(), 0);
  // Doubling the scale turns the radius 0.5 disc into one of radius 1. The step lets the change
  // reach the shape, and with the mass still 2 the inertia becomes 0.5 * 2 * 1 = 1 in place of the
  // override.
  o->transform().SetLocalScale({2, 2, 1});
  Steps(1);
  EXPECT_NEAR(rb->inertia(), 0.5f * 2 * 1.0f, 1e-5) << "recomputed for the radius 1 disc";
}

// The two balls differ 16 times in area but ask for the same mass, so the density has to be
// derived from the mass. The checks on body() read the Box2D body itself, to show that the value
// got there and is not just remembered by the component.
TEST_F(RigidbodyTest, MassIsSharedOverTheCollidersUnlessAutoMassIsAsked) {
  GameObject* small = Ball("Small", {0, 0}, 0.25f, 3);
  GameObject* large = Ball("Large", {5, 0}, 1.0f, 3);
  EXPECT_NEAR(Body(small)->body()->GetMass(), 3, 1e-5);
  EXPECT_NEAR(Body(large)->body()->GetMass(), 3, 1e-5);
  Body(large)->SetUseAutoMass(true);
  EXPECT_NEAR(Body(large)->mass(), kPi * 1.0f, 1e-4) << "density 1 times area";
  large->GetComponent<Collider2D>()->SetDensity(2);
  EXPECT_NEAR(Body(large)->mass(), 2 * kPi, 1e-4);
  // Leaving auto mass brings back the 3 given at creation, so the computed mass must not overwrite
  // the requested one.
  Body(large)->SetUseAutoMass(false);
  EXPECT_NEAR(Body(large)->body()->GetMass(), 3, 1e-5);
}

TEST_F(RigidbodyTest, FrozenRotationIgnoresTorqueAndSpin) {
  // Turned by 30 degrees, the box rises to the right, so the ball is expected to go toward
  // negative x.
  Box("Slope", {0, 0}, {10, 1}, 30);
  GameObject* o = Ball("Ball", {0, 2});
  Body(o)->SetFreezeRotation(true);
  // Both calls come after the freeze: neither a waiting torque nor a spin set directly may turn
  // the body, and the rotation must stay exactly 0 through 100 steps of sliding contact.
  Body(o)->AddTorque(100);
  Body(o)->SetAngularVelocity(90);
  Steps(100);
  EXPECT_EQ(Body(o)->rotation(), 0);
  EXPECT_EQ(o->transform().rotation(), 0);
  EXPECT_LT(o->transform().position().x, -0.5f) << "it slid down the slope instead of rolling";
  Body(o)->SetFreezeRotation(false);
  Steps(20);
  EXPECT_NE(Body(o)->rotation(), 0) << "rolls once free";
}

// One row of the axis table. The two flags restate the constraint, so the test knows which axis to
// hold still and which must still move.
struct FreezeCase {
  const char* name;
  RigidbodyConstraints2D constraints;
  bool xFrozen, yFrozen;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type; failures then show the row's name instead of raw bytes.
void PrintTo(const FreezeCase& c, std::ostream* os) {
  *os << c.name;
}

class FreezeAxisTest : public RigidbodyTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeAxisTest, AFrozenAxisStaysPutUnderVelocityForceGravityAndContacts) {
  const FreezeCase& c = GetParam();
  GameObject* o = Ball("Ball", {0, 0});
  Rigidbody2D* rb = Body(o);
  rb->SetConstraints(c.constraints);
  // Set after the constraints, so the frozen part of this velocity has to be dropped while the
  // free part stays.
  rb->SetVelocity({3, 1});
  // Something falls on it and something pushes into it from the side.
  Ball("Rock", {0, 1.2f});
  // Starts 0.5 short of touching, since the radii add up to 1, and without gravity so that it
  // keeps the height of the ball's start. The rock above begins with a gap of 0.2.
  GameObject* pusher = Ball("Pusher", {-1.5f, 0});
  Body(pusher)->SetGravityScale(0);
  Body(pusher)->SetVelocity({6, 0});
  for (int i = 0; i < 60; ++i) {
    // A continuous force lasts one step, so it is added again before each.
    rb->AddForce({2, -5});
    Steps(1);
    if (c.xFrozen) {
      // Zero is demanded exactly and after each step: a position corrected only now and then would
      // pass a check made at the end. ASSERT stops at the first step that drifts.
      ASSERT_EQ(rb->position().x, 0) << "step " << i;
    }
    if (c.yFrozen) {
      ASSERT_EQ(rb->position().y, 0) << "step " << i;
    }
    if (c.xFrozen) {
      ASSERT_EQ(rb->velocity().x, 0);
    }
    if (c.yFrozen) {
      ASSERT_EQ(rb->velocity().y, 0);
    }
  }
  // The free axis must still move, or a body frozen altogether would pass. The row that freezes
  // both skips these two checks.
  if (!c.xFrozen) {
    EXPECT_GT(rb->position().x, 0.5f);
  }
  if (!c.yFrozen) {
    EXPECT_LT(rb->position().y, -1);
  }
  EXPECT_EQ(o->transform().position().xy(), rb->position());
}

// The last argument names each test after its row, so the names must be unique and hold only
// characters valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Axes, FreezeAxisTest,
    ::testing::Values(FreezeCase{"X", RigidbodyConstraints2D::FreezePositionX, true, false},
                      FreezeCase{"Y", RigidbodyConstraints2D::FreezePositionY, false, true},
                      FreezeCase{"Both", RigidbodyConstraints2D::FreezePosition, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One kind of body to move, with the gravity and drag that could pull it off its target. The drag
// value is used for both linear and angular drag.
struct MoveCase {
  const char* name;
  RigidbodyType2D type;
  float gravityScale, drag;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

class MovePositionTest : public RigidbodyTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovePositionTest, ArrivesWithinTheNextStepAndKeepsItsVelocity) {
  const MoveCase& c = GetParam();
  GameObject* o = Ball("Platform", {1, 1});
  Rigidbody2D* rb = Body(o);
  rb->SetBodyType(c.type);
  rb->SetGravityScale(c.gravityScale);
  rb->SetDrag(c.drag);
  rb->SetAngularDrag(c.drag);
  // A known start, so that a velocity left over after the move can only come from the move.
  rb->SetVelocity({0, 0});
  rb->MovePosition({1.5f, 0.8f});
  rb->MoveRotation(30);
  EXPECT_EQ(rb->position(), (Vec2{1, 1})) << "moves with the step, not at once";
  // Covering 0.5 in a single step of 0.02 s means a speed of 25; the check on velocity below shows
  // that none of it remains on the body.
  Steps(1);
  EXPECT_NEAR(rb->position().x, 1.5f, 1e-4);
  EXPECT_NEAR(rb->position().y, 0.8f, 1e-4);
  EXPECT_NEAR(rb->rotation(), 30, 1e-2);
  EXPECT_NEAR(o->transform().position().x, 1.5f, 1e-4);
  EXPECT_NEAR(rb->velocity().x, 0, 1e-4) << "the move is not a velocity";
  // A platform stepping along every physics step.
  for (int i = 0; i < 10; ++i) {
    // Each target is taken from the position reached, so errors would add up: 1.5 + 10 * 0.1 =
    // 2.5. Height is checked too, because gravity acts in two of the rows and may not make the
    // body sink.
    rb->MovePosition(rb->position() + Vec2{0.1f, 0});
    Steps(1);
  }
  EXPECT_NEAR(rb->position().x, 2.5f, 1e-3);
  EXPECT_NEAR(rb->position().y, 0.8f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Bodies, MovePositionTest,
                         ::testing::Values(MoveCase{"Kinematic", RigidbodyType2D::Kinematic, 1, 0},
                                           MoveCase{"DynamicWithGravity", RigidbodyType2D::Dynamic, 1, 0},
                                           MoveCase{"DynamicWithDrag", RigidbodyType2D::Dynamic, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, AKinematicPlatformMovedByMovePositionCarriesABallOnIt) {
  GameObject* platform = Box("Platform", {0, 0}, {6, 0.5f});
  // Box makes a plain static collider; adding the body afterwards takes that collider over and
  // lets the platform be moved.
  Rigidbody2D* rb = platform->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  GameObject* ball = Ball("Ball", {0, 0.76f});
  // The ball starts 0.01 above its resting height of 0.25 + 0.5. It settles first, so that the
  // distance measured from start is due to the platform alone.
  Steps(30);
  float start = ball->transform().position().x;
  for (int i = 0; i < 50; ++i) {
    rb->MovePosition(rb->position() + Vec2{0.02f, 0});
    Steps(1);
  }
  EXPECT_NEAR(rb->position().x, 1.0f, 1e-3);
  // The platform covers 50 * 0.02 = 1. A uniform disc that rolls without slipping picks up a third
  // of the surface's speed, so roughly 0.33 is expected, well inside the two bounds.
  const float moved = ball->transform().position().x - start;
  EXPECT_GT(moved, 0.2f) << "friction drags the ball along";
  EXPECT_LT(moved, 0.9f) << "rolling, it falls behind the platform";
}

TEST_F(RigidbodyTest, BodiesFollowTheirObjectsActiveState) {
  GameObject* o = Ball("Ball", {0, 10});
  Rigidbody2D* rb = Body(o);
  Steps(10);
  const Vec2 before = rb->position();
  const Vec2 v = rb->velocity();
  o->SetActive(false);
  EXPECT_FALSE(rb->simulated());
  Steps(20);
  EXPECT_EQ(rb->position(), before) << "no simulation while inactive";
  // The ray runs from x = -5 to 5 at the ball's height, so it would hit the ball at x = 0 if its
  // shape still took part.
  EXPECT_FALSE(world().Raycast({-5, before.y}, {1, 0}, 10)) << "not seen by queries";

  o->SetActive(true);
  EXPECT_EQ(rb->velocity(), v) << "keeps its velocity";
  Steps(1);
  EXPECT_LT(rb->position().y, before.y);

  // Moved while inactive: it is there when shown again.
  o->SetActive(false);
  o->transform().SetPosition(Vec2{7, 3});
  o->SetActive(true);
  // No step lies between activation and this check or the ray below: switching the object on must
  // itself bring the body to its Transform.
  EXPECT_EQ(rb->position(), (Vec2{7, 3}));
  ASSERT_TRUE(world().Raycast({7, -5}, {0, 1}, 20));

  // The component's own enabled flag counts too.
  rb->SetEnabled(false);
  EXPECT_FALSE(rb->simulated());
  rb->SetEnabled(true);
  EXPECT_TRUE(rb->simulated());
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAtTheNextStep) {
  GameObject* o = Ball("Ball", {0, 0});
  Rigidbody2D* rb = Body(o);
  rb->SetGravityScale(0);
  rb->SetVelocity({1, 0});
  Steps(1);
  o->transform().SetPosition(Vec2{5, 5});
  o->transform().SetRotation(45);
  Vec2 p;
  float r;
  // The last two steps no longer describe where the object is, so blending them would draw it away
  // from the place it was just put.
  EXPECT_FALSE(rb->InterpolatedPose(0.5f, p, r)) << "drawn at the Transform until the step";
  Steps(1);
  // The teleport comes first and the step's own motion is added to it: 5 + 1 * 0.02 = 5.02. The
  // velocity survives the jump.
  EXPECT_NEAR(rb->position().x, 5 + 1 * kStep, 1e-5);
  EXPECT_NEAR(rb->position().y, 5, 1e-5);
  EXPECT_NEAR(rb->rotation(), 45, 1e-4);
  EXPECT_EQ(rb->velocity(), (Vec2{1, 0}));

  // Setting the body's pose moves the Transform at once.
  rb->SetPosition({-2, 3});
  EXPECT_EQ(o->transform().position().xy(), (Vec2{-2, 3}));
  rb->SetRotation(90);
  EXPECT_NEAR(o->transform().rotation(), 90, 1e-4);
}

TEST_F(RigidbodyTest, MovingWhatABodyRestsOnWakesIt) {
  GameObject* floor = Box("Floor", {0, -0.5f}, {10, 1});
  GameObject* shelf = Box("Shelf", {4, 0.5f}, {2, 1});
  shelf->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  GameObject* ball = Ball("Ball", {0, 0.5f});
  GameObject* other = Ball("Other", {4, 1.5f});
  // Two seconds at rest. Box2D lets a body sleep after it has been still for a while, and a
  // sleeping body is not moved by gravity, so without a wake-up both balls would hang in the air.
  Steps(100);
  ASSERT_TRUE(Body(ball)->IsSleeping()) << "the test needs bodies that fell asleep";
  ASSERT_TRUE(Body(other)->IsSleeping());
  floor->transform().SetPosition(Vec2{0, -3});
  shelf->transform().SetPosition(Vec2{4, -2});
  // The new tops lie at -2.5 and -1.5, low enough for the balls to drop past the limits checked
  // below before they land.
  Steps(30);
  EXPECT_LT(ball->transform().position().y, -1) << "falls after its static floor";
  EXPECT_LT(other->transform().position().y, 0) << "falls after its kinematic shelf";
}

TEST_F(RigidbodyTest, InterpolatedPoseBlendsTheLastTwoSteps) {
  GameObject* o = Ball("Ball", {0, 0});
  Rigidbody2D* rb = Body(o);
  rb->SetGravityScale(0);
  rb->SetAngularDrag(0);
  rb->SetVelocity({10, 0});
  rb->SetAngularVelocity(100);
  // One step goes from x = 0 to 10 * 0.02 = 0.2 and from 0 to 2 degrees. The factor 0 gives the
  // older pose, 1 the newer, and 0.5 the middle: 0.1 and 1 degree.
  Steps(1);
  Vec2 p;
  float r;
  ASSERT_TRUE(rb->InterpolatedPose(0, p, r));
  EXPECT_NEAR(p.x, 0, 1e-5);
  ASSERT_TRUE(rb->InterpolatedPose(0.5f, p, r));
  EXPECT_NEAR(p.x, 0.1f, 1e-5);
  EXPECT_NEAR(r, 1.0f, 1e-3);
  ASSERT_TRUE(rb->InterpolatedPose(1, p, r));
  EXPECT_NEAR(p.x, 0.2f, 1e-5);

  rb->SetBodyType(RigidbodyType2D::Static);
  EXPECT_FALSE(rb->InterpolatedPose(0.5f, p, r)) << "static bodies are drawn at their Transform";
}

TEST_F(RigidbodyTest, ABodyAddedAfterItsCollidersTakesThemAndGivesThemBackWhenRemoved) {
  GameObject* o = engine.CreateObject("Crate");
  o->transform().SetPosition(Vec2{0, 5});
  Collider2D* box = o->AddComponent<BoxCollider2D>();
  GameObject* child = engine.CreateObject("Handle");
  child->transform().SetParent(&o->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  Collider2D* handle = child->AddComponent<CircleCollider2D>();
  Steps(5);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_EQ(o->transform().position().y, 5) << "a lone collider is static";

  Rigidbody2D* rb = o->AddComponent<Rigidbody2D>();
  // Read without a step in between: adding the body claims the colliders at once, the child's
  // included.
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_EQ(handle->attachedRigidbody(), rb) << "a child's collider belongs to the nearest body above";
  EXPECT_EQ(rb->attachedColliders().size(), 2u);
  Steps(20);
  const float y = o->transform().position().y;
  EXPECT_LT(y, 5);
  EXPECT_NEAR(child->transform().position().y, y, 1e-4) << "the child moves with the body";
  auto hit = world().Raycast({1, -10}, {0, 1}, 30);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, handle);
  EXPECT_EQ(hit->rigidbody, rb);

  engine.Destroy(rb);
  // The removal is given one frame before its results are read. Box2D destroys a body's fixtures
  // with it, so hasShape shows that both colliders have shapes again without that body.
  Steps(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_TRUE(box->hasShape());
  EXPECT_TRUE(handle->hasShape());
  const float there = o->transform().position().y;
  Steps(10);
  EXPECT_EQ(o->transform().position().y, there) << "static again";
}

}  // namespace
}  // namespace engine::physics_test

namespace engine::physics_test {
namespace {

class SyncTest : public ::testing::Test, public PhysicsScene {};

TEST_F(SyncTest, OnlyMovedObjectsAreSyncedButEveryMoveReachesItsBody) {
  // A body switched off under a moving parent still follows its Transform; a static box
  // moved by game code is met where it was put; a move asked of a switched-off body is
  // dropped by the step that passes while it is off.
  GameObject* carrier = Ball("Carrier", {0, 10});
  Body(carrier)->SetGravityScale(0);
  Body(carrier)->SetVelocity({2, 0});
  GameObject* rider = Ball("Rider", {0, 12}, 0.25f);
  rider->transform().SetParent(&carrier->transform());
  // Switched off, the rider is not simulated, so its Transform moves only because its parent does.
  Body(rider)->SetEnabled(false);
  GameObject* wall = Box("Wall", {50, 0}, {1, 1});
  GameObject* ball = Ball("Ball", {-5, 0.6f});
  Body(ball)->SetGravityScale(0);

  Steps(10);  // the carrier moved 0.4 m, taking the switched-off rider along
  EXPECT_NEAR(rider->transform().position().x, 0.4f, 1e-4f);
  // Syncs without stepping, so the body's new position cannot come from simulation.
  world().SyncTransformsToBodies();
  EXPECT_NEAR(Body(rider)->position().x, 0.4f, 1e-4f) << "its body follows its Transform at the next sync";

  wall->transform().SetPosition(Vec2{-3, 0});
  EXPECT_EQ(world().OverlapPoint({-3, 0}), nullptr) << "not before the next sync";
  world().SyncTransformsToBodies();
  EXPECT_EQ(world().OverlapPoint({-3, 0}), wall->GetComponent<Collider2D>());
  Body(ball)->SetVelocity({5, 0});
  // Unhindered, 5 for 0.6 s would take the ball from -5 to -2. The wall's left face is now at -3.5
  // and its top at 0.5, above the ball's lowest point of 0.1, so the ball is held up.
  Steps(30);
  EXPECT_LT(ball->transform().position().x, -3.4f) << "stopped by the wall where it was put";

  Body(ball)->SetEnabled(false);
  Body(ball)->MovePosition({20, 20});
  // This step has to pass while the body is off, since it is what drops the move. Had the request
  // been kept, the ball would be near x = 20 after the next step.
  Steps(1);
  Body(ball)->SetEnabled(true);
  Steps(1);
  EXPECT_LT(ball->transform().position().x, 0) << "the move was dropped while it was off";
}

TEST_F(SyncTest, AColliderMovedEveryStepFindsItsNewBodyAfterAParentChange) {
  // A collider keeps its body while the tree stays as it was, however often it moves; a
  // parent change is seen at the next step even where the collider's place relative to
  // its old body stays the same (two bodies moved together, one on top of the other).
  GameObject* a = Ball("A", {0, 0});
  GameObject* b = Ball("B", {0, 0});
  // Kinematic bodies neither fall nor push each other apart, so the two can share one spot
  // throughout.
  for (GameObject* o : {a, b}) Body(o)->SetBodyType(RigidbodyType2D::Kinematic);
  GameObject* link = engine.CreateObject("Link");
  link->transform().SetParent(&a->transform(), false);
  GameObject* shape = engine.CreateObject("Shape");
  shape->transform().SetParent(&link->transform(), false);
  shape->transform().SetLocalPosition({2, 0, 0});
  Collider2D* c = shape->AddComponent<CircleCollider2D>();
  int step = 0;
  // The counter is captured by reference and runs on across calls, so A and B keep moving and get
  // the same position each time. The collider therefore stays in the same place relative to
  // either, and only the parent change tells them apart.
  const auto moveAndStep = [&](int steps) {
    for (int i = 0; i < steps; ++i, ++step) {
      for (GameObject* o : {a, b}) o->transform().SetPosition(Vec2{0.1f * static_cast<float>(step), 0});
      Steps(1);
    }
  };
  moveAndStep(3);
  EXPECT_EQ(c->attachedRigidbody(), Body(a));
  link->transform().SetParent(&b->transform(), false);
  moveAndStep(2);
  EXPECT_EQ(c->attachedRigidbody(), Body(b)) << "moved under B with its parent";
  link->transform().SetParent(nullptr, false);
  moveAndStep(2);
  EXPECT_EQ(c->attachedRigidbody(), nullptr) << "no body above: a static body of its own";
  EXPECT_TRUE(c->OverlapPoint(shape->transform().position().xy())) << "where its object is";
  link->transform().SetParent(&a->transform(), false);
  moveAndStep(2);
  EXPECT_EQ(c->attachedRigidbody(), Body(a));
}

TEST_F(SyncTest, ContactPointsReachAListenerOfEitherSide) {
  // A and the floor have no collision listener and meet first; B, with one, lands next
  // to A and gets the points of its contact with the floor (whose side does not listen).
  Box("Floor", {0, -0.5f}, {20, 1});
  Ball("A", {-3, 0.6f});
  // A is 0.1 above the floor and lands in this time, before B exists, so the floor's first contact
  // involves no listener.
  Steps(20);
  GameObject* b = Ball("B", {3, 1.5f});
  ContactJournal* journal = Listen(b);
  Steps(60);
  // The whole journal is compared: one landing, with no exit or second entry, and nothing for A.
  EXPECT_EQ(Take(), std::vector<std::string>{"B CollisionEnter Floor"});
  // A circle touches a flat side in one point, here straight below B's centre at x = 3 on the
  // floor's top at y = 0.
  ASSERT_EQ(journal->lastCollision.contactCount, 1);
  EXPECT_NEAR(journal->lastCollision.contacts[0].point.x, 3, 0.01f);
  EXPECT_NEAR(journal->lastCollision.contacts[0].point.y, 0, 0.05f);
  EXPECT_NEAR(journal->lastCollision.contacts[0].normal.y, 1, 1e-3f) << "from the floor toward B";
}

}  // namespace
}  // namespace engine::physics_test
