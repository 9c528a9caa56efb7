/*
 * Small scenes are stepped through the physics world and the contact callbacks they cause are
 * compared as text. Listen attaches a journal to an object, and each callback adds a line of the
 * form "listener event other" to one journal shared by the scene. Take hands out the lines
 * gathered so far and empties the journal, so each check covers only what happened since the
 * previous one. Listeners must be attached before the step that makes the contact, and a test
 * takes the enter lines before it provokes the exit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "physics_test_scene.h"

namespace engine::physics_test {
namespace {

using Lines = std::vector<std::string>;

// Both sides of one contact hear of it in the order Box2D lists the pair; tests that do
// not care compare sorted journals.
Lines Sorted(Lines l) {
  std::sort(l.begin(), l.end());
  return l;
}

// Members are public because the EndCase lambdas, which are not members of the fixture, reach the
// floor, the ball and the engine through it. The pointers stay null until a test or
// RestBallOnFloor fills them.
class ContactTest : public ::testing::Test, public PhysicsScene {
 public:
  // A ball resting on a floor, both listening.
  void RestBallOnFloor() {
    // A height of 1 centred at -0.5 puts the floor's top at y = 0. The ball rests with its centre
    // at 0.5, so a start at 0.6 leaves a drop of 0.1, which 30 steps cover easily.
    floor = Box("Floor", {0, -0.5f}, {10, 1});
    ball = Ball("Ball", {0, 0.6f});
    floorLog = Listen(floor);
    ballLog = Listen(ball);
    Steps(30);
    // Also empties the journal, so a test that starts from here sees only later events.
    ASSERT_EQ(Sorted(Take()), (Lines{"Ball CollisionEnter Floor", "Floor CollisionEnter Ball"}));
  }
  GameObject* floor = nullptr;
  GameObject* ball = nullptr;
  ContactJournal* floorLog = nullptr;
  ContactJournal* ballLog = nullptr;
};

TEST_F(ContactTest, BothObjectsHearOfTheContactWithTheOtherCollider) {
  floor = Box("Floor", {0, -0.5f}, {10, 1});
  ball = Ball("Ball", {2, 3});
  floorLog = Listen(floor);
  ballLog = Listen(ball);
  Steps(60);
  EXPECT_EQ(Sorted(Take()), (Lines{"Ball CollisionEnter Floor", "Floor CollisionEnter Ball"}));

  // In a Collision2D, collider and rigidbody belong to the other object, while otherCollider and
  // otherRigidbody are the listener's own.
  const Collision2D& b = ballLog->lastCollision;
  EXPECT_EQ(b.collider, floor->GetComponent<Collider2D>());
  EXPECT_EQ(b.rigidbody, nullptr) << "the floor has no body";
  EXPECT_EQ(b.otherCollider, ball->GetComponent<Collider2D>());
  EXPECT_EQ(b.otherRigidbody, Body(ball));
  ASSERT_GE(b.contactCount, 1);
  EXPECT_NEAR(b.contacts[0].normal.x, 0, 1e-4);
  EXPECT_NEAR(b.contacts[0].normal.y, 1, 1e-4) << "from the floor toward the ball";
  EXPECT_NEAR(b.contacts[0].point.x, 2, 0.05);
  EXPECT_NEAR(b.contacts[0].point.y, 0, 0.05);
  // Other side minus own side: a ball falling at 7 gives 0 - (-7) = 7 here and -7 - 0 = -7 in the
  // floor's report, whose normal is flipped as well.
  EXPECT_GT(b.relativeVelocity.y, 3) << "the floor's velocity minus the falling ball's";

  const Collision2D& f = floorLog->lastCollision;
  EXPECT_EQ(f.collider, ball->GetComponent<Collider2D>());
  EXPECT_EQ(f.rigidbody, Body(ball));
  EXPECT_EQ(f.gameObject, ball);
  EXPECT_NEAR(f.contacts[0].normal.y, -1, 1e-4);
  EXPECT_LT(f.relativeVelocity.y, -3);

  Steps(100);
  EXPECT_TRUE(Take().empty()) << "resting is one contact, not one per step";
  EXPECT_TRUE(ball->GetComponent<Collider2D>()->IsTouching(*floor->GetComponent<Collider2D>()));

  Body(ball)->SetPosition({2, 5});
  // Moving the body does not end the contact by itself; the step notices that the shapes have
  // parted.
  Steps(1);
  EXPECT_EQ(Sorted(Take()), (Lines{"Ball CollisionExit Floor", "Floor CollisionExit Ball"}));
}

TEST_F(ContactTest, TriggersReportEnterAndExitToBothSidesAndLetBodiesThrough) {
  GameObject* zone = Box("Zone", {0, 0}, {4, 1});
  zone->GetComponent<Collider2D>()->SetIsTrigger(true);
  ball = Ball("Ball", {0, 2});
  Listen(zone);
  Listen(ball);
  // The zone spans y from -0.5 to 0.5. The ball, of radius 0.5, touches it after falling 1 and
  // leaves after falling 3, so the first 30 steps must end between the two and the next 40 beyond.
  Steps(30);
  EXPECT_EQ(Sorted(Take()), (Lines{"Ball TriggerEnter Zone", "Zone TriggerEnter Ball"}));
  EXPECT_TRUE(zone->GetComponent<Collider2D>()->IsTouching(*ball->GetComponent<Collider2D>()));
  Steps(40);
  EXPECT_EQ(Sorted(Take()), (Lines{"Ball TriggerExit Zone", "Zone TriggerExit Ball"}));
  EXPECT_LT(ball->transform().position().y, -2) << "a trigger does not stop the body";
}

// What takes the ball's place on the floor: each way makes the contact end while the
// ball rests there. `gone` is the side whose components must hear nothing.
struct EndCase {
  const char* name;
  // Runs after RestBallOnFloor, when both pointers are set and the journal is empty.
  std::function<void(ContactTest&)> act;
  const char* survivor;  // "Ball" or "Floor"
  bool atOnce;           // the exit comes before the next frame
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class ContactEndTest : public ContactTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEndTest, TheObjectStillThereHearsTheExit) {
  RestBallOnFloor();
  const EndCase& c = GetParam();
  c.act(*this);
  const std::string gone = std::string(c.survivor) == "Ball" ? "Floor" : "Ball";
  // A single line, compared unsorted: a second one from the side that went away would fail the
  // test.
  const Lines exit{std::string(c.survivor) + " CollisionExit " + gone};
  if (c.atOnce) {
    EXPECT_EQ(Take(), exit) << "delivered when the shape went away";
  }
  // Runs in both cases: Destroy takes effect at the end of a frame, while for a deactivation this
  // step must add nothing.
  Steps(1);
  if (!c.atOnce) {
    EXPECT_EQ(Take(), exit) << "delivered with the destroy at the end of the frame";
  }
  ContactJournal* survivorLog = std::string(c.survivor) == "Ball" ? ballLog : floorLog;
  EXPECT_EQ(survivorLog->lastOtherCollider, gone) << "the collider passed was alive to be read";
  Steps(5);
  EXPECT_TRUE(Take().empty());
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, ContactEndTest,
    ::testing::Values(
        EndCase{"DeactivateFloor", [](ContactTest& t) { t.floor->SetActive(false); }, "Ball", true},
        EndCase{"DeactivateBall", [](ContactTest& t) { t.ball->SetActive(false); }, "Floor", true},
        EndCase{"DestroyFloor", [](ContactTest& t) { t.engine.Destroy(t.floor); }, "Ball", false},
        EndCase{"DestroyBall", [](ContactTest& t) { t.engine.Destroy(t.ball); }, "Floor", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Disabling only a component leaves its object there: it hears the exit too.
TEST_F(ContactTest, DisablingOnlyTheColliderOrTheBodyEndsTheContactForBothSides) {
  RestBallOnFloor();
  floor->GetComponent<Collider2D>()->SetEnabled(false);
  // No step in between: disabling delivers the exits at once, whereas the enters after re-enabling
  // need a step to find the contact again.
  EXPECT_EQ(Sorted(Take()), (Lines{"Ball CollisionExit Floor", "Floor CollisionExit Ball"}));
  floor->GetComponent<Collider2D>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(Sorted(Take()), (Lines{"Ball CollisionEnter Floor", "Floor CollisionEnter Ball"}));
  Body(ball)->SetEnabled(false);
  EXPECT_EQ(Sorted(Take()), (Lines{"Ball CollisionExit Floor", "Floor CollisionExit Ball"}));
  Steps(10);
  EXPECT_TRUE(Take().empty());
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << "a disabled body does not fall";
}

TEST_F(ContactTest, AnObjectDeactivatedWhileTouchingATriggerLeavesIt) {
  GameObject* zone = Box("Zone", {0, 0}, {4, 4});
  zone->GetComponent<Collider2D>()->SetIsTrigger(true);
  ball = Ball("Ball", {0, 0});
  // Without gravity the ball stays at the zone's centre, so activation alone can begin or end the
  // contact.
  Body(ball)->SetGravityScale(0);
  Listen(zone);
  Listen(ball);
  Steps(2);
  EXPECT_EQ(Sorted(Take()), (Lines{"Ball TriggerEnter Zone", "Zone TriggerEnter Ball"}));
  ball->SetActive(false);
  // The ball is inactive by now and hears nothing, so only the zone's line is expected.
  EXPECT_EQ(Take(), (Lines{"Zone TriggerExit Ball"}));
  ball->SetActive(true);
  Steps(1);
  EXPECT_EQ(Sorted(Take()), (Lines{"Ball TriggerEnter Zone", "Zone TriggerEnter Ball"}))
      << "back in: enters again";
}

// Deactivates its own object on the first contact.
class VanishOnContact : public Component {
 protected:
  // Runs while contacts are being delivered, so the exit it causes arises in the middle of that
  // delivery.
  void OnCollisionEnter2D(const Collision2D&) override { gameObject().SetActive(false); }
};

TEST_F(ContactTest, AnObjectDeactivatedByACallbackEndsItsContactsWithinTheSameStep) {
  floor = Box("Floor", {0, -0.5f}, {10, 1});
  ball = Ball("Ball", {0, 2});
  Listen(floor);
  Listen(ball);
  ball->AddComponent<VanishOnContact>();
  // Steps singly and stops at the first line, so whatever the journal holds comes from one step.
  // The bound of 60 ends the loop if the ball never lands.
  for (int i = 0; i < 60 && journal.empty(); ++i) Steps(1);
  Lines lines = Take();
  ASSERT_EQ(lines.size(), 3u);
  // The two enters may come in either order, but the exit must follow both.
  EXPECT_EQ(Sorted({lines[0], lines[1]}), (Lines{"Ball CollisionEnter Floor", "Floor CollisionEnter Ball"}));
  EXPECT_EQ(lines[2], "Floor CollisionExit Ball");
  EXPECT_FALSE(ball->activeInHierarchy());
}

TEST_F(ContactTest, AResizedOrRescaledShapeThatStillTouchesTellsNothing) {
  RestBallOnFloor();
  for (int i = 0; i < 30; ++i) {
    // The scale grows by 0.02 per step up to 1 + 0.02 * 29 = 1.58, which is the factor in the
    // height check below. Replacing the shape must not look like an exit followed by an enter.
    ball->transform().SetLocalScale(Vec3{1, 1, 1} * (1 + 0.02f * i));
    Steps(1);
  }
  floor->GetComponent<BoxCollider2D>()->SetSize({12, 1});
  Steps(2);
  EXPECT_TRUE(Take().empty());
  EXPECT_NEAR(ball->transform().position().y, 0.5f * 1.58f, 0.03f) << "the grown ball rests on the floor";

  // A shape changed to a trigger is a different contact: the collision ends, a trigger
  // contact begins.
  floor->GetComponent<Collider2D>()->SetIsTrigger(true);
  Steps(1);
  Lines lines = Take();
  ASSERT_EQ(lines.size(), 4u);
  // Sorted in pairs, not as a whole, so that both exits are proven to come before both enters.
  EXPECT_EQ(Sorted({lines[0], lines[1]}), (Lines{"Ball CollisionExit Floor", "Floor CollisionExit Ball"}));
  EXPECT_EQ(Sorted({lines[2], lines[3]}), (Lines{"Ball TriggerEnter Floor", "Floor TriggerEnter Ball"}));
}

TEST_F(ContactTest, AChildCollidersContactReachesTheBodysObjectToo) {
  floor = Box("Floor", {0, -0.5f}, {10, 1});
  GameObject* cart = engine.CreateObject("Cart");
  cart->transform().SetPosition(Vec2{0, 2});
  // The cart has a body but no collider, the wheel a collider but no body, so the wheel's shape
  // belongs to the cart's body. The floor therefore hears once, of the wheel, while cart and wheel
  // each hear of the floor.
  cart->AddComponent<Rigidbody2D>();
  GameObject* wheel = engine.CreateObject("Wheel");
  wheel->transform().SetParent(&cart->transform());
  wheel->transform().SetLocalPosition({0, -0.5f, 0});
  wheel->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  Listen(cart);
  Listen(wheel);
  Listen(floor);
  Steps(60);
  EXPECT_EQ(Sorted(Take()),
            (Lines{"Cart CollisionEnter Floor", "Floor CollisionEnter Wheel", "Wheel CollisionEnter Floor"}));
  EXPECT_NEAR(wheel->transform().position().y, 0.25f, 0.02f);
}

TEST_F(ContactTest, AConcavePolygonTouchedOnTwoOfItsPiecesIsOneContact) {
  GameObject* l = engine.CreateObject("L");
  PolygonCollider2D* poly = l->AddComponent<PolygonCollider2D>();
  // The inner corner is at (0, 0), between a surface along y = 0 and a wall along x = 0. Box2D
  // polygons are convex, so the outline has to be split into several fixtures.
  poly->SetPoints({{-2, -1}, {2, -1}, {2, 0}, {0, 0}, {0, 2}, {-2, 2}});
  ASSERT_GT(poly->fixtures().size(), 1u);
  // The ball rolls into the inner corner, resting on the floor piece and against the wall
  // piece.
  ball = Ball("Ball", {0.6f, 0.6f});
  Listen(l);
  Listen(ball);
  for (int i = 0; i < 60; ++i) {
    Body(ball)->AddForce({-5, 0});
    Steps(1);
  }
  int touching = 0;
  // Box2D keeps one contact per pair of fixtures. Counting them directly proves that two exist
  // underneath the single enter the journal must show.
  for (b2ContactEdge* ce = Body(ball)->body()->GetContactList(); ce; ce = ce->next)
    if (ce->contact->IsTouching()) ++touching;
  ASSERT_EQ(touching, 2) << "the corner test needs both pieces touched";
  EXPECT_EQ(Sorted(Take()), (Lines{"Ball CollisionEnter L", "L CollisionEnter Ball"}));
  Body(ball)->SetPosition({5, 5});
  Steps(1);
  EXPECT_EQ(Sorted(Take()), (Lines{"Ball CollisionExit L", "L CollisionExit Ball"}));
}

}  // namespace
}  // namespace engine::physics_test
