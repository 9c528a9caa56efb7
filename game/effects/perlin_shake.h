// The camera shake: displaces an object (the camera or its holder) with smooth noise for
// a short time, full strength for the first half and fading out linearly over the second,
// then puts it back exactly where it rested.
//
// The shaker created last is `instance` (set at creation); the ball's landing, deaths and
// spawns call PlayShake on it. CommonShake plays the authored common parameters and is
// meant for scene bindings.
//
// Units: `duration` in game seconds; `speed` is how far the noise is travelled over one
// whole shake (noise units per shake, so a faster shake of the same length wobbles more
// often); `magnitude` is the largest displacement per axis in world units. The shake
// sets the local position of `_transform` (x and y; z stays); left empty in the scene,
// `_transform` is set to this component's own object at creation. A target destroyed
// mid-shake is no longer moved.
//
// The shake is the timed sequence "Shake" of this component. It runs on game time, so it
// holds its displacement while the game is paused. A new PlayShake stops a running shake
// without putting the object back: the new shake rests where the old one had got to.
//
// Main thread only; PlayShake may be called from any callback (the first step of the
// shake runs at once, with that moment's frame time).
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/singleton.h"
#include "engine/time/sequence.h"

namespace game {

class PerlinShake : public engine::Component {
 public:
  // "shakning" is the name the scenes and the rest of the game use for the shaking state.
  enum class State : int { normal = 0, shakning = 1 };

  // Authored: duration, speed, magnitude, commonDuration, commonSpeed, commonMagnitude,
  // test, _transform.
  static void DeclareFields(engine::FieldList<PerlinShake>& f);

  // The shaker created last; empty when there is none (or it has been destroyed).
  static engine::Singleton<PerlinShake> instance;

  float duration = 0.5f;
  float speed = 1;
  float magnitude = 0.1f;
  float commonDuration = 1;
  float commonSpeed = 50;
  float commonMagnitude = 0.07f;
  // Set by hand while tuning: the next frame plays a shake with duration, speed and
  // magnitude and clears the flag.
  bool test = false;
  // The object that is displaced (this object unless authored).
  engine::Ref<engine::GameObject> _transform;
  State currentState = State::normal;

  // Stores the three parameters, stops a running shake and starts a new one.
  void PlayShake(float duration, float speed, float magnitude);
  void CommonShake();
  // The shake sequence itself (started by PlayShake under the name "Shake").
  engine::Sequence Shake();

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::GameObject* Target() const;
};

}  // namespace game
