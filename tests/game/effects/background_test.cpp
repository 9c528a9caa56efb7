// Backgrounds: the four tiles' drift along the first ball's gravity plus the random
// drift, the wrap rules in their order, the refusal of a tile list that is not four
// objects, the parallax layer's dead zone and movement limit, and the generated artwork.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/effects/background_generator.h"
#include "game/effects/background_pattern.h"
#include "game/effects/parallax_controller.h"
#include "support/ball_fixture.h"

namespace gbtest {
namespace {

using engine::Vec2;
using engine::Vec3;
using game::BackgroundGenerator;

// Builds small scenes from JSON text, lets them run, and reads the outcome back from component
// fields, local positions or rendered pixels. The motion tests go through TileScene and
// ParallaxScene, which set the frame time to kDt before loading, so an expected distance can be
// computed as speed times frames times kDt. Tests that need a ball put it into the player list by
// hand after the load, because the effects look there for it. The artwork tests load one scene per
// theme, then either inspect the generated parts or draw into an offscreen target and compare mean
// colours between themes.
constexpr float kDt = 1 / 60.0f;

// Four tiles of 2 × 1 under one parent at (5, 5); wrap limits (2, 1).
constexpr const char* kTiles = R"(
  {"name": "Back", "transform": {"position": [5, 5, 3]},
   "components": [{"type": "BackgroundGenerator", "size": [2, 1],
                   "backgrounds": ["Back/BL", "Back/BR", "Back/TR", "Back/TL"]}],
   "children": [
     {"name": "BL", "transform": {"position": [-1, -0.5]}},
     {"name": "BR", "transform": {"position": [1, -0.5]}},
     {"name": "TR", "transform": {"position": [1, 0.5]}},
     {"name": "TL", "transform": {"position": [-1, 0.5]}}]})";

struct TileScene {
  BallFixture f;
  BackgroundGenerator* gen = nullptr;

  // The extra text is pasted straight after the parent object in the object list, so it has to
  // begin with a comma.
  explicit TileScene(const std::string& more = "") {
    f.dt = kDt;
    EXPECT_TRUE(f.Load(std::string(kTiles) + more, 1));
    gen = f.Find("Back")->GetComponent<BackgroundGenerator>();
  }
  // The tiles' names in grid order.
  std::vector<std::string> Order() const {
    // The generator reorders its list when a tile wraps, so an index is a place in the grid: 0
    // bottom left, 1 bottom right, 2 top right, 3 top left. The object names stay fixed, which is
    // how a test sees which tile now holds which place.
    std::vector<std::string> out;
    for (const auto& t : gen->backgrounds) out.push_back(t->name());
    return out;
  }
  // Reads the position relative to the parent. The wrap limits apply to these local numbers, so
  // the parent's own (5, 5, 3) plays no part: a tile at local x 1.95 is still inside the limit of
  // 2 although its world x is 6.95.
  Vec3 Local(const char* tile) const {
    return f.Find(std::string("Back/") + tile)->transform().localPosition();
  }
  // Moves the object only and leaves its index in the grid list alone, so a test can put a tile
  // where its place in the grid would not normally have it.
  void Place(const char* tile, float x, float y) {
    f.Find(std::string("Back/") + tile)->transform().SetLocalPosition(Vec3{x, y, 0});
  }
};

TEST(BackgroundGeneratorTest, WithoutABallTheTilesDriftSouthPlusTheRandomDrift) {
  TileScene s;
  EXPECT_GE(s.gen->speed, 0.1f);
  EXPECT_LE(s.gen->speed, 0.2f);
  EXPECT_NEAR(s.gen->direction.Length(), 0.1f, 1e-5);
  EXPECT_EQ(s.gen->backgroundDirection, (Vec2{0, -1}));

  const Vec3 before = s.Local("TR");
  s.f.Step(60);
  // 60 frames of 1/60 s make one unit of time, so the distance is the speed times the summed
  // direction. At the top speed of 0.2 and with a random drift of length 0.1, a tile moves at most
  // 0.22. The top right one starts at y 0.5 and stays well inside the limits, so no wrap disturbs
  // the plain difference of positions.
  const Vec2 expected = (Vec2{0, -1} + s.gen->direction) * (s.gen->speed * 60 * kDt);
  const Vec3 after = s.Local("TR");
  EXPECT_NEAR(after.x - before.x, expected.x, 1e-4);
  EXPECT_NEAR(after.y - before.y, expected.y, 1e-4);
  EXPECT_EQ(after.z, 0);
  // All four move together: the grid keeps its shape.
  EXPECT_NEAR(s.Local("TR").x - s.Local("TL").x, 2, 1e-4);
  EXPECT_NEAR(s.Local("TR").y - s.Local("BR").y, 1, 1e-4);

  // Two runs with other seeds draw other drifts.
  engine::EngineConfig other;
  // The tiles are the same as in the first scene and only the config's seed is set differently, so
  // unequal directions show that the drift is drawn and not a constant.
  other.seed = 99;
  BallFixture g(other);
  ASSERT_TRUE(g.Load(kTiles, 1));
  EXPECT_NE(g.Find("Back")->GetComponent<BackgroundGenerator>()->direction, s.gen->direction);
}

TEST(BackgroundGeneratorTest, FollowsTheFirstBallsGravityAndKeepsTheLastDirectionWithoutOne) {
  TileScene s(
      R"(, {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "MultiplayerController"}]},
               )" +
      BallObject({.name = "Ball", .bodyType = "kinematic"}));
  auto* players = game::GameManager::instance->multiplayerController.Get();
  ASSERT_NE(players, nullptr);
  game::BallController* ball = s.f.Ball();
  // The generator finds the ball through the player list, not by searching the scene, so having
  // the object loaded is not enough.
  players->balls.emplace_back(ball);

