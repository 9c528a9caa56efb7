/*
 * Builds triangle meshes and outlines for ellipses, rings, boxes, polygons and lines by appending
 * to the caller's buffers. A shape notes how many points the mesh already holds, adds its own
 * through AddPoint and numbers its triangles from that offset, so several shapes can share one
 * mesh. Ellipses and rounded boxes are fanned around a centre point, polygons are cut down one
 * corner at a time, and lines become strips between rows of points. The outline functions write
 * bare points, in a form ClosedPolyline can stroke.
 */
#include "engine/render/shape_tessellator.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 2 * kPi;

// Twice the signed area of a, b, c: positive when c lies left of the line from a to b, zero when
// the three are in line. For (0,0), (1,0), (0,1) it gives 1.
float Cross(Vec2 a, Vec2 b, Vec2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Keeps `alphas` either empty or exactly as long as `points`; pushing to `points` directly would
// break that once a glow has been added.
void AddPoint(Mesh2D& m, Vec2 p, float alpha) {
  if (!m.alphas.empty() || alpha != 1.0f) {
    // Start the alpha list lazily: everything before this point was opaque.
    m.alphas.resize(m.points.size(), 1.0f);
    m.alphas.push_back(alpha);
  }
  m.points.push_back(p);
}

void AddTri(Mesh2D& m, int a, int b, int c) {
  m.indices.push_back(a);
  m.indices.push_back(b);
  m.indices.push_back(c);
}

// Triangles filling a convex outline (counter-clockwise) around its first point's centre.
void FanAround(Mesh2D& m, Vec2 centre, int firstOutline, int count) {
  int c = static_cast<int>(m.points.size());
  AddPoint(m, centre, 1.0f);
  for (int i = 0; i < count; ++i) AddTri(m, c, firstOutline + i, firstOutline + (i + 1) % count);
}

// True only for a proper crossing: each segment's ends must lie strictly on opposite sides of the
// other. Touching ends and overlapping collinear segments give a zero and do not count.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Counter-clockwise a, b, c; points on an edge count as inside so that touching
  // outlines are not clipped through.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// The rows of points across a line, from its right side (-normal) to its left side
// (+normal): the glow's faded edges, if any, around the line's two solid edges (or its one
// centre row when it has no width of its own).
struct LineRows {
  // Width 2 with glow 1 gives offsets -2, -1, 1, 2 with alphas 0, 1, 1, 0, the most rows there can
  // be. Width 0 with glow 1 gives -1, 0, 1 with alphas 0, 1, 0.
  LineRows(float width, float glowWidth) {
    const float hw = std::max(width, 0.0f) * 0.5f;
    const float gw = std::max(glowWidth, 0.0f);
    if (gw > 0) Add(-(hw + gw), 0);
    if (hw > 0) {
      Add(-hw, 1);
      Add(hw, 1);
    } else {
      Add(0, 1);
    }
    if (gw > 0) Add(hw + gw, 0);
  }
  void Add(float offset, float alpha) {
    offsets[count] = offset;
    alphas[count++] = alpha;
  }
  float offsets[4];
  float alphas[4];
  int count = 0;
};

// Calls emit(point) for the rim of a box of half sides hw, hh with corners of `radius`
// (0 < radius <= min(hw, hh)), each corner an arc of `segments` steps, counter-clockwise
// from the bottom-right corner's start; each arc's two ends are emitted.
template <class Emit>
void RoundedBoxRim(float hw, float hh, float radius, int segments, Emit emit) {
  const Vec2 centres[4] = {{hw - radius, -hh + radius},
                           {hw - radius, hh - radius},
                           {-hw + radius, hh - radius},
                           {-hw + radius, -hh + radius}};
  for (int c = 0; c < 4; ++c) {
    float start = -kPi / 2 + c * (kPi / 2);
    for (int i = 0; i <= segments; ++i) {
      float t = start + (kPi / 2) * i / segments;
      emit(centres[c] + Vec2{radius * std::cos(t), radius * std::sin(t)});
    }
  }
}

}  // namespace

float Mesh2D::SignedArea() const {
  float area = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    area += 0.5f * Cross(points[indices[i]], points[indices[i + 1]], points[indices[i + 2]]);
  return area;
}

