/*
 * Turns the authored points into Box2D line shapes: one chain when one-sided, otherwise a separate
 * edge per segment. Points are first moved into the body's frame and thinned, and both forms are
 * built from that list.
 */
#include "engine/physics/edge_collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

void EdgeCollider2D::DeclareFields(FieldList<EdgeCollider2D>& f) {
  DeclareColliderFields(f);
  f.Field("points", &EdgeCollider2D::points_)
      .Limits(-physics_limits::kMaxDistance, physics_limits::kMaxDistance)
      .Field("edgeRadius", &EdgeCollider2D::edgeRadius_)
      .Limits(0, physics_limits::kMaxSize)
      .Field("oneSided", &EdgeCollider2D::oneSided_);
}

// There is no equality test here, so passing the same points again still rebuilds a live collider.
void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
  if (radius == edgeRadius_) return;
  edgeRadius_ = radius;
  ShapeChanged();
}

void EdgeCollider2D::SetOneSided(bool oneSided) {
  if (oneSided == oneSided_) return;
  oneSided_ = oneSided;
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(const ShapeFrame& frame) {
  std::vector<b2Vec2> v;
  v.reserve(points_.size());
  for (Vec2 p : points_) {
    const Vec2 q = frame.Apply(offset() + p);
    if (!WithinReach(q)) {
      Warn("points too far out after scaling; no shape");
      return;
    }
    // Distance is measured from the last point kept, so tiny steps add up: with a slop of 0.005, x
    // values 0, 0.003, 0.006 keep the first and third.
    const b2Vec2 b(q.x, q.y);
    // Box2D needs neighbouring points apart.
    if (v.empty() || b2Distance(v.back(), b) > b2_linearSlop) v.push_back(b);
  }
  if (v.size() < 2) {
    Warn("needs at least 2 distinct points; no shape");
    return;
  }
  const float radius = b2_polygonRadius + std::max(0.0f, edgeRadius_);
  if (oneSided_) {
    // Box2D's chain is solid on the right of its direction: run it backwards. A mirroring
    // scale turns the sides over once more.
    if (frame.scale.x * frame.scale.y > 0) std::reverse(v.begin(), v.end());
    // The chain needs a neighbour beyond each end. Extending the end segments straight, (0, 0),
    // (1, 0) gives (-1, 0) before, so the ends add no corner.
    const b2Vec2 before = v[0] + (v[0] - v[1]);
    const b2Vec2 after = v.back() + (v.back() - v[v.size() - 2]);
    b2ChainShape chain;
    chain.CreateChain(v.data(), static_cast<int32>(v.size()), before, after);
    chain.m_radius = radius;
    AddShape(chain);
    return;
  }
  // N kept points give N - 1 fixtures.
  for (size_t i = 0; i + 1 < v.size(); ++i) {
    b2EdgeShape edge;
    edge.SetTwoSided(v[i], v[i + 1]);
    edge.m_radius = radius;
    AddShape(edge);
  }
}

}  // namespace engine