  // Only the direction of gravity counts. (9.81, 0) becomes (1, 0), and (0, 19.62) further down
  // becomes (0, 1), so stronger gravity does not speed up the background.
  ball->gravityVector = Vec2{9.81f, 0};  // east
  s.f.Step(1);
  EXPECT_EQ(s.gen->backgroundDirection, (Vec2{1, 0}));
  // Without the random part the whole movement is along gravity: speed times half a unit of time
  // to the right, at most 0.1, and nothing in y.
  s.gen->direction = Vec2{0, 0};
  const Vec3 before = s.Local("BL");
  s.f.Step(30);
  EXPECT_NEAR(s.Local("BL").x - before.x, s.gen->speed * 30 * kDt, 1e-4) << "drifts to the right";
  EXPECT_NEAR(s.Local("BL").y, before.y, 1e-5);

  ball->gravityVector = Vec2{0, 0};  // no gravity: no downhill to follow
  s.f.Step(1);
  EXPECT_EQ(s.gen->backgroundDirection, (Vec2{1, 0}));
  ball->gravityVector = Vec2{0, 19.62f};  // north, any strength
  s.f.Step(1);
  EXPECT_EQ(s.gen->backgroundDirection, (Vec2{0, 1}));
  // An emptied list must keep north. Falling back to the starting direction (0, -1) would make the
  // background turn around whenever the last ball leaves play.
  players->balls.clear();
  s.f.Step(1);
  EXPECT_EQ(s.gen->backgroundDirection, (Vec2{0, 1})) << "the list became empty";
}

