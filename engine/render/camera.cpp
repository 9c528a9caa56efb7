/*
 * Ties a camera object to the render system and turns its position, size and aspect into an
 * OrthoProjection, which the point conversions use. Enabling registers the camera; disabling or
 * destroying it unregisters it if system_ is set.
 */
#include "engine/render/camera.h"

#include "engine/engine.h"
#include "engine/render/render_system.h"

namespace engine {

Camera::Camera() = default;

Camera::~Camera() {
  if (system_) system_->UnregisterCamera(*this);
}

void Camera::Awake() {
  if (RenderSystem* rs = RenderSystem::Of(engine())) {
    SetPixelSize(rs->targetWidth(), rs->targetHeight());
  } else {
    SetPixelSize(engine().config().windowWidth, engine().config().windowHeight);
  }
}

void Camera::OnEnable() {
  if (RenderSystem* rs = RenderSystem::Of(engine())) rs->RegisterCamera(*this);
}

void Camera::OnDisable() {
  if (system_) system_->UnregisterCamera(*this);
}

float Camera::aspect() const {
  return aspectSet_ ? aspect_ : OrthoProjection::AspectOf(pixelWidth_, pixelHeight_);
}

void Camera::SetAspect(float aspect) {
  // Written as a negated test so that NaN is refused too: `aspect <= 0` would be false for it and
  // let it in.
  if (!(aspect > 0)) return;
  aspect_ = aspect;
  aspectSet_ = true;
}

void Camera::ResetAspect() {
  aspectSet_ = false;
}

void Camera::SetPixelSize(int width, int height) {
  if (width > 0 && height > 0) {
    pixelWidth_ = width;
    pixelHeight_ = height;
  }
}

OrthoProjection Camera::projection() const {
  // Built anew on each call, so a moved or resized camera needs no cache update.
  OrthoProjection p;
  p.center = transform().position().xy();
  p.orthographicSize = orthographicSize;
  p.aspect = aspect();
  p.pixelWidth = pixelWidth_;
  p.pixelHeight = pixelHeight_;
  return p;
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  Vec2 w = projection().ViewportToWorld({viewport.x, viewport.y});
  // The projection is flat, so depth is added separately: a camera at z -10 and a viewport z of 10
  // give world z 0.
  return {w, transform().position().z + viewport.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec2 v = projection().WorldToViewport(world.xy());
  return {v, world.z - transform().position().z};
}

Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine& e = Engine::Current();
  if (RenderSystem* rs = RenderSystem::Of(e)) return rs->MainCamera();
  // No render system: the same rule over the engine's objects, in creation order.
  Camera* first = nullptr;
  for (const auto& o : e.objects()) {
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      auto* cam = dynamic_cast<Camera*>(c.get());
      if (!cam || !cam->isActiveAndEnabled()) continue;
      if (o->CompareTag(kMainCameraTag)) return cam;
      // Only a fallback: the walk goes on, because a tagged camera later in the order still wins.
      if (!first) first = cam;
    }
  }
  return first;
}

}  // namespace engine
