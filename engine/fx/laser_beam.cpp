#include "engine/fx/laser_beam.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_context.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"

namespace engine {

void LaserBeam::DeclareFields(FieldList<LaserBeam>& f) {
  DeclareRendererFields(f);
  f.Field("length", &LaserBeam::length)
      .Field("hitTriggers", &LaserBeam::hitTriggers)
      .Field("width", &LaserBeam::width)
      .Field("glowWidth", &LaserBeam::glowWidth)
      .Field("color", &LaserBeam::color)
      .Field("glowColor", &LaserBeam::glowColor)
      .Field("target", &LaserBeam::target)
      .Field("turnTowardsTarget", &LaserBeam::turnTowardsTarget)
      .Field("turnSpeed", &LaserBeam::turnSpeed);
}

LaserBeam::ListenerId LaserBeam::AddHitListener(const Object& owner, HitListener listener) {
  Listener l;
  l.id = nextId_++;
  // The cast is there because Ref<Object> takes a non-const pointer.
  l.owner = Ref<Object>(const_cast<Object*>(&owner));
  l.ownerComponent = dynamic_cast<const Component*>(&owner);
  l.call = std::move(listener);
  listeners_.push_back(std::move(l));
  return listeners_.back().id;
}

void LaserBeam::RemoveHitListener(ListenerId id) {
  if (id == 0) return;
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// The weak owner reference is tested first: ownerComponent is a raw pointer, and may be followed
// only while the owner still exists.
bool LaserBeam::Live(const Listener& l) const {
  if (!l.owner || !l.call) return false;
  return !(l.ownerComponent && l.ownerComponent->destroyed());
}

// Entries with dead owners stay in the list until removed by id, so the list's size could be
// larger than this count.
size_t LaserBeam::hitListenerCount() const {
  return static_cast<size_t>(
      std::count_if(listeners_.begin(), listeners_.end(), [this](const Listener& l) { return Live(l); }));
}

void LaserBeam::Update() {
  TurnTowardTarget();
  Cast();
}

void LaserBeam::TurnTowardTarget() {
  if (!turnTowardsTarget) return;
  GameObject* t = target.Get();
  if (!t) return;
  const Vec2 from = transform().position().xy();
  const Vec2 to = t->transform().position().xy();
  const Vec2 d = to - from;
  if (d.SqrLength() < 1e-12f) return;  // on top of the target: no direction to turn to
  const float wanted = std::atan2(d.y, d.x) * kRad2Deg;
  const float current = transform().rotation();
  if (turnSpeed <= 0) {
    transform().SetRotation(wanted);
    return;
  }
  // The shorter way round, by at most turnSpeed * dt.
  float delta = std::remainder(wanted - current, 360.0f);
  // For example, from 170 to -170 the difference of -340 wraps to 20; at turnSpeed 90 and a 1/60 s
  // frame the step is capped at 1.5, giving 171.5.
  const float maxStep = turnSpeed * engine().time().deltaTime();
  delta = std::clamp(delta, -maxStep, maxStep);
  if (delta != 0) transform().SetRotation(current + delta);
}

void LaserBeam::Cast() {
  const uint64_t frame = engine().time().frameCount();
  // A gap since the last cast (disabled or inactive meanwhile) starts afresh: the first
  // hit after it is a new one.
  if (!castBefore_ || frame != lastCastFrame_ + 1) hitCollider_.Reset();
  castBefore_ = true;
  lastCastFrame_ = frame;
  ++castCount_;

  const Vec2 origin = transform().position().xy();
  const Vec2 dir = transform().right();
  // A negative length counts as zero: no ray is cast and the beam ends at its origin.
  const float reach = std::max(length, 0.0f);
  start_ = origin;

  std::optional<RaycastHit2D> hit;
  if (PhysicsWorld* world = engine().physics(); world && reach > 0)
    hit = world->Raycast(origin, dir, reach, hitTriggers);

  if (!hit || !hit->collider) {
    end_ = origin + dir * reach;
    hasHit_ = false;
    // Forgetting the collider makes a later hit on the same one count as new.
    hitCollider_.Reset();
    return;
  }
  end_ = hit->point;
  hasHit_ = true;
  // Must be compared before the next line overwrites the previous collider.
  const bool fresh = hitCollider_.Get() != hit->collider;
  hitCollider_ = Ref<Collider2D>(hit->collider);
  // Comes last because a listener may read the beam's results, which must already be this cast's,
  // or destroy the beam, after which no member may be touched.
  if (fresh) RaiseHit(*hit);
}

void LaserBeam::RaiseHit(const RaycastHit2D& hit) {
  // Over a snapshot: listeners may add or remove listeners, or destroy this beam.
  std::vector<Listener> snapshot = listeners_;
  const Ref<Object> self(this);
  for (const Listener& l : snapshot) {
    if (!self) return;
    // Checked again at each turn, since an earlier listener may have destroyed this one's owner.
    if (!Live(l)) continue;
    // Skip listeners removed by an earlier listener of this notification.
    const bool stillListed =
        std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.id == l.id; });
    if (stillListed) l.call(hit);
  }
}

