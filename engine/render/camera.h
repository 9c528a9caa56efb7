// An orthographic camera: what part of the world a frame shows.
//
// The view is centred on the camera object's world position (x, y); its rotation and
// scale are not used. `orthographicSize` is half the visible height in world units; the
// visible width is that times the aspect ratio, which follows the pixel size of the frame
// being drawn unless set with SetAspect (a set aspect stretches the view over the frame).
// Headless, the frame size is the render system's nominal target size.
//
// Enabled cameras draw in order of `depth` (then creation). A camera with clear flags
// SolidColor first fills the frame with `backgroundColor`; it then draws every renderer
// whose layer is in `cullingMask`.
//
// Conversions (see OrthoProjection for the coordinate systems): viewport 0..1 from the
// bottom-left, screen pixels from the top-left with y down, world in metres.
#pragma once

#include <cstdint>

#include "engine/base/math.h"
#include "engine/render/ortho_projection.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace engine {

class RenderSystem;

enum class CameraClearFlags { SolidColor = 0, Nothing = 1 };

class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  Camera();
  ~Camera() override;

  // The mask and the aspect are set from code only.
  static void DeclareFields(FieldList<Camera>& f) {
    f.Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Enum("clearFlags", &Camera::clearFlags,
              {{"SolidColor", CameraClearFlags::SolidColor}, {"Nothing", CameraClearFlags::Nothing}});
  }

  float orthographicSize = 5;
  Color backgroundColor{49 / 255.f, 77 / 255.f, 121 / 255.f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  int depth = 0;
  uint32_t cullingMask = 0xffffffffu;

  // Width / height of the view: the set value, else the frame's own.
  float aspect() const;
  void SetAspect(float aspect);  // values at or below 0 are ignored
  void ResetAspect();
  bool aspectSet() const { return aspectSet_; }

  // Pixel size of the frame the camera draws into (or would, headless).
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  void SetPixelSize(int width, int height);

  // The view as plain math, for the camera's current position and size.
  OrthoProjection projection() const;

  Vec2 ViewportToWorldPoint(Vec2 viewport) const { return projection().ViewportToWorld(viewport); }
  // z of the result is the camera's z plus viewport.z (the distance in front of it).
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec2 WorldToViewportPoint(Vec2 world) const { return projection().WorldToViewport(world); }
  // z of the result is the point's distance in front of the camera (world z - camera z).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec2 ScreenToWorldPoint(Vec2 screen) const { return projection().ScreenToWorld(screen); }
  Vec2 WorldToScreenPoint(Vec2 world) const { return projection().WorldToScreen(world); }

  // The first enabled camera, in creation order, whose object is tagged "MainCamera";
  // else the first enabled camera; nullptr when there is none (or no running engine).
  static Camera* main();

  uint64_t creationSerial() const { return creationOrder(); }

 protected:
  void Awake() override;
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;
  float aspect_ = 16.0f / 9.0f;
  bool aspectSet_ = false;
  int pixelWidth_ = 1280;
  int pixelHeight_ = 720;
};

}  // namespace engine