// One drift of 0.1 to the east, the west or the south-east, from tiles placed by hand.
TEST(BackgroundGeneratorTest, WrapsInRowThenColumnOrderAtMostOncePerRowAndColumn) {
  // In each case a tile that passes a limit is set exactly on the opposite one and trades places
  // in the list with its neighbour. In the first case BR goes from 1.95 to 2.05, passes 2, lands
  // on -2 and becomes tile 0, while BL becomes tile 1. Tiles not named in placed keep their
  // authored positions.
  struct Case {
    const char* name;
    Vec2 drift;
    std::vector<std::pair<const char*, Vec2>> placed;  // tiles moved before the step
    std::vector<std::string> order;                    // grid order after it
    std::vector<std::pair<const char*, Vec2>> expect;  // local positions after it
  } cases[] = {
      {"the bottom-right tile passes +x and becomes tile 0",
       {1, 0},
       {{"BL", {-0.05f, -0.5f}}, {"BR", {1.95f, -0.5f}}},
       {"BR", "BL", "TR", "TL"},
       {{"BR", {-2, -0.5f}}, {"BL", {0.05f, -0.5f}}}},
      {"both bottom tiles outside: only the bottom-right one wraps",
       {1, 0},
       {{"BL", {-2.5f, -0.5f}}, {"BR", {1.95f, -0.5f}}},
       {"BR", "BL", "TR", "TL"},
       {{"BR", {-2, -0.5f}}, {"BL", {-2.4f, -0.5f}}}},
      {"the bottom-left tile passes -x and becomes tile 1",
       {-1, 0},
       {{"BL", {-1.95f, -0.5f}}, {"BR", {0.05f, -0.5f}}},
       {"BR", "BL", "TR", "TL"},
       {{"BL", {2, -0.5f}}, {"BR", {-0.05f, -0.5f}}}},
      {"the top-left tile passes -x and becomes tile 2",
       {-1, 0},
       {{"TL", {-1.95f, 0.5f}}, {"TR", {0.05f, 0.5f}}},
       {"BL", "BR", "TL", "TR"},
       {{"TL", {2, 0.5f}}, {"TR", {-0.05f, 0.5f}}}},
      // The row wrap makes the bottom-right tile tile 0; the left column's check then sees
      // it below -y and moves it to the top: it ends as tile 3, the top left.
      {"a row wrap and then a column wrap of the same tile",
       {1, -1},
       {{"BR", {1.95f, -0.95f}}},
       {"TL", "BL", "TR", "BR"},
       {{"BR", {-2, 1}}}},
  };
  // The last case traced: BR moves to (2.05, -1.05). The row check puts it at x -2 and gives BR,
  // BL, TR, TL. The left column check looks at tiles 0 and 3, finds BR below -1, puts it at y 1
  // and swaps it with TL, which gives TL, BL, TR, BR. Checking columns before rows would give a
  // different order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each case, because a wrap leaves the list reordered and the next case
    // expects the authored order.
    TileScene s;
    for (const auto& [tile, at] : c.placed) s.Place(tile, at.x, at.y);
    // Overwrites the randomly drawn speed and drift, so that the positions after the step are
    // exact numbers.
    s.gen->speed = 0.1f;
    s.gen->direction = Vec2{0, 0};
    // One unit of time at speed 0.1: the diagonal case moves 0.1 along each axis.
    s.gen->backgroundDirection = c.drift;
    // Called directly instead of through a frame, so there is exactly one move and one round of
    // wrap checks, with the direction set above.
    s.gen->Drift(1);
    EXPECT_EQ(s.Order(), c.order);
    for (const auto& [tile, at] : c.expect) {
      EXPECT_NEAR(s.Local(tile).x, at.x, 1e-5) << tile;
      EXPECT_NEAR(s.Local(tile).y, at.y, 1e-5) << tile;
      EXPECT_EQ(s.Local(tile).z, 0) << tile;
    }
  }
}

