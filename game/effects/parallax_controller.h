// A parallax layer: shifts its own object against the per-frame movement of a followed
// object, smoothed, so that a background layer lags behind a moving ball.
//
// Every frame the followed object's movement since the last frame is compared with the
// previous position. Movements up to `buffer` on both axes are ignored (the layer stays
// where it is). A larger movement gives the target (dx × scale, dy × scale), with
// dx = previous.x - current.x and dy likewise, each limited to -maxDiff..+maxDiff; the
// layer's x and y then follow the target with a critically damped spring of `smoothTime`
// (no overshoot), z unchanged. The layer's current position is read from `_transform`
// (this object unless authored) and the new one is set on this object. Layer positions
// are local, relative to the layer's parent: a layer at the root works in world units,
// and a parent placed where the camera looks carries the layer's rest position.
//
// `followedObject` left empty follows the first ball in play of the game manager's
// player list (balls are made at run time, so a level file cannot name one); with
// neither, the layer stays still.
//
// Units: world units; `smoothTime` in game seconds; `scale` is layer offset per world
// unit of movement. Runs on game time. Main thread only.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace game {

class ParallaxController : public engine::Component {
 public:
  // Authored: _transform, followedObject, scale, buffer, maxDiff, smoothTime.
  static void DeclareFields(engine::FieldList<ParallaxController>& f);

  engine::Ref<engine::GameObject> _transform;
  engine::Ref<engine::GameObject> followedObject;
  // The followed object's position in the previous frame.
  engine::Vec3 previousBallPosition;
  float scale = 0;
  float buffer = 0;
  float maxDiff = 0;
  float smoothTime = 0.1f;
  // The smoothing's per-axis rate of change, kept from frame to frame.
  engine::Vec2 velocity;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::GameObject* Followed() const;
};

}  // namespace game
