// The looks of sprites: surfaces with outline, bevel and pattern, additive glow, the lit
// sphere, hazards, and idle motion that moves only the drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world_state.h"
#include "support/scene_fixture.h"

namespace gbtest {
namespace {

using engine::Color;
using engine::Vec2;

float Lum(Color c) {
  return engine::Luminance(c);
}

// A 320x320 frame through a camera of size 2.5 at the origin: 64 pixels per world unit,
// the origin at pixel (160, 160), world y up.
struct Frame {
  std::unique_ptr<engine::OffscreenTarget> target = engine::OffscreenTarget::Create(320, 320);
  Color At(Vec2 world) {
    return target->PixelAt(160 + static_cast<int>(world.x * 64), 160 - static_cast<int>(world.y * 64));
  }
};

engine::EngineConfig Offscreen() {
  engine::EngineConfig c;
  c.headless = true;
  c.offscreenRender = true;
  c.windowWidth = 320;
  c.windowHeight = 320;
  return c;
}

const char* kCamera =
    R"({"name": "Cam", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "orthographicSize": 2.5, "backgroundColor": "#000000"}]})";

// A 3 x 1.5 box at the origin in mid grey with the given extra components and fields.
std::string Box(const std::string& extraComponents, const std::string& spriteFields = "",
                const char* tag = "") {
  return std::string(R"({"name": "Box", "tag": ")") + tag + R"(", "components": [)" + extraComponents +
         R"({"type": "SpriteRenderer", "shape": "Box", "size": [3, 1.5], "color": "#808080")" + spriteFields +
         "}]}";
}

Frame Draw(SceneFixture& f) {
  Frame frame;
  f.engine.render()->DrawInto(frame.target->target(), 1);
  return frame;
}

TEST(SpriteLookTest, ASolidBoxIsASurfaceWithADarkOutlineALitTopAndAShadedBottom) {
  struct Case {
    const char* name;
    std::string object;
    bool surface;
  };
  const Case cases[] = {
      {"solid collider", Box(R"({"type": "BoxCollider2D", "size": [3, 1.5]},)"), true},
      {"trigger collider", Box(R"({"type": "BoxCollider2D", "size": [3, 1.5], "isTrigger": true},)"), false},
      {"no collider", Box(""), false},
      {"asked for", Box("", R"(, "style": "Surface")"), true},
      {"flat asked for on a solid",
       Box(R"({"type": "BoxCollider2D", "size": [3, 1.5]},)", R"(, "style": "Flat")"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFixture f;
    ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[" + std::string(kCamera) + "," + c.object + "]")));
    f.Step(1);
    auto* sprite = f.Find("Box")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->ResolvedStyle() == engine::SpriteStyle::Surface, c.surface);
    Frame frame = Draw(f);
    // Box edges: x = ±1.5, y = ±0.75. Outline 0.06 thick, bevel 0.1 inside it.
    const Color edge = frame.At({0.3f, -0.74f}), top = frame.At({0.3f, 0.67f}),
                bottom = frame.At({0.3f, -0.67f});
    const Color face = frame.At({0.3f, 0.2f});
    if (c.surface) {
      EXPECT_LT(Lum(edge), Lum(face) - 0.1f) << "outline darker than the face";
      EXPECT_GT(Lum(top), Lum(face) + 0.05f) << "lit top edge";
      EXPECT_LT(Lum(bottom), Lum(face) - 0.05f) << "shaded bottom edge";
      // The pattern: some of the face's pixels are darker than the rest.
      float lo = 1, hi = 0;
      for (float x = -1.2f; x < 1.2f; x += 1.0f / 64)
        for (float y : {-0.3f, 0.0f, 0.3f}) {
          lo = std::min(lo, Lum(frame.At({x, y})));
          hi = std::max(hi, Lum(frame.At({x, y})));
        }
      EXPECT_GT(hi - lo, 0.04f) << "no pattern on the face";
    } else {
      EXPECT_NEAR(Lum(edge), Lum(face), 0.01f);
      EXPECT_NEAR(Lum(top), Lum(face), 0.01f);
      EXPECT_NEAR(Lum(face), 0.5f, 0.02f) << "flat keeps its colour";
    }
  }
}

// A face far larger than any file may give (sizes set in code are not checked): its
// pattern is counted in whole cells and capped, and its triangles are cut to a band
// around the frame, so the frame is drawn with the face in it. Counted in a float, a face
// of 1e8 units never finished its first frame; uncut, SDL's software renderer dropped
// every face of more than a few thousand pixels.
TEST(SpriteLookTest, AHugeSurfaceIsDrawnWithItsPatternCapped) {
  SceneFixture f;
  ASSERT_TRUE(f.LoadScene(
      SceneFixture::Scene("[" + std::string(kCamera) + "," + Box("", R"(, "style": "Surface")") + "]")));
  f.Step(1);
  auto* sprite = f.Find("Box")->GetComponent<engine::SpriteRenderer>();
  for (Vec2 size : {Vec2{1e8f, 1}, Vec2{3e4f, 3e4f}, Vec2{1, 1e30f}}) {
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    sprite->size = size;
    Frame frame = Draw(f);
    EXPECT_GT(Lum(frame.At({0.3f, 0.2f})), 0.1f) << "the face is drawn over the black background";
  }
}

TEST(SpriteLookTest, AThemeMapsAuthoredSurfaceColoursByLightnessAndMarksHazards) {
  SceneFixture f;
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[" + std::string(kCamera) + "," +
                                              Box(R"({"type": "BoxCollider2D", "size": [3, 1.5]},)") + "]")));
  f.Step(1);
  engine::SurfaceTheme theme;
  theme.mapColors = true;
  theme.dark = {0.1f, 0, 0, 1};
  theme.mid = {0, 0, 0.6f, 1};  // a blue world
  theme.light = {0.9f, 0.9f, 1, 1};
  theme.pattern = engine::SurfacePattern::None;
  theme.hazardTag = "Danger";
  f.engine.render()->SetSurfaceTheme(theme);
  const Color face = Draw(f).At({0.3f, 0.2f});
  EXPECT_GT(face.b, face.r + 0.3f) << "the grey box takes the theme's hue";
  // The theme's mapping keeps the order of lightness.
  EXPECT_LT(Lum(theme.Map({0.2f, 0.2f, 0.2f, 1})), Lum(theme.Map({0.5f, 0.5f, 0.5f, 1})));
  EXPECT_LT(Lum(theme.Map({0.5f, 0.5f, 0.5f, 1})), Lum(theme.Map({0.8f, 0.8f, 0.8f, 1})));
  EXPECT_EQ(theme.Map({0.5f, 0.5f, 0.5f, 0.4f}).a, 0.4f);

  // Unthemed, it keeps its own colour under the same theme.
  f.Find("Box")->GetComponent<engine::SpriteRenderer>()->themed = false;
  EXPECT_NEAR(Lum(Draw(f).At({0.3f, 0.2f})), 0.5f, 0.05f);

  // With the hazard tag: the hazard colour, and light spills outside the shape.
  SceneFixture h;
  ASSERT_TRUE(h.LoadScene(
      SceneFixture::Scene("[" + std::string(kCamera) + "," +
                          Box(R"({"type": "BoxCollider2D", "size": [3, 1.5]},)", "", "Danger") + "]")));
  h.Step(1);
  h.engine.render()->SetSurfaceTheme(theme);
  Frame frame = Draw(h);
  auto* sprite = h.Find("Box")->GetComponent<engine::SpriteRenderer>();
  EXPECT_TRUE(sprite->drawnAsHazard());
  const Color inside = frame.At({0.3f, 0.2f}), outside = frame.At({0.3f, 0.85f});
  EXPECT_GT(inside.r, inside.b + 0.3f) << "hazards are red in every world";
  EXPECT_GT(outside.r, outside.b + 0.05f) << "no red glow around the hazard";
  // Its warning stripes crawl: a row across the face changes from one moment to the next.
  auto row = [&](double t) {
    h.engine.render()->SetClock(t);
    Frame at = Draw(h);
    std::vector<float> out;
    for (float x = -1.0f; x < 1.0f; x += 1.0f / 64) out.push_back(Lum(at.At({x, 0.1f})));
    return out;
  };
  EXPECT_NE(row(0.0), row(0.5));
}

TEST(SpriteLookTest, GlowAddsLightAroundTheShape) {
  // Added light over a red background turns a green halo yellow; alpha blending would
  // mix them towards brown instead.
  SceneFixture f;
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(
      R"([{"name": "Cam", "transform": {"position": [0, 0, -10]},
           "components": [{"type": "Camera", "orthographicSize": 2.5, "backgroundColor": "#ff0000"}]},
          {"name": "Gem", "components": [{"type": "SpriteRenderer", "shape": "Circle", "size": [1, 1],
             "color": "#00ff00", "style": "Glow", "glowWidth": 0.5, "glowColor": "#00ff00ff"}]}])")));
  f.Step(1);
  Frame frame = Draw(f);
  const Color halo = frame.At({0.6f, 0});
  EXPECT_GT(halo.r, 0.95f) << "the background under the glow keeps its light";
  EXPECT_GT(halo.g, 0.3f) << "the glow adds its own";
  const Color far = frame.At({1.5f, 0});
  EXPECT_LT(far.g, 0.02f) << "the glow fades out within its width";
}

