// Fits a camera's orthographic size to the screen's aspect ratio so that at least the
// width of a `desiredAspect` (16:9) screen is always visible: narrower screens get more
// room at the top and bottom, wider ones show more at the sides. On the game camera
// (`isGameCamera`) it also pulls the view back by `onScreenControlOrthoOffset` and shifts
// it up by `onScreenControlYOffset` while the on-screen touch controls are in use (the
// game manager's `controllerTypeUsed` is OnScreen), and restores both otherwise.
//
// Units: sizes are orthographic sizes (half the visible height, world units); offsets in
// world units; aspect ratios are width / height. The camera's authored size and its
// world position are read once before the first frame; the fixer sets the camera
// object's world position, so a shake should displace a child or a holder instead.
//
// Needs an engine::Camera on the same object (without one it logs and does nothing).
// Main thread only.
#pragma once

#include "engine/base/math.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "game/core/controller_type.h"

namespace game {

class CameraSizeFixer : public engine::Component {
 public:
  // Authored: desiredAspect, isGameCamera, onScreenControlOrthoOffset,
  // onScreenControlYOffset.
  static void DeclareFields(engine::FieldList<CameraSizeFixer>& f);

  engine::Ref<engine::Camera> _camera;
  float cameraHeight = 0;
  float desiredAspect = 16.0f / 9.0f;
  float oldAspect = 0;
  float orthoOffset = 0;
  bool isGameCamera = false;
  float onScreenControlOrthoOffset = 0;
  float onScreenControlYOffset = 0;
  engine::Vec3 originalPosition;
  ControllerType prevControllerType = ControllerType::None;

  void FixCameraSize();
  void OffsetForOnScreenControls();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
