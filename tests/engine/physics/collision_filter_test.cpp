// Collision categories and masks: two colliders touch only when each one's mask holds the
// other's category; files set them per collider, code may change them at any time.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_components.h"
#include "engine/platform/log.h"
#include "physics_test_scene.h"
#include "scene_fixture.h"

namespace engine::physics_test {
namespace {

class CollisionFilterTest : public ::testing::Test, public PhysicsScene {};

TEST_F(CollisionFilterTest, ABodyPassesThroughWhatItsMaskLeavesOut) {
  Box("Floor", {0, -0.5f}, {20, 1});
  GameObject* ball = Ball("Ball", {0, 3});
  GameObject* debris = Ball("Debris", {0, 1.5f}, 0.2f);
  ball->GetComponent<Collider2D>()->SetCollisionFilter(2, 0xFFFF);
  debris->GetComponent<Collider2D>()->SetCollisionFilter(4, 0xFFFF & ~2);
  Listen(ball);
  Steps(120);
  // The debris lies on the floor; the ball fell through it onto the floor as well.
  EXPECT_NEAR(debris->transform().position().y, 0.2f, 0.05f);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(Take(), std::vector<std::string>{"Ball CollisionEnter Floor"});

  // With the default filter they meet again.
  debris->GetComponent<Collider2D>()->SetCollisionFilter(1, 0xFFFF);
  Body(debris)->SetPosition({0, 1.5f});
  Body(ball)->SetPosition({0, 3});
  Steps(60);
  EXPECT_GT(ball->transform().position().y, 0.7f) << "resting on the debris";
}

TEST(CollisionFilterFileTest, CategoriesAndMasksAreAuthoredAndLimited) {
  RegisterEngineComponents();
  LogCapture log;
  gbtest::SceneFixture f;
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([{"name": "Piece", "components": [
      {"type": "BoxCollider2D", "collisionCategory": 4, "collisionMask": 65533}]}])")));
  auto* c = f.Find("Piece")->GetComponent<Collider2D>();
  EXPECT_EQ(c->collisionCategory(), 4);
  EXPECT_EQ(c->collisionMask(), 65533);
  EXPECT_FALSE(f.LoadScene(gbtest::SceneFixture::Scene(R"([{"name": "Piece", "components": [
      {"type": "CircleCollider2D", "collisionMask": 70000}]}])")));
  EXPECT_EQ(
      log.Count(
          "scenes/Test.json: object \"Piece\": component \"CircleCollider2D\": field \"collisionMask\": "
          "value 70000 is out of range (0 to 65535)"),
      1);
}

}  // namespace
}  // namespace engine::physics_test
