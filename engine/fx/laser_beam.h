// A laser beam: while enabled on an active object it casts a ray every frame from the
// object's world position along its right axis (Transform::right()), up to `length`
// metres, draws a glowing beam from there to the hit point (or to its full length when
// nothing is hit), and tells its hit listeners which collider the ray hit.
//
// What the ray sees. The first collider along the ray, as PhysicsWorld::Raycast finds
// it: shapes that contain the ray's origin are not hit (a laser inside its own housing
// shines out of it), inactive and disabled colliders are not seen. Trigger colliders are
// passed through unless `hitTriggers` is set: triggers are invisible areas (portals,
// pickups), and a beam that stopped at one would end in mid-air and shield whatever
// stands behind it.
//
// Hit notifications. A listener is called with the cast's RaycastHit2D on the frame the
// ray starts hitting a collider: when it hits a different collider than on the previous
// frame, hits after a frame without a hit, or hits on its first cast after the beam was
// disabled or inactive. While the ray stays on the same collider frame after frame, no
// further notification follows. No notification is raised for a cast that hits nothing.
// The hit's collider pointer is valid only during the call (keep a Ref to hold on to it).
//
// Turning toward a target. With `turnTowardsTarget` set and a `target` object present,
// each frame before the cast the beam's object is turned (its world rotation set) so that
// its right axis points at the target's world position: at once when `turnSpeed` is 0,
// otherwise by at most `turnSpeed` degrees per second of game time (standing still while
// the game is paused). Turning the object turns its children with it.
//
// Drawing. A wide glow of added light (`glowColor`, fading to nothing over `glowWidth` on
// each side of the core, flickering with the render clock) under a thin bright core
// (`color`, `width` across), plus a small glow disc at the hit point. Widths are world units. Headless (no
// drawing), rays, turning and hits work all the same.
//
// Ownership: listeners are held with a weak reference to their owner; a listener whose
// owner is destroyed (or waiting to be destroyed) is never called again, but owners
// should still remove themselves when they go. Main thread only. Listeners run inside the
// beam's Update and may do anything a component callback may do (deactivate objects,
// disable or destroy the beam, add or remove listeners); a listener added during a
// notification is first called by the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/raycast_hit_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_tessellator.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace engine {

class Collider2D;

class LaserBeam : public Renderer {
 public:
  // Authored: sortingOrder, layer, length, hitTriggers, width, glowWidth, color,
  // glowColor, target, turnTowardsTarget, turnSpeed.
  static void DeclareFields(FieldList<LaserBeam>& f);

  float length = 20;         // metres: how far the ray and the beam reach
  bool hitTriggers = false;  // whether trigger colliders stop the ray
  float width = 0.06f;       // the bright core, world units across
  float glowWidth = 0.2f;    // the soft glow on each side of the core, world units
  Color color{1, 0.92f, 0.92f, 1};
  Color glowColor{1, 0.1f, 0.15f, 0.55f};
  Ref<GameObject> target;          // what the beam turns toward (initially none)
  bool turnTowardsTarget = false;  // the switch that makes it turn toward `target`
  float turnSpeed = 0;             // degrees per game second; 0 turns at once

  using HitListener = std::function<void(const RaycastHit2D&)>;
  using ListenerId = uint64_t;  // 0 is never handed out
  // Adds a listener owned by `owner` (a component or object that must be alive); it is
  // called while the owner lives. Returns the id that RemoveHitListener takes.
  ListenerId AddHitListener(const Object& owner, HitListener listener);
  // Removes the listener; an unknown or already removed id is harmless.
  void RemoveHitListener(ListenerId id);
  // Listeners whose owners are alive.
  size_t hitListenerCount() const;

  // The last cast (the frame's, once the beam's Update has run): where the beam starts
  // and ends (world metres) and whether it ended on a collider.
  Vec2 beamStart() const { return start_; }
  Vec2 beamEnd() const { return end_; }
  bool hasHit() const { return hasHit_; }
  // The collider of the last cast's hit; empty when it hit nothing or the collider is gone.
  Collider2D* hitCollider() const { return hitCollider_.Get(); }
  // Casts made so far (one per frame while enabled and active).
  uint64_t castCount() const { return castCount_; }

 protected:
  void Update() override;
  void Draw(RenderContext& ctx) override;

 private:
  struct Listener {
    ListenerId id = 0;
    Ref<Object> owner;
    const Component* ownerComponent = nullptr;  // set when the owner is a component
    HitListener call;
  };

  void TurnTowardTarget();
  void Cast();
  void RaiseHit(const RaycastHit2D& hit);
  bool Live(const Listener& l) const;

  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;

  Vec2 start_, end_;
  bool hasHit_ = false;
  Ref<Collider2D> hitCollider_;
  uint64_t castCount_ = 0;
  uint64_t lastCastFrame_ = 0;
  bool castBefore_ = false;

  Mesh2D core_, glow_, spot_;
  Mesh2D dashes_;  // the hazard-pattern dashes down the core; made when first drawn
  void BuildDashes();
  Vec2 meshStart_, meshEnd_;
  float meshWidth_ = -1, meshGlow_ = -1;
  bool meshHit_ = false;
};

}  // namespace engine
