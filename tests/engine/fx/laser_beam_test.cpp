// The laser beam: what its ray hits, how far it reaches, when it tells its listeners,
// turning toward a target, and what it draws.
#include "engine/fx/laser_beam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;  // one physics step a frame

// A component that owns hit listeners in the tests.
class Listener : public Component {};

// Scene helpers plus a record of hits. The record is declared before the engine, so it outlives
// the beams and listeners that may refer to it.
class LaserBeamTest : public ::testing::Test {
 protected:
  // The position is the centre of the box, so a box at (0, 4) with size (2, 1) has its near face
  // at y = 3.5 for a beam coming from below.
  GameObject* Box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
    GameObject* o = engine.CreateObject(name);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
  }
  // The beam leaves along the object's right axis: rotation 0 points to +x, 90 to +y.
  LaserBeam* Beam(Vec2 at, float rotation = 0, float length = 20) {
    GameObject* o = engine.CreateObject("Laser");
    o->transform().SetPosition(at);
    o->transform().SetRotation(rotation);
    LaserBeam* b = o->AddComponent<LaserBeam>();
    b->length = length;
    return b;
  }
  // Records the name of each hit collider's object.
  void Journal(LaserBeam* b) {
    // Listeners are tied to an owner's lifetime, so the journal gets an object of its own that no
    // test destroys.
    Listener* owner = engine.CreateObject("Owner")->AddComponent<Listener>();
    b->AddHitListener(*owner, [this](const RaycastHit2D& h) {
      hits.push_back(h.collider->gameObject().name());
      lastHit = h;
    });
  }
  void Frames(int n = 1) { engine.RunFrames(n, kDt); }
  std::vector<std::string> Take() { return std::exchange(hits, {}); }
  // Asks for the base type, so it finds a box collider without naming its class.
  static Collider2D* ColliderOf(GameObject* o) { return o->GetComponent<Collider2D>(); }

  std::vector<std::string> hits;
  RaycastHit2D lastHit;
  Engine engine;
};

TEST_F(LaserBeamTest, HitsTheFirstColliderAlongItsRightAxis) {
  GameObject* far = Box("Far", {0, 8}, {2, 1});
  Box("Near", {0, 4}, {2, 1});
  Box("Beside", {3, 0}, {1, 1});  // on the unrotated axis: the beam points up, not here
  LaserBeam* b = Beam({0, 0}, 90);
  Journal(b);
  Frames();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Near"}));
  EXPECT_TRUE(b->hasHit());
  EXPECT_NEAR(b->beamEnd().x, 0, 1e-4f);
  EXPECT_NEAR(b->beamEnd().y, 3.5f, 1e-4f) << "the beam ends at the near face";
  EXPECT_NEAR(lastHit.distance, 3.5f, 1e-4f);
  // The normal points out of the face that was hit, back toward the beam.
  EXPECT_NEAR(lastHit.normal.y, -1, 1e-4f);
  EXPECT_EQ(b->beamStart(), (Vec2{0, 0}));

  // The near box goes: the same frame's cast reaches the far one.
  engine.Find("Near")->SetActive(false);
  Frames();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Far"}));
  EXPECT_EQ(b->hitCollider(), ColliderOf(far));
}

