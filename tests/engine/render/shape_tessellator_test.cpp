/*
 * Tessellates shapes into triangle meshes and checks them by point and triangle counts, signed
 * area, winding and sample points. A mesh is a list of points with indices taken three at a time,
 * plus an alpha for each point when a shape fades. The two helpers walk those triples: one asks
 * whether a point is covered, the other whether no triangle turns clockwise. Area alone could hide
 * a gap balanced by an overlap, so curved and concave shapes are also probed at chosen points.
 */
#include "engine/render/shape_tessellator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// Whether `p` lies inside any triangle of the mesh.
bool Covers(const Mesh2D& m, Vec2 p) {
  // Twice the signed area of a, b, c: positive when c lies left of the line from a to b. For
  // (0,0), (1,0), (0,1) it is 1.
  auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec2 a = m.points[m.indices[i]], b = m.points[m.indices[i + 1]], c = m.points[m.indices[i + 2]];
    float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    // Either all signs agree or the point is outside. Both signs are accepted so that winding does
    // not matter, and zero counts as inside, so points on a shared edge are covered.
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}

// Triangles of zero area pass, and so does an empty mesh, so callers check counts or areas as
// well.
bool AllCounterClockwise(const Mesh2D& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec2 a = m.points[m.indices[i]], b = m.points[m.indices[i + 1]], c = m.points[m.indices[i + 2]];
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) return false;
  }
  return true;
}

TEST(ShapeTessellator, SegmentCountGrowsWithScreenRadiusWithinBounds) {
  int previous = 0;
  // The radii have to ascend, because each count is compared with the one before it.
  for (float r : {0.0f, 1.0f, 4.0f, 20.0f, 100.0f, 400.0f, 5000.0f, 1e9f}) {
    int n = ShapeTessellator::SegmentsForRadius(r);
    EXPECT_GE(n, 8);
    EXPECT_LE(n, 256);
    EXPECT_EQ(n % 4, 0);
    EXPECT_GE(n, previous) << r;
    previous = n;
  }
  // A 100 px circle cut finely enough that the chord error stays under a quarter pixel.
  int n = ShapeTessellator::SegmentsForRadius(100);
  // The gap between a chord and its arc is r * (1 - cos(pi / n)). For 100 px, 44 segments give
  // 0.255 and 45 give 0.244, so with multiples of four at least 48 are needed.
  EXPECT_LE(100 * (1 - std::cos(kPi / n)), 0.25f);
  EXPECT_EQ(ShapeTessellator::SegmentsForRadius(std::nanf("")), 8);
}

TEST(ShapeTessellator, CurvedShapesCountsAndAreas) {
  Mesh2D circle;
  ShapeTessellator::Ellipse(circle, 2, 2, 64);
  // 64 points on the rim and one in the centre, joined as a fan of 64 triangles.
  EXPECT_EQ(circle.points.size(), 65u);
  EXPECT_EQ(circle.triangleCount(), 64);
  EXPECT_NEAR(circle.SignedArea(), kPi * 4, kPi * 4 * 0.01f);
  EXPECT_TRUE(AllCounterClockwise(circle));
  EXPECT_TRUE(Covers(circle, {0, 0}));
  EXPECT_TRUE(Covers(circle, {1.9f, 0}));
  EXPECT_FALSE(Covers(circle, {1.5f, 1.5f}));

  Mesh2D ring;
  ShapeTessellator::Ring(ring, 2, 2, 1, 1, 64);
  // Two circles of 64 points and no centre; each segment of the band is a quad of two triangles.
  EXPECT_EQ(ring.points.size(), 128u);
  EXPECT_EQ(ring.triangleCount(), 128);
  EXPECT_NEAR(ring.SignedArea(), kPi * (4 - 1), kPi * 3 * 0.01f);
  EXPECT_TRUE(AllCounterClockwise(ring));
  // The hole is empty; the band is filled all the way round.
  for (Vec2 p : {Vec2{0, 0}, Vec2{0.5f, 0.3f}, Vec2{-0.9f, 0}, Vec2{0, -0.9f}}) EXPECT_FALSE(Covers(ring, p));
  for (Vec2 p : {Vec2{1.5f, 0}, Vec2{0, 1.5f}, Vec2{-1.5f, 0}, Vec2{1.06f, -1.06f}})
    EXPECT_TRUE(Covers(ring, p));

  Mesh2D none, full;
  // Inner and outer radii are equal, so the band has no width and nothing is emitted.
  ShapeTessellator::Ring(none, 1, 1, 1, 1, 16);
  EXPECT_TRUE(none.indices.empty());
  ShapeTessellator::Ring(full, 1, 1, 0, 0, 16);
  // With no hole the ring becomes a plain fan, 16 triangles where a band would have 32.
  EXPECT_EQ(full.triangleCount(), 16);
  EXPECT_TRUE(Covers(full, {0, 0}));

  Mesh2D ellipse;
  ShapeTessellator::Ellipse(ellipse, 3, 1, 128);
  EXPECT_NEAR(ellipse.SignedArea(), kPi * 3, kPi * 3 * 0.01f);
  EXPECT_TRUE(Covers(ellipse, {2.8f, 0}));
  EXPECT_FALSE(Covers(ellipse, {0, 1.2f}));
}

