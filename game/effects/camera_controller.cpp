/*
 * Registers the newest camera holder on Start and resolves which camera the game plays through.
 */
#include "game/effects/camera_controller.h"

namespace game {

engine::Singleton<CameraController> CameraController::instance;

void CameraController::DeclareFields(engine::FieldList<CameraController>& f) {
  f.Field("mainCamera", &CameraController::mainCamera)
      .Field("backgroundCamera", &CameraController::backgroundCamera);
}

void CameraController::Start() {
  instance.TakeNewest(this);
}

engine::Camera* CameraController::GameCamera() {
  // A holder or camera that is still referenced but already marked destroyed is passed over in
  // favour of the main camera.
  if (CameraController* holder = instance.Get(); holder && !holder->destroyed())
    if (engine::Camera* camera = holder->mainCamera.Get(); camera && !camera->destroyed()) return camera;
  return engine::Camera::main();
}

}  // namespace game