TEST_F(LaserBeamTest, ReachesNoFartherThanItsLength) {
  struct Case {
    float length;
    bool hits;
    float endX;
  };
  // A wall whose near face is 5 m away.
  for (Case c : {Case{4.9f, false, 4.9f}, Case{5.1f, true, 5.0f}, Case{0.0f, false, 0.0f}}) {
    SCOPED_TRACE(c.length);
    // A fresh engine for each case instead of the fixture's, so no wall, beam or cast count
    // carries over.
    Engine e;
    GameObject* wall = e.CreateObject("Wall");
    wall->transform().SetPosition(Vec2{5.5f, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize({1, 4});
    LaserBeam* b = e.CreateObject("Laser")->AddComponent<LaserBeam>();
    b->length = c.length;
    int calls = 0;
    // The owner may also be a game object, here the wall itself.
    b->AddHitListener(*wall, [&](const RaycastHit2D&) { ++calls; });
    // Two frames give two casts in every case, even for zero length, but at most one call, because
    // the second cast finds the same collider.
    e.RunFrames(2, kDt);
    EXPECT_EQ(b->hasHit(), c.hits);
    EXPECT_EQ(calls, c.hits ? 1 : 0);
    EXPECT_NEAR(b->beamEnd().x, c.endX, 1e-4f) << "a miss draws the beam at full length";
    EXPECT_EQ(b->castCount(), 2u);
  }
}

TEST_F(LaserBeamTest, ShapesAroundTheOriginAndTriggersAreSeenThrough) {
  Box("Housing", {0, 0}, {1, 1});                        // the laser sits inside it
  GameObject* zone = Box("Zone", {3, 0}, {1, 4}, true);  // a trigger area on the way
  Box("Wall", {6, 0}, {1, 4});
  LaserBeam* b = Beam({0, 0});
  Journal(b);
  Frames();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Wall"}));
  // The housing around the origin and the zone starting at x = 2.5 are both passed; the wall's
  // near face is at 5.5.
  EXPECT_NEAR(b->beamEnd().x, 5.5f, 1e-4f);

  b->hitTriggers = true;  // this beam stops at triggers
  Frames();
  // The housing is still ignored: a shape that contains the origin is skipped whatever the trigger
  // setting.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Zone"}));
  EXPECT_EQ(b->hitCollider(), ColliderOf(zone));
}

TEST_F(LaserBeamTest, TellsListenersOncePerNewHitAndNotForMisses) {
  GameObject* a = Box("A", {4, 0}, {1, 1});
  Box("B", {8, 0}, {1, 1});
  LaserBeam* b = Beam({0, 0});
  Journal(b);
  Frames(5);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A"})) << "staying on the same collider is one hit";

  a->SetActive(false);  // now B
  Frames(3);
  a->SetActive(true);  // back to A
  Frames(2);
  // A was reported earlier, yet returning to it counts as new, since a hit is compared only with
  // the previous cast and not with everything hit before.
  EXPECT_EQ(Take(), (std::vector<std::string>{"B", "A"}));

  b->transform().SetRotation(180);  // nothing that way
  Frames(3);
  EXPECT_TRUE(Take().empty()) << "no notification for a cast that hits nothing";
  EXPECT_FALSE(b->hasHit());
  EXPECT_EQ(b->hitCollider(), nullptr);
  // Turned by 180 degrees, a miss ends at the full length of 20 on the other side.
  EXPECT_NEAR(b->beamEnd().x, -20, 1e-4f);

  b->transform().SetRotation(0);  // after a miss the same collider is a new hit
  Frames();
  EXPECT_EQ(Take(), (std::vector<std::string>{"A"}));
}

TEST_F(LaserBeamTest, ADisabledOrInactiveBeamCastsNothingAndHitsAfreshWhenBack) {
  Box("Wall", {4, 0}, {1, 4});
  LaserBeam* b = Beam({0, 0});
  Journal(b);
  Frames();
  ASSERT_EQ(Take().size(), 1u);
  // Taken after the first cast, so the checks below measure only what is added later.
  const uint64_t casts = b->castCount();

  b->SetEnabled(false);
  Frames(5);
  EXPECT_EQ(b->castCount(), casts) << "disabled: no rays";
  EXPECT_TRUE(Take().empty());
  b->SetEnabled(true);
  Frames();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Wall"})) << "switched back on, the wall is hit again";

  b->gameObject().SetActive(false);
  Frames(2);
  // The extra cast belongs to the frame after the beam was enabled again; the two inactive frames
  // add none.
  EXPECT_EQ(b->castCount(), casts + 1);
  b->gameObject().SetActive(true);
  Frames();
  // Deactivating the object also forgets the last collider, just as disabling the component does,
  // so the unchanged wall is reported again.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Wall"}));
}

TEST_F(LaserBeamTest, TurnsTowardItsTargetOnlyWithTheSwitchOn) {
  GameObject* target = Box("Target", {0, 5}, {1, 1});
  Box("Ahead", {5, 0}, {1, 1});
  LaserBeam* b = Beam({0, 0});
  Journal(b);
  b->target = target;
  Frames();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Ahead"})) << "a target alone does not turn the beam";
  EXPECT_NEAR(b->transform().rotation(), 0, 1e-4f);

  // No turn speed is set here, and the beam still covers the full 90 degrees in one frame: by
  // default it turns at once.
  b->turnTowardsTarget = true;
  Frames();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Target"})) << "turned before the same frame's cast";
  EXPECT_NEAR(b->transform().rotation(), 90, 1e-3f);

  target->transform().SetPosition(Vec2{-3, -3});  // it follows the target
  Frames();
  // The direction is compared instead of the angle, because -135 and 225 degrees describe the same
  // beam. From the origin to (-3, -3) the unit vector is about (-0.7071, -0.7071).
  EXPECT_NEAR(b->transform().right().x, -0.70710678f, 1e-4f);
  EXPECT_NEAR(b->transform().right().y, -0.70710678f, 1e-4f);
  EXPECT_TRUE(Take().empty()) << "the same collider again: no new hit";
  EXPECT_EQ(b->hitCollider(), ColliderOf(target));

  engine.Destroy(target);
  // The target is gone by the end of the first frame; the second runs the beam with an empty
  // reference.
  Frames(2);
  EXPECT_FALSE(b->target) << "a destroyed target reads empty";
  EXPECT_NEAR(b->transform().right().x, -0.70710678f, 1e-4f) << "and the beam stays as it was";
}

TEST_F(LaserBeamTest, ATurnSpeedTurnsTheShortWayInGameTime) {
  GameObject* target = engine.CreateObject("Target");
  target->transform().SetPosition(Vec2{0, -5});  // 90 degrees clockwise
  LaserBeam* b = Beam({0, 0}, 0);
  b->target = target;
  b->turnTowardsTarget = true;
  // 100 degrees per second over 0.02 s gives the 2 degrees, so ten frames reach -20. The long way
  // round would give a positive angle.
  b->turnSpeed = 100;  // 2 degrees a frame
  Frames(10);
  EXPECT_NEAR(b->transform().rotation(), -20, 1e-2f);
  engine.time().SetTimeScale(0);
  Frames(10);
  EXPECT_NEAR(b->transform().rotation(), -20, 1e-2f) << "paused: the beam stands still";
  engine.time().SetTimeScale(1);
  // 70 degrees remain, which takes 35 frames; the other 25 would carry the beam past -90 if the
  // turn were not clamped at the target.
  Frames(60);
  EXPECT_NEAR(b->transform().rotation(), -90, 1e-2f) << "and stops at the target";
}

TEST_F(LaserBeamTest, ListenersCanLeaveAndDyingOwnersAreNotCalled) {
  Box("Wall", {4, 0}, {1, 4});
  LaserBeam* b = Beam({0, 0});
  Listener* kept = engine.CreateObject("Kept")->AddComponent<Listener>();
  Listener* dying = engine.CreateObject("Dying")->AddComponent<Listener>();
  Listener* removed = engine.CreateObject("Removed")->AddComponent<Listener>();
  std::vector<std::string> calls;
  // Declared before the first lambda, which captures it by reference and so sees the id assigned
  // further down.
  LaserBeam::ListenerId removedId = 0;
  b->AddHitListener(*kept, [&](const RaycastHit2D&) {
    calls.push_back("kept");
    b->RemoveHitListener(removedId);  // one listener takes out a later one mid-notification
  });
  b->AddHitListener(*dying, [&](const RaycastHit2D&) { calls.push_back("dying"); });
  removedId = b->AddHitListener(*removed, [&](const RaycastHit2D&) { calls.push_back("removed"); });
  engine.Destroy(dying);  // waiting for the end of the frame: already never called
  // Three were added; the one whose owner is being destroyed is already left out of the count.
  EXPECT_EQ(b->hitListenerCount(), 2u);
  Frames();
  // The removed listener was still registered when the notification began, so the loop must cope
  // with entries vanishing ahead of it.
  EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
  EXPECT_EQ(b->hitListenerCount(), 1u);
  b->RemoveHitListener(removedId);  // twice is harmless
  // Zero is accepted as an id that matches no listener.
  b->RemoveHitListener(0);
}

TEST_F(LaserBeamTest, AListenerMayDestroyTheBeamItHears) {
  Box("Wall", {4, 0}, {1, 4});
  LaserBeam* b = Beam({0, 0});
  Listener* first = engine.CreateObject("First")->AddComponent<Listener>();
  int later = 0;
  // The beam's own object is destroyed while the beam is still calling listeners. This works
  // because destruction waits for the end of the frame, so the beam remains valid for the rest of
  // the loop.
  b->AddHitListener(*first, [&](const RaycastHit2D&) { engine.Destroy(&b->gameObject()); });
  b->AddHitListener(*first, [&](const RaycastHit2D&) { ++later; });
  Frames(3);
  // Looked up by name, since the beam pointer must not be used once the frame has removed the
  // object.
  EXPECT_EQ(engine.Find("Laser"), nullptr);
  EXPECT_EQ(later, 1) << "the notification under way finishes";
}

TEST(LaserBeamSceneTest, IsAuthoredInSceneFiles) {
  gbtest::SceneFixture f;
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
    {"name": "Post", "transform": {"position": [0, 6]}, "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
    {"name": "Laser", "components": [{"type": "LaserBeam", "length": 12, "hitTriggers": true, "width": 0.1,
      "glowWidth": 0.3, "color": "#ffffff", "glowColor": [1, 0, 0, 0.5], "target": "Post",
      "turnTowardsTarget": true, "turnSpeed": 0, "sortingOrder": 5}]}
  ])")));
  // One step has to do both the turn and the cast. A turn speed of 0 means turning at once, so the
  // beam goes from pointing right to pointing up within it.
  f.Step();
  auto* b = f.Find("Laser")->GetComponent<LaserBeam>();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->length, 12);
  EXPECT_TRUE(b->hitTriggers);
  EXPECT_EQ(b->sortingOrder, 5);
  EXPECT_EQ(b->glowColor, (Color{1, 0, 0, 0.5f}));
  // The scene gives the target as a name, and loading resolves it to the object itself.
  EXPECT_EQ(b->target.Get(), f.Find("Post"));
  EXPECT_TRUE(b->hasHit()) << "turned up toward the post and hit it";
  // The post is centred at y = 6 and is 1 high, so its lower face is at 5.5, well inside the
  // length of 12.
  EXPECT_NEAR(b->beamEnd().y, 5.5f, 1e-3f);

  EXPECT_FALSE(f.LoadScene(gbtest::SceneFixture::Scene(
      R"([{"name": "Laser", "components": [{"type": "LaserBeam", "length": "far"}]}])")))
      << "a broken field is refused";
}

