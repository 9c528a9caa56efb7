// A sticky surface: a ball that touches it sticks at the touching point, without gravity,
// until it jumps off (Unstick) or is reset (Reset). One ball at a time: while one is held,
// others that touch it do not stick.
//
// At sticking it plays one of `stickSFX` at random, stops the ball (velocity 0, rotation
// frozen, gravity scale 0), moves `collisionPointObject` to the ball and puts
// `collisionPointCenterObject` level with it on its parent's local x axis, and marks the
// ball stuck to `collisionPointObject`: the ball follows that node every frame (so a node
// that moves with the surface carries the ball along) and compares its position with the
// centre node to tell whether it may jump off.
//
// A scene file must name both nodes. A held ball that is destroyed is let go of (the
// surface is free again). A ball that has just been let go of is not taken again for
// 0.25 s of game time: without a jump it slides off along the surface, and the contact
// may begin anew on the way. Main thread only; sticking runs in the contact callbacks.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
}  // namespace engine

namespace game {

class BallController;

class SticktyObject : public engine::Component {
 public:
  // Authored: collisionPointObject, collisionPointCenterObject, stickSFX.
  static void DeclareFields(engine::FieldList<SticktyObject>& f);

  engine::Ref<BallController> ballController;  // the ball last stuck here
  engine::Ref<engine::Rigidbody2D> bodyOfBall;
  bool isStuck = false;
  engine::Ref<engine::GameObject> collisionPointObject;
  engine::Ref<engine::GameObject> collisionPointCenterObject;
  engine::Ref<engine::AudioSource> audioSource;  // on the same object, looked up before the first frame
  std::vector<std::shared_ptr<const engine::AudioClip>> stickSFX;
  // The ball last let go of by Unstick, and when (game seconds).
  engine::Ref<BallController> _letGo;
  double _letGoTime = 0;
  static constexpr double kLetGoSeconds = 0.25;

  // Plays one clip of `stickSFX`, chosen at random.
  void PlayStickSFX();
  // Lets go of the held ball: it may turn again and is no longer stuck (its gravity
  // scale stays 0: the ball applies its own gravity).
  void Unstick();
  // Forgets the held ball without touching it.
  void Reset();

 protected:
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