TEST(BackgroundGeneratorTest, ASceneWhoseTileListIsNotFourObjectsIsRefusedNamingTheField) {
  // The backgrounds text carries its own leading comma, and an empty one leaves the field out of
  // the component altogether. The problem is a piece of the expected message; its element numbers
  // count from 0, so the null in third place is element 2.
  struct Case {
    const char* name;
    std::string backgrounds;
    std::string problem;
  } cases[] = {
      {"three", R"(, "backgrounds": ["A", "A", "A"])", "exactly four tiles"},
      {"five", R"(, "backgrounds": ["A", "A", "A", "A", "A"])", "exactly four tiles"},
      {"a null", R"(, "backgrounds": ["A", "A", null, "A"])", "element 2: a tile is needed"},
      {"a missing object", R"(, "backgrounds": ["A", "A", "A", "Nowhere"])", "element 3"},
      {"not set", "", "required, but not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created before the load so that the messages logged during it are captured.
    engine::LogCapture log;
    BallFixture f;
    EXPECT_FALSE(f.Load(R"({"name": "A"}, {"name": "Back", "components": [{"type": "BackgroundGenerator")" +
                            c.backgrounds + "}]}",
                        0));
    // Place and problem must stand in the same log line. Finding them in two separate lines would
    // not show that the message names the faulty field.
    bool named = false;
    for (const std::string& l : log.Lines())
      named |= l.find("object \"Back\": component \"BackgroundGenerator\": field \"backgrounds\"") !=
                   std::string::npos &&
               l.find(c.problem) != std::string::npos;
    EXPECT_TRUE(named);
  }
}

// --- ParallaxController --------------------------------------------------------------

struct ParallaxScene {
  // The holder stands at (100, 50), so a layer that mixed up local and world coordinates would end
  // far from the small offsets around 0 that the tests expect.
  BallFixture f;
  engine::GameObject* followed = nullptr;
  engine::GameObject* layer = nullptr;
  game::ParallaxController* parallax = nullptr;

  // The fields are pasted after followedObject and must begin with a comma.
  explicit ParallaxScene(const std::string& fields) {
    f.dt = kDt;
    EXPECT_TRUE(f.Load(R"({"name": "Followed"},
        {"name": "Holder", "transform": {"position": [100, 50, 0]}, "children": [
          {"name": "Layer", "transform": {"position": [0, 0, 4]},
           "components": [{"type": "ParallaxController", "followedObject": "Followed")" +
                           fields + "}]}]}",
                       1));
    followed = f.Find("Followed");
    layer = f.Find("Holder/Layer");
    parallax = layer->GetComponent<game::ParallaxController>();
  }
  // Moves first and then runs one frame, so d is exactly the movement that the layer sees in that
  // frame and compares with its dead zone.
  void MoveBy(Vec2 d) {
    followed->transform().SetPosition(followed->transform().position() + Vec3{d, 0});
    f.Step(1);
  }
};

TEST(ParallaxControllerTest, MovementsWithinTheDeadZoneLeaveTheLayerWhereItIs) {
  ParallaxScene s(R"(, "scale": 2, "buffer": 0.1, "maxDiff": 1)");
  const Vec3 rest = s.layer->transform().localPosition();
  // Both axes stay within the buffer of 0.1 in each frame, and the y step of -0.1 sits right at
  // its edge.
  for (int i = 0; i < 30; ++i) s.MoveBy(i % 2 ? Vec2{0.09f, -0.1f} : Vec2{-0.05f, 0.08f});
  EXPECT_EQ(s.layer->transform().localPosition(), rest);
  // The stored position has to advance in ignored frames too. If it stayed behind, small steps
  // would add up: two steps of 0.09 would count as 0.18 and pass the dead zone of 0.1.
  EXPECT_EQ(s.parallax->previousBallPosition, s.followed->transform().position()) << "kept up to date";

  // A slow drift is ignored however far it goes, because each frame's step is small.
  for (int i = 0; i < 60; ++i) s.MoveBy(Vec2{0.1f, 0});
  EXPECT_EQ(s.layer->transform().localPosition(), rest);

  // One step past the dead zone moves the layer, against the movement.
  s.MoveBy(Vec2{0.3f, 0});
  // Only the sign is checked, because the layer eases towards its target and has covered just part
  // of the way after one frame.
  EXPECT_LT(s.layer->transform().localPosition().x, 0);
  EXPECT_EQ(s.layer->transform().localPosition().y, 0);
  EXPECT_EQ(s.layer->transform().localPosition().z, 4);
}

TEST(ParallaxControllerTest, FastMovesAreLimitedToMaxDiffAndUpAndDownMirrorEachOther) {
  for (float dir : {-1.0f, 1.0f}) {
    SCOPED_TRACE(dir < 0 ? "down" : "up");
    ParallaxScene s(R"(, "scale": 0.5, "buffer": 0.01, "maxDiff": 0.4)");
    float farthest = 0;
    for (int i = 0; i < 40; ++i) {
      // 7 units in a frame is far beyond maxDiff, so the movement counts as 0.4, and with scale
      // 0.5 the target is 0.2 away from rest. Moving on in every frame keeps that target in place
      // while the layer settles.
      s.MoveBy(Vec2{0, 7 * dir});
      const float y = s.layer->transform().localPosition().y;
      // Keeps the largest distance over the whole run, since an overshoot that had swung back by
      // the last frame would not show in the final position.
      farthest = std::max(farthest, std::fabs(y));
      EXPECT_LT(y * dir, 1e-6) << "the layer moves against the followed object";
    }
    // Target -dir × maxDiff × scale; the critically damped follower reaches it without
    // passing it.
    EXPECT_NEAR(s.layer->transform().localPosition().y, -dir * 0.4f * 0.5f, 1e-3);
    EXPECT_LE(farthest, 0.2f + 1e-6);
    EXPECT_EQ(s.layer->transform().localPosition().x, 0);
  }
}

TEST(ParallaxControllerTest, WithoutAFollowedObjectItFollowsTheFirstBallInPlay) {
  BallFixture f;
  f.dt = kDt;
  ASSERT_TRUE(f.Load(
      R"({"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "MultiplayerController"}]},
      {"name": "Layer", "components": [{"type": "ParallaxController", "scale": 1, "buffer": 0.01, "maxDiff": 1}]},
      )" + BallObject({.name = "Ball", .x = 3, .y = 0, .bodyType = "kinematic"}),
      1));
  engine::GameObject* layer = f.Find("Layer");
  // The ball is already in the scene at x 3 but not yet in the player list, so the layer has to
  // stay at rest.
  EXPECT_EQ(layer->transform().localPosition(), (Vec3{0, 0, 0})) << "nothing to follow yet";
  game::GameManager::instance->multiplayerController->balls.emplace_back(f.Ball());
  // Moves the ball by the same amount for 30 frames, half a second, which gives the layer time to
  // settle, and returns where it ended up.
  auto roll = [&](float dx) {
    for (int i = 0; i < 30; ++i) {
      f.Ball()->transform().SetPosition(f.Ball()->transform().position() + Vec3{dx, 0, 0});
      f.Step(1);
    }
    return layer->transform().localPosition().x;
  };
  // 0.2 per frame lies between the buffer of 0.01 and the maxDiff of 1, so with scale 1 the target
  // is the full 0.2 against the movement. The second roll starts from the first one's end at -0.2
  // and has to cross rest to the other side.
  EXPECT_NEAR(roll(0.2f), -0.2f, 1e-3) << "rolling right pushes the layer left";
  EXPECT_NEAR(roll(-0.2f), 0.2f, 1e-3) << "rolling left pushes it right";
}

// --- Artwork -------------------------------------------------------------------------

TEST(BackgroundPatternTest, TheThemeFollowsTheSceneName) {
  using game::BackgroundTheme;
  // The first letter alone does not decide: P-12 is purple but Practice is green, and B-3 is blue
  // but Bonus is green. Names that match no world, the empty one included, get green.
  const std::pair<const char*, BackgroundTheme> cases[] = {{"GreenOverWorld", BackgroundTheme::green},
                                                           {"BlueOverWorld", BackgroundTheme::blue},
                                                           {"PurpleOverWorld", BackgroundTheme::purple},
                                                           {"WhiteOverWorld", BackgroundTheme::white},
                                                           {"RedOverWorld", BackgroundTheme::red},
                                                           {"G-1-2", BackgroundTheme::green},
                                                           {"B-3", BackgroundTheme::blue},
                                                           {"P-12", BackgroundTheme::purple},
                                                           {"W-2-1", BackgroundTheme::white},
                                                           {"R-12", BackgroundTheme::red},
                                                           {"Practice", BackgroundTheme::green},
                                                           {"Bonus", BackgroundTheme::green},
                                                           {"", BackgroundTheme::green}};
  for (const auto& [name, theme] : cases)
    EXPECT_EQ(game::BackgroundPattern::ThemeForScene(name), theme) << name;
}

// Renders two tiles of one theme side by side through a camera at the origin (the seam
// in the middle of the view) and returns the frame's mean colour.
engine::Color RenderTheme(const std::string& theme) {
  BallFixture f;
  f.dt = kDt;
  // The view is 14 units high and, at 320 by 180, about 24.9 wide. The two tiles cover x from -36
  // to 36 and y from -10.5 to 10.5, so they fill the frame and meet at x 0. The camera is authored
  // in magenta so that an unreplaced clear colour would stand out.
  EXPECT_TRUE(f.Load(R"({"name": "Cam", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "orthographicSize": 7, "backgroundColor": "#ff00ff"}]},
      {"name": "Tiles", "components": [{"type": "BackgroundPattern", "theme": ")" +
                         theme + R"(", "tileSize": [36, 21]}],
       "children": [{"name": "Left", "transform": {"position": [-18, 0]}},
                    {"name": "Right", "transform": {"position": [18, 0]}}]})",
                     2));
  auto* pattern = f.Find("Tiles")->GetComponent<game::BackgroundPattern>();
  // Guards against an empty pattern, which would still give a plausible mean from the clear colour
  // alone.
  EXPECT_GT(pattern->parts().size(), 20u);
  auto frame = engine::OffscreenTarget::Create(320, 180);
  f.engine.render()->DrawInto(frame->target(), 1);
  double r = 0, g = 0, b = 0;
  int magenta = 0;
  // Takes every second pixel in both directions, 160 by 90 samples. The divisor n further down is
  // that count and has to change together with the step here.
  for (int y = 0; y < 180; y += 2)
    for (int x = 0; x < 320; x += 2) {
      engine::Color c = frame->PixelAt(x, y);
      r += c.r, g += c.g, b += c.b;
      // The comparison adds 1 for a nearly pure magenta pixel and 0 otherwise; the margins of 0.05
      // allow for rounding in the stored colours.
      magenta += c.r > 0.95f && c.b > 0.95f && c.g < 0.05f;
    }
  EXPECT_EQ(magenta, 0) << "the camera clears to the theme's base";
  EXPECT_EQ(engine::Camera::main()->backgroundColor,
            game::BackgroundPattern::BaseColor(pattern->ResolvedTheme()));
  const double n = 160.0 * 90.0;
  return engine::Color{static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1};
}