TEST(ShapeTessellator, BoxesAndRoundedCorners) {
  Mesh2D box;
  ShapeTessellator::Box(box, 4, 2);
  EXPECT_EQ(box.points.size(), 4u);
  EXPECT_EQ(box.triangleCount(), 2);
  EXPECT_NEAR(box.SignedArea(), 8, 1e-5f);

  Mesh2D rounded;
  ShapeTessellator::RoundedBox(rounded, 4, 2, 0.5f, 8);
  // Each corner arc of 8 segments has 9 points, and one centre point makes 37 in all.
  EXPECT_EQ(rounded.points.size(), 4u * 9 + 1);
  EXPECT_EQ(rounded.triangleCount(), 36);
  // Each corner loses r * r * (1 - pi / 4). For four corners at r = 0.5 that is 0.215, leaving
  // about 7.785.
  EXPECT_NEAR(rounded.SignedArea(), 8 - (4 - kPi) * 0.25f, 0.01f);
  EXPECT_TRUE(AllCounterClockwise(rounded));
  EXPECT_FALSE(Covers(rounded, {1.97f, 0.97f}));  // the cut-off corner
  EXPECT_TRUE(Covers(rounded, {1.97f, 0}));

  // A radius past half the short side is clamped: the ends become half discs.
  Mesh2D pill;
  ShapeTessellator::RoundedBox(pill, 4, 2, 5, 16);
  // The radius is cut to 1, so a 2 x 2 middle and two half discs remain: 4 + pi.
  EXPECT_NEAR(pill.SignedArea(), 2 * 2 + kPi, 0.02f);
  Mesh2D square;
  ShapeTessellator::RoundedBox(square, 4, 2, 0, 8);
  EXPECT_EQ(square.triangleCount(), 2);
}

TEST(ShapeTessellator, PolygonsConcaveEitherWindingAndBroken) {
  // An L shape, counter-clockwise and clockwise.
  std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  for (bool reversed : {false, true}) {
    std::vector<Vec2> pts = l;
    if (reversed) std::reverse(pts.begin(), pts.end());
    Mesh2D m;
    ASSERT_TRUE(ShapeTessellator::Polygon(m, pts));
    // A simple polygon of n points splits into n - 2 triangles, so six points give four. The area
    // stays positive for the reversed input too, so the output winding does not follow the
    // input's.
    EXPECT_EQ(m.triangleCount(), 4);
    EXPECT_NEAR(m.SignedArea(), 3, 1e-5f);
    EXPECT_TRUE(AllCounterClockwise(m));
    EXPECT_FALSE(Covers(m, {1.5f, 1.5f}));  // the notch stays empty
    EXPECT_TRUE(Covers(m, {0.5f, 1.5f}));
  }
  // A point on a straight run and a repeated point add no triangles.
  Mesh2D straight;
  ASSERT_TRUE(
      ShapeTessellator::Polygon(straight, std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}}));
  EXPECT_NEAR(straight.SignedArea(), 4, 1e-5f);

  Mesh2D bad;
  bad.points.push_back({9, 9});  // existing content is left alone on failure
  EXPECT_FALSE(ShapeTessellator::Polygon(bad, std::vector<Vec2>{{0, 0}, {1, 0}}));
  // Points on one line enclose no area, so there is nothing to fill.
  EXPECT_FALSE(ShapeTessellator::Polygon(bad, std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}));
  EXPECT_FALSE(ShapeTessellator::Polygon(bad, std::vector<Vec2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}}));  // bow tie
  EXPECT_EQ(bad.points.size(), 1u);
  EXPECT_TRUE(bad.indices.empty());
}

TEST(ShapeTessellator, PolylineCoreAndFadingGlow) {
  const std::vector<Vec2> line = {{0, 0}, {4, 0}};
  Mesh2D core;
  ShapeTessellator::Polyline(core, line, 0.5f, 0);
  EXPECT_EQ(core.points.size(), 4u);
  EXPECT_NEAR(core.SignedArea(), 2, 1e-5f);
  EXPECT_TRUE(core.alphas.empty());

  Mesh2D glow;
  ShapeTessellator::Polyline(glow, line, 0.5f, 0.25f);
  // Four points across the line at each end, at y = -0.5, -0.25, 0.25 and 0.5, form three strips
  // of two triangles. The glow width is added on both sides, so the total height is 1.
  EXPECT_EQ(glow.points.size(), 8u);
  EXPECT_EQ(glow.triangleCount(), 6);
  EXPECT_NEAR(glow.SignedArea(), 4 * 1.0f, 1e-5f);
  // The core's points at 0.25 from the axis are opaque and the outer ones at 0.5 are clear; 0.3
  // tells them apart.
  ASSERT_EQ(glow.alphas.size(), glow.points.size());
  for (size_t i = 0; i < glow.points.size(); ++i)
    EXPECT_FLOAT_EQ(glow.alphas[i], std::abs(glow.points[i].y) > 0.3f ? 0.0f : 1.0f);

  // A right-angle bend keeps the core's width through the corner (mitred join).
  Mesh2D bend;
  ShapeTessellator::Polyline(bend, std::vector<Vec2>{{0, 0}, {2, 0}, {2, 2}}, 0.2f, 0);
  // The mitre adds outside the corner what it takes away inside, so the area is the path length of
  // 4 times the width.
  EXPECT_NEAR(bend.SignedArea(), 0.2f * 4, 1e-4f);
  // The mitre's tip is at (2.1, -0.1). A bevelled corner would be cut from (2, -0.1) to (2.1, 0)
  // and miss this point.
  EXPECT_TRUE(Covers(bend, {2.09f, -0.09f}));  // outer corner filled
}

}  // namespace
}  // namespace engine
