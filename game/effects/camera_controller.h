// The camera holder of a scene: names the camera the game plays through (`mainCamera`,
// used by the ball's off-screen check) and the background camera (carried; nothing
// reads it).
//
// It becomes `instance` once, before its first frame; the last one to get there wins.
// Until then (and in scenes without one) `instance` may be empty or point at an older
// holder that has since been destroyed: callers fall back to the engine's main camera.
//
// Main thread only.
#pragma once

#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/singleton.h"

namespace game {

class CameraController : public engine::Component {
 public:
  // Authored: mainCamera, backgroundCamera.
  static void DeclareFields(engine::FieldList<CameraController>& f);

  static engine::Singleton<CameraController> instance;

  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Camera> backgroundCamera;

  // The camera the game plays through: the holder's `mainCamera` when there is a holder
  // with one, otherwise the engine's main camera (engine::Camera::main()); nullptr when
  // there is no camera at all.
  static engine::Camera* GameCamera();

 protected:
  void Start() override;
};

}  // namespace game