TEST(BackgroundPatternTest, TheFiveWorldsLookDifferentAndTheCameraClearsToTheirBase) {
  const char* themes[] = {"green", "blue", "purple", "white", "red"};
  std::vector<engine::Color> means;
  for (const char* t : themes) {
    SCOPED_TRACE(t);
    means.push_back(RenderTheme(t));
  }
  for (size_t i = 0; i < means.size(); ++i)
    for (size_t j = i + 1; j < means.size(); ++j) {
      // Sum of the differences in the three channels, from 0 to 3. Two means that differ by 0.02
      // in each channel give 0.06 and just pass.
      const float d = std::fabs(means[i].r - means[j].r) + std::fabs(means[i].g - means[j].g) +
                      std::fabs(means[i].b - means[j].b);
      EXPECT_GT(d, 0.05f) << themes[i] << " and " << themes[j] << " look alike";
    }
}

TEST(BackgroundPatternTest, ShapesCrossingATileEdgeAreDrawnAgainOnTheOppositeEdge) {
  for (const char* theme : {"blue", "purple", "white", "red"}) {
    SCOPED_TRACE(theme);
    BallFixture f;
    ASSERT_TRUE(f.Load(R"({"name": "Tile", "components": [{"type": "BackgroundPattern", "theme": ")" +
                           std::string(theme) + R"(", "tileSize": [12, 9]}]})",
                       1));
    auto* pattern = f.Find("Tile")->GetComponent<game::BackgroundPattern>();
    std::set<std::pair<long, long>> at;
    // Rounds a position to thousandths of a unit, so that a twin computed by subtracting the tile
    // size is found despite small float errors. For example, x 6.25 gives 6250 and its twin at
    // -5.75 gives -5750.
    auto key = [](Vec2 p) { return std::pair<long, long>{std::lround(p.x * 1000), std::lround(p.y * 1000)}; };
    // All positions are collected before the check, because a twin may come later in the list than
    // the shape it belongs to.
    for (const auto& part : pattern->parts()) at.insert(key(part->transform().localPosition().xy()));
    int crossing = 0;
    for (const auto& part : pattern->parts()) {
      auto* sprite = part->GetComponent<engine::SpriteRenderer>();
      const Vec2 p = part->transform().localPosition().xy();
      // Half the shape's extent along each axis, its rotation included.
      Vec2 extent = sprite->size * 0.5f;
      // A polygon's reach comes from its points, turned by the part's rotation. The largest
      // absolute value per axis is taken, so an uneven polygon counts with its longer side in both
      // directions.
      if (sprite->shape == engine::SpriteShape::Polygon) {
        extent = Vec2{0, 0};
        for (Vec2 q : sprite->points) {
          const Vec2 r = engine::Rotate(q, part->transform().localRotation());
          extent = Vec2{std::max(extent.x, std::fabs(r.x)), std::max(extent.y, std::fabs(r.y))};
        }
      }
      // The tile is 12 wide and centred, so its right edge is at 6. A shape at x 5.5 with a half
      // extent of 0.8 reaches 6.3 and needs a twin at -6.5, whose overhang fills the same gap on
      // the left when tiles stand side by side. The 0.001 keeps shapes that merely touch the edge
      // out.
      if (p.x + extent.x > 6 + 1e-3f) {
        ++crossing;
        EXPECT_TRUE(at.count(key(p - Vec2{12, 0}))) << "no twin for a shape at " << p.x << ", " << p.y;
      }
      // The same for the top edge at 4.5 with a twin 9 lower. A shape over the top right corner is
      // counted twice and needs both twins.
      if (p.y + extent.y > 4.5f + 1e-3f) {
        ++crossing;
        EXPECT_TRUE(at.count(key(p - Vec2{0, 9}))) << "no twin for a shape at " << p.x << ", " << p.y;
      }
    }
    // Without a crossing shape neither check above runs, and the test would pass without having
    // tested anything.
    EXPECT_GT(crossing, 0) << "the case shows nothing";
  }
}