TEST(SpriteLookTest, AnOrbIsLitFromTheTopLeftWhateverItsRotation) {
  for (float rotation : {0.0f, 90.0f, 200.0f}) {
    SCOPED_TRACE(rotation);
    SceneFixture f;
    ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(
        "[" + std::string(kCamera) + R"(, {"name": "Ball", "transform": {"rotation": )" +
        std::to_string(rotation) +
        R"(}, "components": [{"type": "SpriteRenderer", "shape": "Circle", "size": [3, 3], "color": "#ffffff",
                             "style": "Orb"}]}])")));
    f.Step(1);
    Frame frame = Draw(f);
    const Color lit = frame.At({-0.7f, 0.7f}), shade = frame.At({0.7f, -0.7f}), rim = frame.At({0, -1.48f});
    EXPECT_GT(Lum(lit), Lum(shade) + 0.1f);
    EXPECT_LT(Lum(rim), Lum(shade)) << "an outline closes the sphere";
  }
}

TEST(SpriteLookTest, IdleMotionMovesTheDrawingButNeverTheWorld) {
  // The same scene with and without motion, drawn every frame: the world hash is the
  // same frame for frame, while the drawn gem moves.
  auto run = [](const char* motion, uint64_t& hash, float& drawnY) {
    SceneFixture f(Offscreen());
    EXPECT_TRUE(
        f.LoadScene(SceneFixture::Scene("[" + std::string(kCamera) + R"(, {"name": "Gem", "components": [
             {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": true},
             {"type": "SpriteRenderer", "shape": "Box", "size": [0.5, 0.5], "color": "#ffffff",
              "motion": ")" + motion + R"(", "motionSpeed": 1, "motionAmount": 0.5, "motionPhase": 0}]}])")));
    f.Step(15);  // a quarter cycle: the bob is at its top
    hash = engine::WorldStateHash(f.engine);
    Frame frame = Draw(f);
    drawnY = -1;
    for (int row = 0; row < 320; ++row)
      if (frame.target->PixelAt(160, row).r > 0.5f) {
        drawnY = (160 - row) / 64.0f;  // top edge of the drawn box
        break;
      }
    EXPECT_EQ(f.Find("Gem")->transform().position().y, 0.0f);
  };
  uint64_t still = 0, bobbing = 0, spinning = 0;
  float stillTop = 0, bobTop = 0, spinTop = 0;
  run("None", still, stillTop);
  run("Bob", bobbing, bobTop);
  run("Spin", spinning, spinTop);
  EXPECT_EQ(still, bobbing);
  EXPECT_EQ(still, spinning);
  EXPECT_NEAR(stillTop, 0.25f, 0.03f);
  EXPECT_NEAR(bobTop, 0.75f, 0.03f) << "the bob lifts the drawing by its amount";
  EXPECT_NEAR(spinTop, 0.25f, 0.03f) << "a quarter turn shows the square as it was";
}

}  // namespace
}  // namespace gbtest
