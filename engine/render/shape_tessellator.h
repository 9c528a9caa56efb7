// Turns the procedural sprite shapes into filled triangles, in the shape's local space
// (world units before the object's transform, origin at the shape's centre).
//
// Every function appends to a Mesh2D, so one mesh may hold several pieces; callers keep
// their meshes between frames so that the steady state allocates nothing. Outlines run
// counter-clockwise. Curves are cut into `segments` straight pieces; SegmentsForRadius
// picks a count from the radius a curve has on screen.
#pragma once

#include <span>
#include <vector>

#include "engine/base/math.h"

namespace engine {

struct Mesh2D {
  std::vector<Vec2> points;
  // Colour factor per point (0..1, multiplies the alpha); empty means 1 everywhere.
  std::vector<float> alphas;
  // Colour per point, multiplying the colour the mesh is drawn in (gradients); empty, or
  // of another length than `points`, means white everywhere.
  std::vector<Color> colors;
  // Texture coordinates per point (0..1 over the texture), for meshes drawn with a
  // texture; empty means (0, 0) everywhere.
  std::vector<Vec2> uvs;
  std::vector<int> indices;  // three per triangle
  // Working storage of the polygon cutter, kept so that cutting again allocates nothing.
  std::vector<int> scratch;

  void Clear() {
    points.clear();
    alphas.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
  }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  // Sum of the triangles' signed areas (positive for counter-clockwise triangles).
  float SignedArea() const;
};

class ShapeTessellator {
 public:
  // Straight pieces for a full circle of `radiusPixels` on screen, so that no piece strays
  // more than a quarter pixel from the true curve; between 8 and 256, a multiple of 4.
  static int SegmentsForRadius(float radiusPixels);

  // Ellipse with radii rx, ry (a circle when equal): a fan of `segments` triangles.
  static void Ellipse(Mesh2D& out, float rx, float ry, int segments);
  // Elliptic ring between the outer radii and the inner radii: 2 * segments triangles
  // around an empty hole. Inner radii at or above the outer ones give nothing; inner
  // radii of 0 give a full ellipse.
  static void Ring(Mesh2D& out, float rx, float ry, float innerRx, float innerRy, int segments);
  // Axis-aligned box of width w and height h: two triangles.
  static void Box(Mesh2D& out, float w, float h);
  // Box with quarter-circle corners of `radius` (clamped to half the shorter side), each
  // corner cut into `cornerSegments` pieces. A radius of 0 gives a plain box.
  static void RoundedBox(Mesh2D& out, float w, float h, float radius, int cornerSegments);
  // Simple polygon (convex or not, either winding) by ear clipping: n - 2 triangles, fewer
  // where points repeat or lie on a straight run. Returns false, adding nothing, for fewer
  // than 3 points, no area, or a self-intersecting outline.
  static bool Polygon(Mesh2D& out, std::span<const Vec2> points);
  // Thick line through `points` of `width`, with a soft glow of `glowWidth` on each side
  // whose alpha falls from 1 at the core's edge to 0 outside. Segments are joined by
  // mitres, clipped at 4 times the half width.
  static void Polyline(Mesh2D& out, std::span<const Vec2> points, float width, float glowWidth);
  // The same band around a closed outline (the last point joins the first, mitred like
  // the others): an outline stroke, or with width 0 a soft halo across the outline.
  static void ClosedPolyline(Mesh2D& out, std::span<const Vec2> points, float width, float glowWidth);

  // The outline points (counter-clockwise) of the shapes above, the same points their
  // fills use: Box corners, RoundedBox arcs, Ellipse points.
  static void BoxOutline(std::vector<Vec2>& out, float w, float h);
  static void RoundedBoxOutline(std::vector<Vec2>& out, float w, float h, float radius, int cornerSegments);
  static void EllipseOutline(std::vector<Vec2>& out, float rx, float ry, int segments);
};

}  // namespace engine
