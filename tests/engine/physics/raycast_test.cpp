/*
 * Checks the world's spatial queries: rays that return the first hit or all hits, and overlap
 * tests at a point or in a circle. Each test places shapes at positions where the expected
 * distances can be worked out by hand, then queries the world directly. New colliders and activity
 * changes are queried without a step, whereas a changed scale needs one before the shapes match. A
 * parameterised test repeats the same rays for several kinds of shape around the origin.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "physics_test_scene.h"

namespace engine::physics_test {
namespace {

class RaycastTest : public ::testing::Test, public PhysicsScene {
 protected:
  // Queries report colliders, while the scene helpers return objects; this turns one into the
  // other for comparing. It suits objects with a single collider.
  Collider2D* ColliderOf(GameObject* o) { return o->GetComponent<Collider2D>(); }
};

TEST_F(RaycastTest, TheFirstHitIsTheNearestWithPointNormalAndDistance) {
  // The far box is created first, so returning hits in creation order would give the wrong one.
  GameObject* far = Box("Far", {6, 0}, {1, 1});
  GameObject* near = Box("Near", {3, 0}, {1, 1});
  // The near box spans 2.5 to 3.5 in x, so the ray meets it at 2.5. Distance is in world units
  // whatever the length of the direction, and fraction is distance over range: 2.5 / 10 = 0.25.
  auto hit = world().Raycast({0, 0}, {2, 0}, 10);  // the direction need not be a unit vector
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, ColliderOf(near));
  // Box adds a collider without a body, so there is no rigidbody to report.
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_NEAR(hit->point.x, 2.5f, 1e-5);
  EXPECT_NEAR(hit->point.y, 0, 1e-5);
  EXPECT_NEAR(hit->normal.x, -1, 1e-5);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-5);
  EXPECT_NEAR(hit->fraction, 0.25f, 1e-5);

  EXPECT_FALSE(world().Raycast({0, 0}, {1, 0}, 2.4f)) << "out of reach";
  EXPECT_FALSE(world().Raycast({0, 0}, {-1, 0}, 10));
  EXPECT_FALSE(world().Raycast({0, 0}, {0, 0}, 10)) << "no direction, no hit";
  auto past = world().Raycast({0, 0}, {1, 0}, 10, false, ColliderOf(near));
  ASSERT_TRUE(past) << "an ignored collider lets the ray through";
  EXPECT_EQ(past->collider, ColliderOf(far));

  // No step runs between the switch and the query: deactivation has to hide the collider at once.
  near->SetActive(false);
  auto again = world().Raycast({0, 0}, {1, 0}, 10);
  ASSERT_TRUE(again) << "inactive colliders are not seen";
  EXPECT_EQ(again->collider, ColliderOf(far));
}

TEST_F(RaycastTest, AllHitsComeNearestFirstOncePerCollider) {
  // Made out of order, of different shapes, one of them an edge crossed twice.
  GameObject* c = Box("C", {9, 0}, {1, 1});
  GameObject* a = Ball("A", {3, 0});
  // A static body is still a body, so the hit must name it, as the rigidbody check further down
  // expects.
  Body(a)->SetBodyType(RigidbodyType2D::Static);
  GameObject* zig = engine.CreateObject("Zig");
  // The first segment crosses y = 0 halfway, at x = 5.25, and the second at 5.75. Only the nearer
  // crossing may appear in the list.
  zig->AddComponent<EdgeCollider2D>()->SetPoints({{5, -1}, {5.5f, 1}, {6, -1}});
  GameObject* b = engine.CreateObject("B");
  b->transform().SetPosition(Vec2{7, 0});
  b->AddComponent<PolygonCollider2D>()->SetPoints({{-0.5f, -1}, {0.5f, 0}, {-0.5f, 1}});

  std::vector<RaycastHit2D> hits = world().RaycastAll({0, 0}, {1, 0}, 20);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].collider, ColliderOf(a));
  EXPECT_EQ(hits[1].collider, ColliderOf(zig));
  EXPECT_EQ(hits[2].collider, ColliderOf(b));
  EXPECT_EQ(hits[3].collider, ColliderOf(c));
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4);
  EXPECT_NEAR(hits[1].distance, 5.25f, 1e-4) << "the nearer crossing of the edge";
  EXPECT_NEAR(hits[2].distance, 6.5f, 1e-4);
  EXPECT_NEAR(hits[3].distance, 8.5f, 1e-4);
  EXPECT_EQ(hits[0].rigidbody, Body(a));

  // The storage-reusing form gives the same.
  std::vector<RaycastHit2D> reuse(7);
  // The range of 8 stops short of C, whose face lies at 8.5. The vector starts with seven entries
  // to show that old content is replaced and the size is cut to the three hits.
  EXPECT_EQ(world().RaycastAll({0, 0}, {1, 0}, 8, reuse), 3);
  EXPECT_EQ(reuse.size(), 3u);
  EXPECT_EQ(reuse[2].collider, ColliderOf(b));
}

// A shape around the ray's origin, and a wall beyond it that the ray must reach.
struct InsideCase {
  const char* name;
  // A function rather than a finished object, because the scene does not exist until the test
  // runs. The returned object's collider must contain the world origin.
  std::function<GameObject*(PhysicsScene&)> make;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const InsideCase& c, std::ostream* os) {
  *os << c.name;
}

class OriginInsideTest : public RaycastTest, public ::testing::WithParamInterface<InsideCase> {};

TEST_P(OriginInsideTest, AShapeContainingTheOriginIsNotHit) {
  GameObject* around = GetParam().make(*this);
  // The wall is tall enough for the slanted rays: at its face, x = 9.5, a slope of 0.3 has climbed
  // to 2.85, well within its half height of 10.
  GameObject* wall = Box("Wall", {10, 0}, {1, 20});
  ASSERT_TRUE(ColliderOf(around)->OverlapPoint({0, 0})) << "the case must contain the origin";
  for (Vec2 dir : {Vec2{1, 0}, Vec2{1, 0.3f}, Vec2{1, -0.3f}}) {
    auto hit = world().Raycast({0, 0}, dir, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ColliderOf(wall)) << "direction " << dir.x << "," << dir.y;
    // Exactly one hit also rules out reporting the surrounding shape where the ray leaves it.
    std::vector<RaycastHit2D> all = world().RaycastAll({0, 0}, dir, 20);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider, ColliderOf(wall));
  }
  // The same shape has to be hit from outside; otherwise a shape that rays never see would pass
  // the checks above.
  auto fromOutside = world().Raycast({-5, 0}, {1, 0}, 20);
  ASSERT_TRUE(fromOutside);
  EXPECT_EQ(fromOutside->collider, ColliderOf(around)) << "seen from outside";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OriginInsideTest,
    ::testing::Values(
        InsideCase{"Circle",
                   [](PhysicsScene& s) {
                     return s.Ball("Around", {0.2f, 0}, 1);
                   }},
        InsideCase{"Box",
                   [](PhysicsScene& s) {
                     return s.Box("Around", {0.3f, 0}, {2, 2}, 20);
                   }},
        InsideCase{"ConvexPolygon",
                   [](PhysicsScene& s) {
                     GameObject* o = s.engine.CreateObject("Around");
                     o->AddComponent<PolygonCollider2D>()->SetPoints({{-1, -1}, {2, 0}, {-1, 1}});
                     return o;
                   }},
        // The origin sits in the bottom bar of a U, inside one piece of it, with the
        // pieces' shared edges ahead of the rays.
        InsideCase{
            "ConcavePolygon",
            [](PhysicsScene& s) {
              GameObject* o = s.engine.CreateObject("Around");
              o->transform().SetPosition(Vec2{0.3f, 1.3f});
              // With the object's offset added, the bottom bar spans y from -0.7 to 0.8 and x from
              // -1.7 to 3.3, so it holds the origin.
              o->AddComponent<PolygonCollider2D>()->SetPoints(
                  {{-2, -2}, {3, -2}, {3, 2}, {1, 2}, {1, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 2}, {-2, 2}});
              return o;
            }},
        InsideCase{"ScaledChildCircle",
                   [](PhysicsScene& s) {
                     GameObject* parent = s.engine.CreateObject("Parent");
                     parent->transform().SetLocalScale({3, 3, 1});
                     GameObject* o = s.engine.CreateObject("Around");
                     o->transform().SetParent(&parent->transform());
                     // The parent's scale makes the world radius 0.4 * 3 = 1.2, so the inside test
                     // must use the scaled size.
                     o->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
                     return o;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, TriggersAreSeenOnlyWhenAsked) {
  // The trigger lies in front of the wall, so the first hit shows whether it was skipped or seen.
  GameObject* zone = Box("Zone", {3, 0}, {1, 1});
  ColliderOf(zone)->SetIsTrigger(true);
  GameObject* wall = Box("Wall", {6, 0}, {1, 1});
  EXPECT_EQ(world().Raycast({0, 0}, {1, 0}, 10)->collider, ColliderOf(wall));
  EXPECT_EQ(world().Raycast({0, 0}, {1, 0}, 10, /*hitTriggers=*/true)->collider, ColliderOf(zone));
  EXPECT_EQ(world().RaycastAll({0, 0}, {1, 0}, 10).size(), 1u);
  EXPECT_EQ(world().RaycastAll({0, 0}, {1, 0}, 10, true).size(), 2u);
  EXPECT_EQ(world().OverlapPoint({3, 0}), nullptr);
  EXPECT_EQ(world().OverlapPoint({3, 0}, true), ColliderOf(zone));
}