void LaserBeam::BuildDashes() {
  // Dashes of 0.25 units every half unit, half the core's width, from the muzzle out.
  constexpr float kDash = 0.25f, kStep = 0.5f;
  const float length = Vec2::Distance(start_, end_);
  if (!(length > 0)) return;
  const Vec2 along = (end_ - start_) * (1 / length);
  const Vec2 across = Vec2{-along.y, along.x} * (width * 0.25f);
  for (float a = 0; a < length; a += kStep) {
    const float b = std::min(a + kDash, length);
    const Vec2 p = start_ + along * a, q = start_ + along * b;
    const int base = static_cast<int>(dashes_.points.size());
    dashes_.points.insert(dashes_.points.end(), {p - across, q - across, q + across, p + across});
    dashes_.indices.insert(dashes_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

void LaserBeam::Draw(RenderContext& ctx) {
  if (Vec2::Distance(start_, end_) < 1e-6f || castCount_ == 0) return;
  if (meshStart_ != start_ || meshEnd_ != end_ || meshWidth_ != width || meshGlow_ != glowWidth ||
      meshHit_ != hasHit_) {
    meshStart_ = start_;
    meshEnd_ = end_;
    meshWidth_ = width;
    meshGlow_ = glowWidth;
    meshHit_ = hasHit_;
    const Vec2 pts[2] = {start_, end_};
    core_.Clear();
    dashes_.Clear();
    glow_.Clear();
    spot_.Clear();
    ShapeTessellator::Polyline(core_, pts, width, 0);
    if (glowWidth > 0) ShapeTessellator::Polyline(glow_, pts, width, glowWidth);
    if (hasHit_) {
      const float r = std::max(width * 0.5f + glowWidth * 0.6f, 0.0f);
      if (r > 0) ShapeTessellator::Ellipse(spot_, r, r, 16);
    }
  }
  // The glow is light: it adds to what is behind it, and it flickers, fast and a little
  // unevenly, so that a beam reads as live and dangerous even in a still picture's row.
  // Steady for a player who asked for no flashing.
  const double t = ctx.time;
  const RenderSystem::Accessibility& access = ctx.system.accessibility();
  const float flicker = access.noFlashing ? 0.8f
                                          : 0.8f + 0.12f * static_cast<float>(std::sin(2 * kPi * 9.0 * t)) +
                                                0.08f * static_cast<float>(std::sin(2 * kPi * 23.0 * t));
  Color glow = glowColor;
  glow.a *= flicker;
  if (!glow_.indices.empty()) ctx.target.FillMesh(glow_, ctx.worldToScreen, glow, BlendMode::Add);
  if (!spot_.indices.empty()) {
    Color spot = glowColor;
    spot.a *= 0.6f + 0.4f * flicker;
    const float grow = 0.85f + 0.3f * flicker;
    ctx.target.FillMesh(spot_,
                        ctx.worldToScreen * Affine2::Translation(end_) * Affine2::Scaling({grow, grow}), spot,
                        BlendMode::Add);
  }
  if (!core_.indices.empty()) ctx.target.FillMesh(core_, ctx.worldToScreen, color);
  // Hazard patterns: a dashed dark line down the core, so that a beam reads without its red.
  if (access.hazardPatterns && !core_.indices.empty()) {
    if (dashes_.indices.empty()) BuildDashes();
    ctx.target.FillMesh(dashes_, ctx.worldToScreen, {0.02f, 0.0f, 0.0f, 0.9f});
  }
}

}  // namespace engine
