// Scene portals: the report by portal kind and the load half a second later, the reload
// without a game manager, the breadcrumb walk at scene start and the portal guard that
// the next trigger exit releases.
#include "game/level/end_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_file.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/start_controller.h"
#include "support/core_fixture.h"

namespace game {
namespace {

const char* kManager =
    R"({"name": "GameManager", "components": [{"type": "GameManager", "FadeImg": "GameManager/Fade"}],
  "children": [{"name": "Fade", "components": [{"type": "ScreenRectRenderer", "sortingOrder": 30000}]}]})";

// A scene portal object named `name` with the given id, kind and next scene, at (x, 0).
std::string Portal(const std::string& name, const std::string& id, const std::string& kind = "segment",
                   const std::string& next = "Next", float x = 0) {
  return R"({"name": ")" + name + R"(", "tag": "Portal", "transform": {"position": [)" + std::to_string(x) +
         R"(, 1, 2]}, "components": [
      {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 1]},
      {"type": "UniqueId", "uniqueId": ")" +
         id + R"("},
      {"type": "EndController", "portalType": ")" +
         kind + R"(", "sceneToLoadName": ")" + next + R"("}]})";
}

class Recorder : public engine::Component {
 public:
  std::vector<std::string> calls;
  void OnEnter() { calls.push_back("enterPortal"); }
  void OnSegmentEnd() { calls.push_back("segmentEnd"); }
  void OnLevelEnd() { calls.push_back("levelEnd"); }
  void OnLevelBegin() { calls.push_back("levelBegin"); }
  void OnBallDeath() { calls.push_back("ballDeath"); }
};

class EndControllerTest : public ::testing::Test {
 protected:
  // "Start" with the game manager, then `objects` as scene "Level"; "Next" holds a marker.
  void LoadWithManager(const std::string& objects) {
    ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(std::string("[") + kManager + "]"), "Start"));
    ASSERT_TRUE(engine::RegisterSceneSource(f.engine, "Next",
                                            gbtest::SceneFixture::Scene(R"([{"name": "NextMarker"}])")));
    ASSERT_TRUE(
        engine::RegisterSceneSource(f.engine, "Level", gbtest::SceneFixture::Scene("[" + objects + "]")));
    f.Step();
    gm = GameManager::instance.Get();
    ASSERT_NE(gm, nullptr);
  }
  void EnterLevel() {
    ASSERT_TRUE(f.engine.scenes().LoadScene("Level"));
    f.Step(2);  // loaded at the end of the first frame, started in the second
  }
  // The recorder outlives scene loads, as the game manager it listens to does, so that
  // what it heard can be read after the portal's scene is gone.
  Recorder* ListenToManager() {
    engine::GameObject* o = f.engine.CreateObject("Recorder");
    f.engine.DontDestroyOnLoad(o);
    auto* r = o->AddComponent<Recorder>();
    gm->OnSegmentEndHandler.Add(r, &Recorder::OnSegmentEnd);
    gm->OnLevelEndHandler.Add(r, &Recorder::OnLevelEnd);
    gm->OnLevelBeginHandler.Add(r, &Recorder::OnLevelBegin);
    gm->OnBallDeathHandler.Add(r, &Recorder::OnBallDeath);
    return r;
  }
  EndController* PortalAt(const std::string& path) {
    engine::GameObject* o = f.Find(path);
    return o ? o->GetComponent<EndController>() : nullptr;
  }

  gbtest::CoreFixture f;
  GameManager* gm = nullptr;
};

struct KindCase {
  const char* kind;
  const char* report;
  std::vector<std::string> breadcrumbs;  // after the report
};
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.kind;
}

class EndControllerKindTest : public EndControllerTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EndControllerKindTest, ReportsToTheGameManagerAfterHalfASecondThenLoadsTheNextScene) {
  const KindCase& c = GetParam();
  LoadWithManager(Portal("Portal", "portal-7", c.kind));
  EnterLevel();
  Recorder* r = ListenToManager();
  EndController* portal = PortalAt("Portal");
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(portal->uniqueId, "portal-7");
  portal->OnEnterPortal.Add(r, &Recorder::OnEnter);
  engine::LogCapture log;

  portal->LoadPortalLevel();
  EXPECT_EQ(r->calls, std::vector<std::string>{"enterPortal"});  // at once, before any report
  f.Step(29);                                                    // 0.483 s
  EXPECT_EQ(r->calls, std::vector<std::string>{"enterPortal"});
  EXPECT_FALSE(gm->fadeToBlack);
  f.Step(1);  // 0.5 s: reported once, and the game manager's load has begun
  EXPECT_EQ(r->calls, (std::vector<std::string>{"enterPortal", c.report}));
  EXPECT_EQ(gm->portalBreadCrumbs, c.breadcrumbs);
  EXPECT_TRUE(gm->fadeToBlack);
  EXPECT_EQ(f.Find("NextMarker"), nullptr);