TEST_F(RaycastTest, ScaledCollidersAreRebuiltAtTheirNewSize) {
  GameObject* ball = Ball("Ball", {0, 0}, 0.5f);
  // Without this the steps that apply the scale would also let the ball fall away from the ray's
  // height.
  Body(ball)->SetGravityScale(0);
  ball->transform().SetLocalScale({2, 2, 1});
  Steps(1);
  auto hit = world().Raycast({-5, 0}, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, -1, 1e-4) << "radius 0.5 at scale 2";

  // Scale changes are seen at the next step; a parent's scale counts too.
  GameObject* parent = engine.CreateObject("Parent");
  ball->transform().SetParent(&parent->transform(), false);
  ball->transform().SetLocalScale({1, 1, 1});
  // A circle cannot be stretched along one axis, so scale (3, 1) gives radius 0.5 * 3 = 1.5 and
  // the left side lies at -1.5.
  parent->transform().SetLocalScale({3, 1, 1});
  Steps(1);
  EXPECT_NEAR(world().Raycast({-5, 0}, {1, 0}, 10)->point.x, -1.5f, 1e-4)
      << "the larger of |x| and |y| scale";

  GameObject* box = Box("Box", {0, 5}, {1, 1});
  // The half sizes become 0.5 * 4 = 2 and 0.5 * 2 = 1, the sign dropping out. Around (0, 5) that
  // puts the left face at -2 and the top at 6.
  box->transform().SetLocalScale({4, -2, 1});  // a mirroring scale
  Steps(1);
  EXPECT_NEAR(world().Raycast({-5, 5}, {1, 0}, 10)->point.x, -2, 1e-4);
  EXPECT_NEAR(world().Raycast({0, 10}, {0, -1}, 10)->point.y, 6, 1e-4);
}