// A piece spanning the angle `step` strays radius * (1 - cos(step / 2)) from the curve, and
// solving that for kMaxError gives the step. Radius 100 gives a step of about 0.1414, so 45
// pieces, rounded up to 48.
int ShapeTessellator::SegmentsForRadius(float radiusPixels) {
  constexpr float kMaxError = 0.25f;
  constexpr int kMin = 8, kMax = 256;
  // Written as a negation so that NaN also takes the minimum. It keeps tiny radii away from acos,
  // whose argument would drop below -1.
  if (!(radiusPixels > kMaxError * 2)) return kMin;
  // In double and clamped before the conversion: for huge radii the step rounds to 0.
  double step = 2 * std::acos(1 - static_cast<double>(kMaxError) / radiusPixels);
  double n = step > 0 ? std::ceil(2 * 3.14159265358979323846 / step) : kMax;
  int segments = static_cast<int>(std::clamp(n, static_cast<double>(kMin), static_cast<double>(kMax)));
  // Rounds up to a multiple of 4; the upper limit of 256 is one already, so it is not exceeded.
  return (segments + 3) / 4 * 4;
}

void ShapeTessellator::Ellipse(Mesh2D& out, float rx, float ry, int segments) {
  segments = std::max(segments, 3);
  int first = static_cast<int>(out.points.size());
  for (int i = 0; i < segments; ++i) {
    float t = kTwoPi * i / segments;
    AddPoint(out, {rx * std::cos(t), ry * std::sin(t)}, 1.0f);
  }
  FanAround(out, {0, 0}, first, segments);
}

void ShapeTessellator::Ring(Mesh2D& out, float rx, float ry, float innerRx, float innerRy, int segments) {
  if (innerRx >= rx && innerRy >= ry) return;
  if (innerRx <= 0 && innerRy <= 0) return Ellipse(out, rx, ry, segments);
  // One inner radius may still be negative or beyond its outer one here, since the checks above
  // need both; clamping closes the ring along that axis.
  innerRx = std::clamp(innerRx, 0.0f, rx);
  innerRy = std::clamp(innerRy, 0.0f, ry);
  segments = std::max(segments, 3);
  int first = static_cast<int>(out.points.size());
  for (int i = 0; i < segments; ++i) {
    float t = kTwoPi * i / segments, cs = std::cos(t), sn = std::sin(t);
    AddPoint(out, {rx * cs, ry * sn}, 1.0f);            // outer: first + 2i
    AddPoint(out, {innerRx * cs, innerRy * sn}, 1.0f);  // inner: first + 2i + 1
  }
  // Each step is a quad between two outer and two inner points, split along o0-i1. The modulo
  // joins the last step to the first.
  for (int i = 0; i < segments; ++i) {
    int o0 = first + 2 * i, i0 = o0 + 1;
    int o1 = first + 2 * ((i + 1) % segments), i1 = o1 + 1;
    AddTri(out, o0, o1, i1);
    AddTri(out, o0, i1, i0);
  }
}

void ShapeTessellator::Box(Mesh2D& out, float w, float h) {
  int first = static_cast<int>(out.points.size());
  float hw = w * 0.5f, hh = h * 0.5f;
  AddPoint(out, {-hw, -hh}, 1.0f);
  AddPoint(out, {hw, -hh}, 1.0f);
  AddPoint(out, {hw, hh}, 1.0f);
  AddPoint(out, {-hw, hh}, 1.0f);
  AddTri(out, first, first + 1, first + 2);
  AddTri(out, first, first + 2, first + 3);
}

void ShapeTessellator::RoundedBox(Mesh2D& out, float w, float h, float radius, int cornerSegments) {
  float hw = std::abs(w) * 0.5f, hh = std::abs(h) * 0.5f;
  radius = std::min(radius, std::min(hw, hh));
  // Zero, negative and NaN radii all fall back to the plain box.
  if (!(radius > 0)) return Box(out, w, h);
  cornerSegments = std::max(cornerSegments, 1);
  int first = static_cast<int>(out.points.size());
  RoundedBoxRim(hw, hh, radius, cornerSegments, [&](Vec2 p) { AddPoint(out, p, 1.0f); });
  // Each of the four arcs emits both its ends, hence the + 1: with 4 pieces per corner the rim has
  // 20 points. The fan's triangles between neighbouring arcs fill the straight sides.
  FanAround(out, {0, 0}, first, 4 * (cornerSegments + 1));
}

