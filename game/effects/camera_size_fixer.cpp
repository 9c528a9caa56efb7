/*
 * Refits a camera's orthographic size when its aspect ratio or the controller type changes. Start
 * records the authored size and position, and later fits are computed from those, so repeated
 * changes don't accumulate. Update compares against the last values seen and calls the two fixing
 * methods.
 */
#include "game/effects/camera_size_fixer.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "game/core/game_manager.h"

namespace game {

void CameraSizeFixer::DeclareFields(engine::FieldList<CameraSizeFixer>& f) {
  f.Field("desiredAspect", &CameraSizeFixer::desiredAspect)
      .Field("isGameCamera", &CameraSizeFixer::isGameCamera)
      .Field("onScreenControlOrthoOffset", &CameraSizeFixer::onScreenControlOrthoOffset)
      .Field("onScreenControlYOffset", &CameraSizeFixer::onScreenControlYOffset);
}

void CameraSizeFixer::Start() {
  _camera = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
  if (!_camera) {
    engine::Log::Info("CameraSizeFixer on " + gameObject().name() + ": no camera on this object");
    return;
  }
  cameraHeight = _camera->orthographicSize;
  originalPosition = transform().position();
}

void CameraSizeFixer::Update() {
  engine::Camera* camera = _camera.Get();
  if (!camera) return;
  // `oldAspect` starts at 0, so the first Update with a real aspect ratio does the initial fit.
  if (camera->aspect() != oldAspect) FixCameraSize();
  GameManager* gm = GameManager::instance.Get();
  if (isGameCamera && gm && prevControllerType != gm->controllerTypeUsed) {
    // Must come first: it sets the `orthoOffset` that FixCameraSize adds to the height.
    OffsetForOnScreenControls();
    FixCameraSize();
  }
}

void CameraSizeFixer::FixCameraSize() {
  engine::Camera* camera = _camera.Get();
  if (!camera) return;
  const float a = camera->aspect();
  oldAspect = a;
  const float h = cameraHeight + orthoOffset;
  // For height 5 on a 4:3 screen, the wanted half width 8.89 exceeds 6.67, so the size grows to
  // 6.67, which shows 8.89 again.
  camera->orthographicSize = desiredAspect * h > h * a ? h * (desiredAspect / a) : h;
}

void CameraSizeFixer::OffsetForOnScreenControls() {
  GameManager* gm = GameManager::instance.Get();
  if (!gm) return;
  prevControllerType = gm->controllerTypeUsed;
  if (prevControllerType == ControllerType::OnScreen) {
    orthoOffset = onScreenControlOrthoOffset;
    transform().SetPosition(originalPosition + engine::Vec3{0, onScreenControlYOffset, 0});
  } else {
    orthoOffset = 0;
    transform().SetPosition(originalPosition);
  }
}

}  // namespace game
