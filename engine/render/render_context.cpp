/*
 * Works out where an object is drawn, as opposed to where its Transform stands. PoseOf gives
 * position, rotation and scale, and LocalToScreen turns them into a matrix and adds any drawn-only
 * deform. Both walk from the object up through its parents and stop at the first entry found, so
 * entries farther up do not stack.
 */
#include "engine/render/render_context.h"

#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace engine {

RenderPose RenderContext::PoseOf(const Renderer& r) const {
  const Transform& self = r.transform();
  RenderPose pose;
  Vec3 p = self.position();
  Vec3 s = self.lossyScale();
  pose.position = p.xy();
  pose.rotation = self.rotation();
  pose.scale = {s.x, s.y};
  if (!system.hasPoseProviders()) return pose;
  for (const Transform* t = &self; t; t = t->parent()) {
    const RenderPoseProvider* provider = system.PoseProviderFor(t->gameObject());
    if (!provider) continue;
    Vec2 bodyPos;
    float bodyRot = 0;
    // A refusal ends the search: the Transform's pose is used and providers higher up are not
    // asked.
    if (!provider->InterpolatedPose(alpha, bodyPos, bodyRot)) return pose;
    if (t == &self) {
      pose.position = bodyPos;
      pose.rotation = bodyRot;
      return pose;
    }
    // Carry the object's offset from the body over to the body's drawn pose.
    Vec2 local = t->InverseTransformPoint(pose.position);
    Vec3 bodyScale = t->lossyScale();
    pose.position = bodyPos + Rotate({local.x * bodyScale.x, local.y * bodyScale.y}, bodyRot);
    // Keeps the angle relative to the body: an object at 50 degrees under a body at 30, drawn at
    // 35, comes out at 55.
    pose.rotation = pose.rotation - t->rotation() + bodyRot;
    return pose;
  }
  return pose;
}

Affine2 RenderContext::LocalToScreen(const Renderer& r) const {
  RenderPose pose = PoseOf(r);
  const Affine2 local = Affine2::FromPose(pose.position, pose.rotation, pose.scale);
  if (!system.hasDrawDeforms()) return worldToScreen * local;
  for (const Transform* t = &r.transform(); t; t = t->parent()) {
    const RenderSystem::DrawDeform* d = system.DrawDeformFor(t->gameObject());
    if (!d) continue;
    // About the deformed object's drawn position (its body's, when it has one).
    Vec2 centre = t->position().xy();
    float rotation = 0;
    if (const RenderPoseProvider* provider = system.PoseProviderFor(t->gameObject()))
      provider->InterpolatedPose(alpha, centre, rotation);
    const Vec2 pivot = centre + d->pivotOffset;
    // Read right to left: local to world, pivot to the origin, deform, pivot back, then to the
    // screen.
    return worldToScreen * Affine2::Translation(pivot) * d->deform * Affine2::Translation(pivot * -1.0f) *
           local;
  }
  return worldToScreen * local;
}

}  // namespace engine
