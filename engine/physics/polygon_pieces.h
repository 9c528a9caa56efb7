// Splitting a polygon outline into convex pieces Box2D can take (internal to the
// colliders).
#pragma once

#include <vector>

#include "engine/base/math.h"

namespace engine {

// Most corners of one Box2D polygon.
inline constexpr int kMaxPieceVertices = 8;

// Splits the simple polygon `outline` (any winding; repeated and collinear points are
// dropped, points closer than `weld` merged) into convex counter-clockwise pieces of 3 to
// kMaxPieceVertices corners, each with an area above minArea. A convex outline gives one
// piece (a fan of pieces when it has more corners); a self-crossing outline, which cannot
// be split, gives the pieces of its convex hull. Returns false when nothing is left.
bool SplitIntoConvexPieces(std::vector<Vec2> outline, float weld, float minArea,
                           std::vector<std::vector<Vec2>>& pieces);

// Twice the signed area (positive for counter-clockwise).
float TwiceSignedArea(const std::vector<Vec2>& polygon);

}  // namespace engine
