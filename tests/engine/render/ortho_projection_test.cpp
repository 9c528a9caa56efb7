/*
 * Checks how OrthoProjection converts between world, viewport and screen positions. The viewport
 * runs from (0, 0) at the bottom left to (1, 1) at the top right, while screen pixels count down
 * from the top left. orthographicSize is half the visible height in world units, and the aspect
 * scales that to half the width.
 */
#include "engine/render/ortho_projection.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Takes the aspect from the pixel size, which makes pixels square. A test that wants a stretched
// picture overwrites the aspect afterwards.
OrthoProjection View(Vec2 centre, float size, int w, int h) {
  OrthoProjection p;
  p.center = centre;
  p.orthographicSize = size;
  p.aspect = OrthoProjection::AspectOf(w, h);
  p.pixelWidth = w;
  p.pixelHeight = h;
  return p;
}

TEST(OrthoProjection, CornersFitTheTargetAspect) {
  struct Case {
    int w, h;
    // Size times width over height: 1024x768 gives 5 * 4 / 3 = 6.67, so around x = 2 the view
    // spans -4.67 to 8.67.
    float halfWidth;
  } cases[] = {
      {1920, 1080, 5 * 16.f / 9.f}, {1024, 768, 5 * 4.f / 3.f}, {720, 1280, 5 * 9.f / 16.f}, {500, 500, 5}};
  for (const Case& c : cases) {
    OrthoProjection p = View({2, -1}, 5, c.w, c.h);
    Vec2 bl = p.ViewportToWorld({0, 0}), tr = p.ViewportToWorld({1, 1}),
         mid = p.ViewportToWorld({0.5f, 0.5f});
    EXPECT_NEAR(bl.x, 2 - c.halfWidth, 1e-4f) << c.w << "x" << c.h;
    EXPECT_NEAR(tr.x, 2 + c.halfWidth, 1e-4f) << c.w << "x" << c.h;
    // The height ignores the target's shape: -1 - 5 = -6 below and -1 + 5 = 4 above.
    EXPECT_NEAR(bl.y, -6, 1e-4f);
    EXPECT_NEAR(tr.y, 4, 1e-4f);
    EXPECT_NEAR(mid.x, 2, 1e-5f);
    EXPECT_NEAR(mid.y, -1, 1e-5f);
    // A world unit is the same number of pixels across and down when the aspect follows.
    EXPECT_NEAR(p.PixelsPerUnitX(), p.PixelsPerUnitY(), 1e-3f);
  }
}

TEST(OrthoProjection, ConversionsRoundTrip) {
  OrthoProjection p = View({-3.5f, 7.25f}, 6.5f, 1280, 720);
  // (100, -40) lies far outside the view, so the conversions must not clamp.
  const Vec2 worlds[] = {{0, 0}, {-3.5f, 7.25f}, {100, -40}, {-12.3f, 0.01f}};
  for (Vec2 w : worlds) {
    Vec2 back = p.ViewportToWorld(p.WorldToViewport(w));
    EXPECT_NEAR(back.x, w.x, 1e-3f);
    EXPECT_NEAR(back.y, w.y, 1e-3f);
    Vec2 viaScreen = p.ScreenToWorld(p.WorldToScreen(w));
    EXPECT_NEAR(viaScreen.x, w.x, 1e-3f);
    EXPECT_NEAR(viaScreen.y, w.y, 1e-3f);
    // The one-matrix path agrees with the step-by-step one.
    Vec2 s1 = p.WorldToScreen(w), s2 = p.WorldToScreenMatrix().Apply(w);
    EXPECT_NEAR(s1.x, s2.x, 1e-2f);
    EXPECT_NEAR(s1.y, s2.y, 1e-2f);
  }
}

TEST(OrthoProjection, ScreenPixelsRunDownFromTheTopLeft) {
  // 600 pixels over 10 world units make 60 per unit, so half the width is 400 / 60 = 6.67 units.
  OrthoProjection p = View({0, 0}, 5, 800, 600);
  Vec2 topLeft = p.ScreenToWorld({0, 0});
  EXPECT_NEAR(topLeft.x, -5 * 800.f / 600.f, 1e-4f);
  EXPECT_NEAR(topLeft.y, 5, 1e-4f);
  Vec2 bottomRight = p.WorldToScreen(p.ViewportToWorld({1, 0}));
  EXPECT_NEAR(bottomRight.x, 800, 1e-3f);
  EXPECT_NEAR(bottomRight.y, 600, 1e-3f);
  // One world unit up is PixelsPerUnitY pixels toward the top.
  EXPECT_NEAR(p.WorldToScreen({0, 1}).y, 300 - 60, 1e-3f);
}

TEST(OrthoProjection, SetAspectStretchesOverTheTarget) {
  OrthoProjection p = View({0, 0}, 5, 1000, 1000);
  p.aspect = 2;  // shows a 20 x 10 world area on a square target
  EXPECT_NEAR(p.ViewportToWorld({1, 1}).x, 10, 1e-4f);
  EXPECT_NEAR(p.WorldToScreen({10, 5}).x, 1000, 1e-3f);
  // 1000 pixels across 20 units give 50, and down 10 units give 100.
  EXPECT_NEAR(p.PixelsPerUnitX(), 50, 1e-3f);
  EXPECT_NEAR(p.PixelsPerUnitY(), 100, 1e-3f);
}

TEST(OrthoProjection, DegenerateSizesStayFinite) {
  // Zero size and zero pixels would divide by zero if used directly. Only finite results are
  // required here, not particular values.
  OrthoProjection p = View({1, 1}, 0, 0, 0);
  EXPECT_FLOAT_EQ(OrthoProjection::AspectOf(0, 0), 1.0f);
  Vec2 v = p.WorldToViewport({2, 2});
  Vec2 s = p.WorldToScreenMatrix().Apply({2, 2});
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  EXPECT_TRUE(std::isfinite(p.ScreenToWorld({3, 3}).x));
}

}  // namespace
}  // namespace engine
