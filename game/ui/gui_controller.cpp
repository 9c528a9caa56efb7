#include "game/ui/gui_controller.h"

#include "engine/engine.h"
#include "engine/render/camera.h"

namespace game {

engine::Singleton<GUIController> GUIController::instance;

void GUIController::DeclareFields(engine::FieldList<GUIController>& f) {
  f.Field("collectablesText", &GUIController::collectablesText)
      .Field("timeText", &GUIController::timeText)
      .Field("followCamera", &GUIController::followCamera)
      .Field("referenceSize", &GUIController::referenceSize);
}

void GUIController::Awake() {
  if (!instance.KeepFirstOrDestroy(this)) return;
  FollowCamera();
}

void GUIController::Update() {
  FollowCamera();
}

void GUIController::FollowCamera() {
  if (!followCamera) return;
  // The render system keeps its cameras in a list: no walk over every object each frame.
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Vec3 at = cam->transform().position();
  engine::Vec3 p = transform().position();
  transform().SetPosition(engine::Vec3{at.x, at.y, p.z});
  if (referenceSize > 0 && cam->orthographicSize > 0) {
    float k = cam->orthographicSize / referenceSize;
    transform().SetLocalScale(engine::Vec3{k, k, 1});
  }
}

}  // namespace game
