/*
 * Cuts a polygon outline into convex counter-clockwise pieces. SplitIntoConvexPieces first cleans
 * the outline, then fans it if it is convex or clips ears off it if it is not. When ear clipping
 * gets stuck, the convex hull is fanned instead. The later stages rely on the winding that Clean
 * sets.
 */
#include "engine/physics/polygon_pieces.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Twice the signed area of triangle o, a, b: positive when the turn is to the left, zero when the
// three are in line.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Drops points within `weld` of their predecessor and points on the line through their
// neighbours; makes the winding counter-clockwise.
void Clean(std::vector<Vec2>& p, float weld) {
  std::vector<Vec2> out;
  out.reserve(p.size());
  for (Vec2 v : p)
    if (out.empty() || Vec2::Distance(out.back(), v) > weld) out.push_back(v);
  while (out.size() > 1 && Vec2::Distance(out.front(), out.back()) <= weld) out.pop_back();
  // Collinear points, repeated until none are left (removing one can expose another).
  bool changed = true;
  while (changed && out.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
      Vec2 a = out[(i + out.size() - 1) % out.size()], b = out[i], c = out[(i + 1) % out.size()];
      float len = Vec2::Distance(a, c);
      // The cross product is the length of a-c times the height of b above it, so this drops b
      // when that height is at most half of weld. With weld 0.01 and length 2 the limit is 0.01, a
      // height of 0.005.
      if (std::fabs(Cross(a, b, c)) <= weld * std::max(len, 1e-6f) * 0.5f) {
        out.erase(out.begin() + static_cast<long>(i));
        changed = true;
        // Looks again at the same slot, which now holds the next point. At index 0 the unsigned
        // value wraps round and the loop's increment brings it back to 0.
        --i;
      }
    }
  }
  if (out.size() >= 3 && TwiceSignedArea(out) < 0) std::reverse(out.begin(), out.end());
  p.swap(out);
}

bool IsConvex(const std::vector<Vec2>& p) {
  for (size_t i = 0, n = p.size(); i < n; ++i)
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
  return true;
}

// Edges count as inside, so a corner that merely touches a candidate ear blocks it. Needs a
// counter-clockwise triangle.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon. False when no ear can be found
// (the outline crosses itself).
bool Triangulate(const std::vector<Vec2>& p, std::vector<std::vector<Vec2>>& tris) {
  std::vector<size_t> idx(p.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  while (idx.size() > 3) {
    bool clipped = false;
    for (size_t k = 0, m = idx.size(); k < m; ++k) {
      size_t ia = idx[(k + m - 1) % m], ib = idx[k], ic = idx[(k + 1) % m];
      Vec2 a = p[ia], b = p[ib], c = p[ic];
      if (Cross(a, b, c) <= 0) continue;  // reflex corner
      bool blocked = false;
      for (size_t j : idx) {
        if (j == ia || j == ib || j == ic) continue;
        if (InTriangle(p[j], a, b, c)) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      tris.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<long>(k));
      clipped = true;
      // The neighbours of the removed corner have changed, so the search starts over on the
      // shorter list.
      break;
    }
    if (!clipped) return false;
  }
  tris.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
  return true;
}

// Monotone chain: one pass over the sorted points builds the lower hull, a second pass back builds
// the upper. Popping on a cross product of zero also drops points in line.
std::vector<Vec2> ConvexHull(std::vector<Vec2> pts) {
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (pts.size() < 3) return pts;
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The limit t keeps the second pass from popping points of the finished lower hull.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The second pass ends on the starting point again, so the last entry is cut.
  hull.resize(k - 1);
  return hull;
}

// A convex counter-clockwise polygon as a fan of pieces of at most kMaxPieceVertices.
void Fan(const std::vector<Vec2>& p, std::vector<std::vector<Vec2>>& out) {
  if (static_cast<int>(p.size()) <= kMaxPieceVertices) {
    out.push_back(p);
    return;
  }
  // Neighbouring pieces share p[0] and one more corner, hence the step of 6. With 12 corners the
  // first piece is p[0] with p[1] to p[7], the second p[0] with p[7] to p[11].
  for (size_t start = 1; start + 1 < p.size(); start += kMaxPieceVertices - 2) {
    std::vector<Vec2> piece{p[0]};
    for (size_t i = start; i < p.size() && piece.size() < static_cast<size_t>(kMaxPieceVertices); ++i)
      piece.push_back(p[i]);
    if (piece.size() >= 3) out.push_back(std::move(piece));
  }
}

}  // namespace

float TwiceSignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    Vec2 u = p[i], v = p[(i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

bool SplitIntoConvexPieces(std::vector<Vec2> outline, float weld, float minArea,
                           std::vector<std::vector<Vec2>>& pieces) {
  pieces.clear();
  Clean(outline, weld);
  if (outline.size() < 3) return false;
  std::vector<std::vector<Vec2>> raw;
  if (IsConvex(outline)) {
    Fan(outline, raw);
  } else if (!Triangulate(outline, raw)) {
    // A failed run leaves the ears it had already clipped in raw; they would overlap the hull.
    raw.clear();
    std::vector<Vec2> hull = ConvexHull(outline);
    if (hull.size() >= 3) Fan(hull, raw);
  }
  for (auto& piece : raw)
    if (TwiceSignedArea(piece) * 0.5f > minArea) pieces.push_back(std::move(piece));
  return !pieces.empty();
}

}  // namespace engine