bool ShapeTessellator::Polygon(Mesh2D& out, std::span<const Vec2> pts) {
  const int n = static_cast<int>(pts.size());
  if (n < 3) return false;
  float area2 = 0;
  for (int i = 0; i < n; ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % n];
    // Shoelace sum: twice the signed area, positive for a counter-clockwise outline. Its sign
    // picks the ring's direction below.
    area2 += a.x * b.y - b.x * a.y;
  }
  if (!(std::abs(area2) > 1e-9f)) return false;
  for (int i = 0; i < n; ++i)
    for (int j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) return false;
    }

  // Both marks let a failed cut take back everything it added.
  const int base = static_cast<int>(out.points.size());
  const size_t firstIndex = out.indices.size();
  for (const Vec2& p : pts) AddPoint(out, p, 1.0f);

  // Work on a counter-clockwise index ring.
  std::vector<int>& ring = out.scratch;
  ring.resize(static_cast<size_t>(n));
  // Reversing a clockwise outline (3, 2, 1, 0 for four points) makes turn > 0 mean a convex corner
  // for either winding. The ring holds positions in pts; `base` is added only when a triangle is
  // written.
  for (int i = 0; i < n; ++i) ring[static_cast<size_t>(i)] = area2 > 0 ? i : n - 1 - i;
  int guard = 0;
  size_t cur = 0;
  while (ring.size() > 3) {
    const size_t m = ring.size();
    const size_t ip = (cur + m - 1) % m, in = (cur + 1) % m;
    Vec2 a = pts[ring[ip]], b = pts[ring[cur]], c = pts[ring[in]];
    float turn = Cross(a, b, c);
    bool clip = false;
    // Such a corner would give a triangle without area. Removing it changes the neighbours'
    // corners, so the guard starts again.
    if (std::abs(turn) <= 1e-12f) {
      // Repeated point or straight run: drop it without a triangle.
      ring.erase(ring.begin() + cur);
      guard = 0;
      if (cur >= ring.size()) cur = 0;
      continue;
    }
    if (turn > 0) {
      clip = true;
      for (size_t k = 0; k < m && clip; ++k) {
        if (k == ip || k == cur || k == in) continue;
        Vec2 p = pts[ring[k]];
        // A point in the same place as an ear's corner would count as inside and block the ear, so
        // repeated points are passed over.
        if (p == a || p == b || p == c) continue;
        if (InsideTriangle(p, a, b, c)) clip = false;
      }
    }
    if (clip) {
      AddTri(out, base + ring[ip], base + ring[cur], base + ring[in]);
      ring.erase(ring.begin() + cur);
      guard = 0;
      if (cur >= ring.size()) cur = 0;
    } else {
      cur = (cur + 1) % m;
      // A whole round without removing a corner means no ear can be found. Points, alphas and
      // indices go back to their earlier lengths, so the caller's mesh is as it was; without this
      // limit the loop would not end.
      if (++guard > static_cast<int>(m)) {
        out.points.resize(base);
        if (!out.alphas.empty()) out.alphas.resize(base);
        out.indices.resize(firstIndex);
        return false;
      }
    }
  }
  // The last three points may have ended up in line, in which case they add nothing and the call
  // still succeeds.
  if (std::abs(Cross(pts[ring[0]], pts[ring[1]], pts[ring[2]])) > 1e-12f)
    AddTri(out, base + ring[0], base + ring[1], base + ring[2]);
  return true;
}

void ShapeTessellator::Polyline(Mesh2D& out, std::span<const Vec2> pts, float width, float glowWidth) {
  const int n = static_cast<int>(pts.size());
  if (n < 2 || !(width > 0 || glowWidth > 0)) return;
  const LineRows rows(width, glowWidth);

  auto normalOf = [&](int i) {  // left normal of segment i -> i + 1
    Vec2 d = (pts[i + 1] - pts[i]).Normalized();
    return Vec2{-d.y, d.x};
  };
  const int first = static_cast<int>(out.points.size());
  for (int i = 0; i < n; ++i) {
    Vec2 miter;
    float scale = 1;
    if (i == 0) {
      miter = normalOf(0);
    } else if (i == n - 1) {
      miter = normalOf(n - 2);
    } else {
      Vec2 n1 = normalOf(i - 1), n2 = normalOf(i);
      Vec2 sum = n1 + n2;
      // The line doubles back on itself and the two normals cancel, leaving no direction to
      // normalise; the incoming normal is used instead.
      if (sum.SqrLength() < 1e-6f) {
        miter = n1;
      } else {
        miter = sum.Normalized();
        float cosHalf = Vec2::Dot(miter, n1);
        // Dividing by the cosine of half the turn keeps the band's width even through the bend: a
        // right angle gives 1 / 0.707, about 1.41. Sharper bends stop at 4, or their tips would
        // shoot far out.
        scale = cosHalf > 0.25f ? 1 / cosHalf : 4.0f;
      }
    }
    for (int r = 0; r < rows.count; ++r)
      AddPoint(out, pts[i] + miter * (rows.offsets[r] * scale), rows.alphas[r]);
  }
  for (int i = 0; i + 1 < n; ++i)
    for (int r = 0; r + 1 < rows.count; ++r) {
      // Points lie row by row within each outline point, so `b` is the next row across and `c` the
      // same row at the next point.
      int a = first + i * rows.count + r, b = a + 1;
      int c = a + rows.count, d = b + rows.count;
      AddTri(out, a, c, d);
      AddTri(out, a, d, b);
    }
}

