/*
 * Loads scenes from JSON text through SceneFixture and follows the drawing fields from there into
 * the components and on to pixels. The first test loads, checks the fields, steps the scene, draws
 * into an offscreen target and reads single pixels back. The second feeds in one broken component
 * at a time and expects the load to fail with a log line that names the object and the field.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

TEST(RenderSceneFileTest, AuthoredDrawingFieldsLoadAndDraw) {
  gbtest::SceneFixture f;
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
    {"name": "Cam", "tag": "MainCamera", "transform": {"position": [1, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 3, "backgroundColor": "#0000ff", "depth": 2,
                     "clearFlags": "SolidColor"}]},
    {"name": "Ball", "transform": {"position": [1, 0, 0]},
     "components": [{"type": "SpriteRenderer", "shape": "Circle", "size": [2, 2], "color": "#ff0000",
                     "sortingOrder": 4, "layer": 2}]},
    {"name": "Hidden", "transform": {"position": [2.5, 2, 0]},
     "components": [{"type": "SpriteRenderer", "enabled": false, "shape": "Box", "color": "#00ff00"}]},
    {"name": "Wedge", "components": [{"type": "SpriteRenderer", "shape": "Polygon",
                                      "points": [[0, 0], [1, 0], [0, 1]], "flipX": true}]},
    {"name": "Label", "components": [{"type": "TextRenderer", "text": "Hi", "fontSize": 0.3,
                                      "alignment": "Right", "color": [1, 1, 1, 0.5]}]},
    {"name": "Beam", "components": [{"type": "LineRenderer", "points": [[0, 0], [3, 0]], "width": 0.2,
                                     "glowWidth": 0.1, "useWorldSpace": false}]}
  ])")));
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(&cam->gameObject(), f.Find("Cam"));
  EXPECT_FLOAT_EQ(cam->orthographicSize, 3);
  EXPECT_EQ(cam->depth, 2);
  auto* ball = f.Find("Ball")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(ball->shape, SpriteShape::Circle);
  EXPECT_EQ(ball->sortingOrder, 4);
  EXPECT_EQ(ball->layer, 2);
  // A six-digit colour has no alpha part and loads as opaque.
  EXPECT_EQ(ball->color, (Color{1, 0, 0, 1}));
  // The disabled renderer is still created and can be found, but it is not registered for drawing.
  EXPECT_FALSE(f.Find("Hidden")->GetComponent<SpriteRenderer>()->registered());
  auto* wedge = f.Find("Wedge")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(wedge->points.size(), 3u);
  EXPECT_TRUE(wedge->flipX);
  auto* label = f.Find("Label")->GetComponent<TextRenderer>();
  EXPECT_EQ(label->alignment, TextAlignment::Right);
  // Colours may also be given as four numbers, the last being alpha.
  EXPECT_FLOAT_EQ(label->color.a, 0.5f);
  EXPECT_FALSE(f.Find("Beam")->GetComponent<LineRenderer>()->useWorldSpace);

  f.Step(2);
  // The camera's size of 3 shows 6 units of height, and 120 / 6 = 20. The 160 pixels of width then
  // cover 8 units, from x = -3 to 5.
  auto frame = OffscreenTarget::Create(160, 120);  // 20 px per unit
  f.engine.render()->DrawInto(frame->target(), 1);
  EXPECT_EQ(frame->PixelAt(80, 60).r, 1.0f) << "the ball at the camera's centre";
  // This pixel is near world (-2.9, 2.9), clear of the objects, so it shows the camera's blue
  // background.
  Color corner = frame->PixelAt(2, 2);
  EXPECT_EQ(corner.b, 1.0f);
  EXPECT_EQ(corner.r, 0.0f);
  // World (2.5, 2) is 1.5 units right of the camera and 2 up: 80 + 30 = 110 and 60 - 40 = 20.
  Color hidden = frame->PixelAt(110, 20);  // where the disabled box would be
  EXPECT_EQ(hidden.g, 0.0f);
}

TEST(RenderSceneFileTest, BrokenDrawingFieldsAreRefusedWithTheirNames) {
  LogCapture log;
  gbtest::SceneFixture f;
  // The rows cover an unknown choice name, a value of the wrong JSON type, an image that does not
  // exist and an image path that climbs out of its folder.
  struct Case {
    const char* component;
    const char* field;
  } cases[] = {
      {R"({"type": "SpriteRenderer", "shape": "Hexagon"})", "shape"},
      {R"({"type": "SpriteRenderer", "size": "big"})", "size"},
      {R"({"type": "SpriteRenderer", "image": "images/not_there.png"})", "image"},
      {R"({"type": "SpriteRenderer", "image": "../../etc/passwd"})", "image"},
      {R"({"type": "Camera", "orthographicSize": [1]})", "orthographicSize"},
      {R"({"type": "TextRenderer", "alignment": "Middle"})", "alignment"},
  };
  for (const Case& c : cases) {
    // The object is called "Thing" in each case, so a line left from an earlier one could
    // otherwise pass for this one's.
    log.Clear();
    std::string scene = std::string(R"([{"name": "Thing", "components": [)") + c.component + "]}]";
    EXPECT_FALSE(f.LoadScene(gbtest::SceneFixture::Scene(scene))) << c.component;
    // Both quoted names must stand in the same line; an object named in one line and a field in
    // another does not count.
    bool named = false;
    for (const std::string& line : log.Lines())
      if (line.find("\"Thing\"") != std::string::npos &&
          line.find(std::string("\"") + c.field + "\"") != std::string::npos)
        named = true;
    EXPECT_TRUE(named) << c.component;
  }
}

}  // namespace
}  // namespace engine