  f.Step(31);  // the load's own half second: it outlives the portal's scene
  EXPECT_EQ(log.Count("Loading level: Next"), 1);
  EXPECT_NE(f.Find("NextMarker"), nullptr);
  EXPECT_EQ(f.Find("Portal"), nullptr);
  EXPECT_EQ(r->calls.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndControllerKindTest,
                         ::testing::Values(KindCase{"segment", "segmentEnd", {}},
                                           KindCase{"levelBegin", "levelBegin", {"portal-7"}},
                                           KindCase{"levelEnd", "levelEnd", {}}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(EndControllerTest, WithoutAGameManagerTheActiveSceneIsReloadedAndNothingIsReported) {
  ASSERT_TRUE(engine::RegisterSceneSource(f.engine, "Next",
                                          gbtest::SceneFixture::Scene(R"([{"name": "NextMarker"}])")));
  ASSERT_TRUE(f.LoadScene(
      gbtest::SceneFixture::Scene("[" + Portal("Portal", "p", "levelEnd") + R"(, {"name": "Marker"}])"),
      "Alone"));
  f.Step();
  ASSERT_EQ(GameManager::instance.Get(), nullptr);
  uint64_t before = f.Find("Marker")->serial();
  engine::LogCapture log;

  PortalAt("Portal")->LoadPortalLevel();
  f.Step(29);
  EXPECT_EQ(f.Find("Marker")->serial(), before);
  f.Step(1);
  ASSERT_NE(f.Find("Marker"), nullptr);
  EXPECT_GT(f.Find("Marker")->serial(), before);  // a new copy of the same scene
  EXPECT_EQ(f.engine.scenes().activeScene().name, "Alone");
  EXPECT_EQ(f.Find("NextMarker"), nullptr);
  EXPECT_EQ(log.CountPrefix("Loading level: "), 0);
}

TEST_F(EndControllerTest, ParticleEffectSwitchesOnTheAuthoredObject) {
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
    {"name": "Effect", "active": false},
    {"name": "Portal", "components": [{"type": "UniqueId", "uniqueId": "p"},
                                     {"type": "EndController", "particleEffect": "Effect"}]},
    {"name": "Bare", "components": [{"type": "UniqueId", "uniqueId": "q"}, {"type": "EndController"}]}])")));
  f.Step();
  PortalAt("Portal")->ParticleEffect();
  EXPECT_TRUE(f.Find("Effect")->activeSelf());
  PortalAt("Bare")->ParticleEffect();  // no effect authored: nothing to do
}

const char* kStart =
    R"({"name": "Start", "transform": {"position": [-5, -3, 0]}, "components": [{"type": "StartController"}]})";

TEST_F(EndControllerTest,
       AtSceneStartEveryMatchingBreadcrumbIsRemovedTheSpawnMovesOntoThePortalAndEntryIsBlocked) {
  LoadWithManager(std::string(kStart) + ", " + Portal("Other", "level-2", "levelBegin", "Next", 5) + ", " +
                  Portal("Entrance", "level-1", "levelBegin", "Next", 3));
  gm->portalBreadCrumbs = {"level-1", "level-3", "level-1"};
  EnterLevel();
  EXPECT_EQ(gm->portalBreadCrumbs, std::vector<std::string>{"level-3"});
  EXPECT_TRUE(BallController::canNotEnterPortal);
  StartController* start = StartController::instance.Get();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->nextSpawnPosition, (engine::Vec3{3, 1, 2}));  // x, y and z of the portal
  EXPECT_EQ(start->spawnPosition, (engine::Vec3{-5, -3, 0}));
}

TEST_F(EndControllerTest, APortalWhoseIdMatchesNoBreadcrumbLeavesSpawnGuardAndBreadcrumbsAlone) {
  LoadWithManager(std::string(kStart) + ", " + Portal("Entrance", "level-1"));
  gm->portalBreadCrumbs = {"level-2"};
  EnterLevel();
  EXPECT_EQ(gm->portalBreadCrumbs, std::vector<std::string>{"level-2"});
  EXPECT_FALSE(BallController::canNotEnterPortal);
  EXPECT_EQ(StartController::instance->nextSpawnPosition, (engine::Vec3{-5, -3, 0}));
}

TEST_F(EndControllerTest, APortalWithoutUniqueIdIsNoReturnPointAndSaysSo) {
  engine::LogCapture log;
  LoadWithManager(R"({"name": "Nameless", "components": [{"type": "EndController"}]})");
  gm->portalBreadCrumbs = {""};
  EnterLevel();
  EXPECT_EQ(gm->portalBreadCrumbs, std::vector<std::string>{""});
  EXPECT_FALSE(BallController::canNotEnterPortal);
  EXPECT_EQ(log.CountPrefix("Scene portal \"Nameless\" has no UniqueId"), 1);
}

TEST_F(EndControllerTest, AnyBodyLeavingAnyScenePortalReleasesTheGuard) {
  // The guard was set by the other portal; a crate that starts inside this one and
  // slides out releases it. A crate that stays inside releases nothing.
  ASSERT_TRUE(engine::RegisterSceneSource(f.engine, "Next", gbtest::SceneFixture::Scene("[]")));
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene("[" + Portal("Portal", "a") + ", " +
                                                      Portal("Far", "b", "segment", "Next", 20) + R"(,
    {"name": "Crate", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.2, 0.2]}]},
    {"name": "Sitter", "transform": {"position": [20, 1, 0]},
     "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.2, 0.2]}]}])")));
  f.Step(3);
  BallController::canNotEnterPortal = true;
  f.Step(30);
  EXPECT_TRUE(BallController::canNotEnterPortal);  // nobody left yet

  f.Find("Crate")->GetComponent<engine::Rigidbody2D>()->SetVelocity({5, 0});
  for (int i = 0; i < 60 && BallController::canNotEnterPortal; ++i) f.Step();
  EXPECT_FALSE(BallController::canNotEnterPortal);
  EXPECT_GT(f.Find("Crate")->transform().position().x, 0.6f);
}

}  // namespace
}  // namespace game
