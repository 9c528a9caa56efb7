// A CanvasGroup fades everything drawn under it, groups inside groups multiply, and the
// graphics keep their own colours.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

TEST(CanvasGroupTest, FadesWhatIsDrawnUnderItAndNestedGroupsMultiply) {
  gbtest::SceneFixture f;
  // Three white boxes side by side on a black frame: none, one group of 0.5, and 0.5
  // inside 0.5.
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Plain", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [200, 200]},
                                       {"type": "Image", "color": "#ffffff"}]},
      {"name": "Half", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                      {"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image", "color": "#ffffff"}]},
      {"name": "Outer", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 200]},
                                       {"type": "CanvasGroup", "alpha": 0.5}],
       "children": [{"name": "Inner", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                                                     {"type": "CanvasGroup", "alpha": 0.5},
                                                     {"type": "Image", "color": "#ffffff"}]}]}]}])")));
  auto frame = OffscreenTarget::Create(1280, 720);
  ASSERT_TRUE(frame);
  f.engine.render()->DrawInto(frame->target(), 1);
  EXPECT_NEAR(frame->PixelAt(340, 360).r, 1.0f, 0.02f);
  EXPECT_NEAR(frame->PixelAt(640, 360).r, 0.5f, 0.03f);
  EXPECT_NEAR(frame->PixelAt(940, 360).r, 0.25f, 0.03f);
  // The image's own colour is untouched, and outside a draw it reads as set.
  const Image* half = f.Find("Canvas/Half")->GetComponent<Image>();
  EXPECT_EQ(half->color, Color::White());
  EXPECT_FLOAT_EQ(half->drawColor().a, 1.0f);
}

}  // namespace
}  // namespace engine