TEST_F(RaycastTest, OverlapQueriesFindTheShapesAtAPointOrInACircle) {
  GameObject* a = Box("A", {0, 0}, {2, 2});
  GameObject* b = Ball("B", {3, 0});
  Body(b)->SetGravityScale(0);
  EXPECT_EQ(world().OverlapPoint({0.9f, 0.9f}), ColliderOf(a));
  EXPECT_EQ(world().OverlapPoint({1.5f, 0}), nullptr);
  // The circle's centre is 0.5 from A's side and 1.0 from B's. Radius 0.4 therefore reaches
  // neither, 0.6 reaches A and 1.1 reaches both.
  EXPECT_EQ(world().OverlapCircle({1.5f, 0}, 0.4f), nullptr);
  EXPECT_EQ(world().OverlapCircle({1.5f, 0}, 0.6f), ColliderOf(a)) << "the earlier created of the two";
  EXPECT_EQ(world().OverlapCircleAll({1.5f, 0}, 1.1f),
            (std::vector<Collider2D*>{ColliderOf(a), ColliderOf(b)}));
}

TEST_F(RaycastTest, EdgesAreHitFromBothSidesUnlessOneSided) {
  GameObject* e = engine.CreateObject("Edge");
  EdgeCollider2D* edge = e->AddComponent<EdgeCollider2D>();
  edge->SetPoints({{4, -2}, {4, 0}, {4, 2}});
  // The rays run at y = 1, through the middle of a segment and away from the joining point at y =
  // 0.
  EXPECT_NEAR(world().Raycast({0, 1}, {1, 0}, 10)->distance, 4, 1e-4);
  EXPECT_NEAR(world().Raycast({8, 1}, {-1, 0}, 10)->distance, 4, 1e-4);

  // A one-sided floor drawn left to right: solid from above only.
  edge->SetPoints({{-3, 0}, {3, 0}});
  edge->SetOneSided(true);
  GameObject* ball = Ball("Ball", {0, 2});
  // Its top starts at -0.1, just below the floor. The balls are 1.5 apart in x with radii of 0.5,
  // so they cannot touch and each meets the floor alone.
  GameObject* under = Ball("Under", {1.5f, -0.6f});
  Body(under)->SetGravityScale(-1);  // rises into the floor from below
  Steps(80);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f) << "lands on it from above";
  EXPECT_GT(under->transform().position().y, 0.5f) << "passes through from below";
}

}  // namespace
}  // namespace engine::physics_test