TEST_F(LaserBeamTest, DrawsABrightCoreInAGlowUpToTheHit) {
  GameObject* cam = engine.CreateObject("Camera");
  cam->transform().SetPosition(Vec3{0, 0, -10});
  Camera* c = cam->AddComponent<Camera>();
  c->orthographicSize = 5;
  c->backgroundColor = Color::Black();
  // The collider gives the beam something to stop at. Its near face is at x = 2.5, while the
  // beam's length of 20 would otherwise carry it to x = 16.
  Box("Wall", {3, 0}, {1, 8});
  LaserBeam* b = Beam({-4, 0});
  b->width = 0.2f;
  b->glowWidth = 0.6f;
  b->color = Color::White();
  // Pure red glow against a white core lets the green channel tell the two apart.
  b->glowColor = Color{1, 0, 0, 1};
  // The cast has to run before drawing, because it sets where the beam ends.
  Frames();
  // An orthographic size of 5 is half the view height, so 10 units fill 200 pixels.
  auto frame = OffscreenTarget::Create(200, 200);  // 20 px per unit, origin at (100, 100)
  ASSERT_TRUE(frame);
  engine.render()->DrawInto(frame->target(), 1);
  // Converts a world point to a pixel, flipping y because pixel rows count downward: (0, 0.35)
  // becomes column 100, row 93.
  auto at = [&](Vec2 w) {
    return frame->PixelAt(static_cast<int>(100 + w.x * 20), static_cast<int>(100 - w.y * 20));
  };
  const Color core = at({0, 0});
  EXPECT_GT(core.g, 0.9f) << "white core";
  // The core reaches only 0.1 from the axis, half its width of 0.2, so this sample lies outside
  // it.
  const Color glow = at({0, 0.35f});
  EXPECT_GT(glow.r, 0.2f) << "red glow beside the core";
  EXPECT_LT(glow.g, 0.1f);
  EXPECT_LT(at({0, 1.5f}).r, 0.05f) << "nothing far from the beam";
  EXPECT_LT(at({4, 0}).r, 0.05f) << "nothing past the wall";
  EXPECT_LT(at({-4.5f, 0}).r, 0.05f) << "nothing behind the laser";
}

}  // namespace
}  // namespace engine