void ShapeTessellator::ClosedPolyline(Mesh2D& out, std::span<const Vec2> pts, float width, float glowWidth) {
  const int n = static_cast<int>(pts.size());
  if (n < 3 || !(width > 0 || glowWidth > 0)) return;
  const LineRows rows(width, glowWidth);

  auto normalOf = [&](int i) {  // left normal of the edge i -> i + 1 (wrapping)
    Vec2 d = (pts[(i + 1) % n] - pts[i]).Normalized();
    return Vec2{-d.y, d.x};
  };
  const int first = static_cast<int>(out.points.size());
  for (int i = 0; i < n; ++i) {
    Vec2 n1 = normalOf((i + n - 1) % n), n2 = normalOf(i);
    // A proper normal has squared length 1, so 0.5 tells it from a zero one.
    if (n1.SqrLength() < 0.5f) n1 = n2;  // a repeated point has no edge of its own
    if (n2.SqrLength() < 0.5f) n2 = n1;
    Vec2 sum = n1 + n2;
    Vec2 miter = n2;
    float scale = 1;
    if (sum.SqrLength() >= 1e-6f) {
      miter = sum.Normalized();
      float cosHalf = Vec2::Dot(miter, n1);
      scale = cosHalf > 0.25f ? 1 / cosHalf : 4.0f;
    }
    for (int r = 0; r < rows.count; ++r)
      AddPoint(out, pts[i] + miter * (rows.offsets[r] * scale), rows.alphas[r]);
  }
  for (int i = 0; i < n; ++i)
    for (int r = 0; r + 1 < rows.count; ++r) {
      int a = first + i * rows.count + r, b = a + 1;
      // The modulo joins the last point back to the first, which Polyline leaves open.
      int c = first + ((i + 1) % n) * rows.count + r, d = c + 1;
      AddTri(out, a, c, d);
      AddTri(out, a, d, b);
    }
}

void ShapeTessellator::BoxOutline(std::vector<Vec2>& out, float w, float h) {
  float hw = w * 0.5f, hh = h * 0.5f;
  out.push_back({-hw, -hh});
  out.push_back({hw, -hh});
  out.push_back({hw, hh});
  out.push_back({-hw, hh});
}

void ShapeTessellator::RoundedBoxOutline(std::vector<Vec2>& out, float w, float h, float radius,
                                         int cornerSegments) {
  float hw = std::abs(w) * 0.5f, hh = std::abs(h) * 0.5f;
  radius = std::min(radius, std::min(hw, hh));
  if (!(radius > 0)) return BoxOutline(out, w, h);
  cornerSegments = std::max(cornerSegments, 1);
  // Limits the repeat checks to this outline, so points already in `out` are neither compared nor
  // removed.
  const size_t first = out.size();
  RoundedBoxRim(hw, hh, radius, cornerSegments, [&](Vec2 p) {
    // Corners of a radius of half a side meet: leave out the repeated point.
    if (out.size() > first && (out.back() - p).SqrLength() < 1e-12f) return;
    out.push_back(p);
  });
  // The last arc can end where the first began; keeping both would leave a closing edge of no
  // length.
  if (out.size() > first + 1 && (out.back() - out[first]).SqrLength() < 1e-12f) out.pop_back();
}

void ShapeTessellator::EllipseOutline(std::vector<Vec2>& out, float rx, float ry, int segments) {
  segments = std::max(segments, 3);
  for (int i = 0; i < segments; ++i) {
    float t = kTwoPi * i / segments;
    out.push_back({rx * std::cos(t), ry * std::sin(t)});
  }
}

}  // namespace engine