// The same authored floor in each world: its face takes the world's palette, the five
// differ from each other, and the default look comes back when the background goes.
TEST(BackgroundPatternTest, EachWorldDrawsTheSameAuthoredSurfaceInItsOwnPalette) {
  const char* themes[] = {"green", "blue", "purple", "white", "red"};
  std::vector<engine::Color> faces;
  for (const char* theme : themes) {
    SCOPED_TRACE(theme);
    BallFixture f;
    // The view is 5 by 5 units on 160 by 160 pixels, 32 pixels per unit, so the floor of 4 by 4
    // covers pixels 16 to 144. Its authored colour is the same for every theme, so differences
    // between the results come from the theme.
    ASSERT_TRUE(f.Load(R"({"name": "Cam", "transform": {"position": [0, 0, -10]},
          "components": [{"type": "Camera", "orthographicSize": 2.5}]},
        {"name": "Tiles", "components": [{"type": "BackgroundPattern", "theme": ")" +
                           std::string(theme) + R"(", "tileSize": [36, 21], "sortingOrder": -1000}],
         "children": [{"name": "Tile"}]},
        {"name": "Floor", "tag": "Floor", "components": [
          {"type": "BoxCollider2D", "size": [4, 4]},
          {"type": "SpriteRenderer", "shape": "Box", "size": [4, 4], "color": "#3c6e47"}]})",
                       1));
    auto* rs = f.engine.render();
    // Nothing in the test sets the surface theme itself; it is in force because the scene contains
    // a background pattern.
    EXPECT_TRUE(rs->surfaceTheme().mapColors);
    EXPECT_EQ(rs->surfaceTheme().hazardTag, "Border");
    auto frame = engine::OffscreenTarget::Create(160, 160);
    rs->DrawInto(frame->target(), 1);
    // Mean over the middle of the face (the pattern included).
    double r = 0, g = 0, b = 0;
    // 40 by 40 pixels around the centre, well inside the floor's edges; the divisor 1600 is this
    // count.
    for (int y = 60; y < 100; ++y)
      for (int x = 60; x < 100; ++x) {
        engine::Color c = frame->PixelAt(x, y);
        r += c.r, g += c.g, b += c.b;
      }
    faces.push_back(
        {static_cast<float>(r / 1600), static_cast<float>(g / 1600), static_cast<float>(b / 1600), 1});
    // The frame after the destroy call has to run before the check, so that the removal has taken
    // effect on the surface theme.
    f.engine.Destroy(f.Find("Tiles"));
    f.Step(1);
    EXPECT_FALSE(rs->surfaceTheme().mapColors) << "the default look is back";
  }
  // Compares each pair once, ten pairs for five worlds. The limit is three times that of the
  // background means, so the floors have to differ more clearly than the backdrops.
  for (size_t i = 0; i < faces.size(); ++i)
    for (size_t j = i + 1; j < faces.size(); ++j) {
      const float d = std::fabs(faces[i].r - faces[j].r) + std::fabs(faces[i].g - faces[j].g) +
                      std::fabs(faces[i].b - faces[j].b);
      EXPECT_GT(d, 0.15f) << themes[i] << " and " << themes[j] << " surfaces look alike";
    }
}

}  // namespace
}  // namespace gbtest
