#include "game/effects/perlin_shake.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fx/perlin_noise.h"
#include "engine/scene/game_object.h"
#include "game/progress/settings.h"

namespace game {

engine::Singleton<PerlinShake> PerlinShake::instance;

void PerlinShake::DeclareFields(engine::FieldList<PerlinShake>& f) {
  f.Field("duration", &PerlinShake::duration)
      .Field("speed", &PerlinShake::speed)
      .Field("magnitude", &PerlinShake::magnitude)
      .Field("commonDuration", &PerlinShake::commonDuration)
      .Field("commonSpeed", &PerlinShake::commonSpeed)
      .Field("commonMagnitude", &PerlinShake::commonMagnitude)
      .Field("test", &PerlinShake::test)
      .Field("_transform", &PerlinShake::_transform);
}

void PerlinShake::Awake() {
  instance.TakeNewest(this);
  // Without an authored target the shaker moves its own object. Resolved once here, so a
  // target that is destroyed later is simply no longer shaken.
  if (!_transform) _transform = engine::Ref<engine::GameObject>(&gameObject());
}

void PerlinShake::Update() {
  if (!test) return;
  test = false;
  PlayShake(duration, speed, magnitude);
}

engine::GameObject* PerlinShake::Target() const {
  engine::GameObject* o = _transform.Get();
  // An object already marked destroyed counts as gone, even if the reference still yields it.
  return o && !o->destroyed() ? o : nullptr;
}

void PerlinShake::PlayShake(float duration_, float speed_, float magnitude_) {
  // Reduced motion: the camera holds still (the shake plays with no displacement).
  if (Settings::CurrentReduceMotion()) magnitude_ = 0;
  currentState = State::shakning;
  duration = duration_;
  speed = speed_;
  magnitude = magnitude_;
  StopSequence("Shake");
  StartSequence(Shake(), "Shake");
}

void PerlinShake::CommonShake() {
  PlayShake(commonDuration, commonSpeed, commonMagnitude);
}

engine::Sequence PerlinShake::Shake() {
  float elapsed = 0;
  engine::GameObject* first = Target();
  const engine::Vec3 rest = first ? first->transform().localPosition() : engine::Vec3{};
  // Starting at a random place in the noise gives each shake a different path.
  const float randomStart = engine().random().Range(-1000.0f, 1000.0f);
  // The displaced object is looked up each step: a shaken object that goes away mid-shake
  // just ends the displacement.
  while (true) {
    engine::GameObject* target = Target();
    // Checked before the division below, so a duration of zero or less ends at once.
    if (elapsed >= duration) {
      currentState = State::normal;
      if (target) target->transform().SetLocalPosition(rest);
      co_return;
    }
    elapsed += engine().time().deltaTime();
    const float percentComplete = elapsed / duration;
    // Full strength up to the halfway point: 0.25 and 0.5 give 1, 0.75 gives 0.5, and 1 or beyond
    // gives 0.
    const float damper = 1.0f - std::clamp(2.0f * percentComplete - 1.0f, 0.0f, 1.0f);
    const float alpha = randomStart + speed * percentComplete;
    // Maps noise from 0..1 to -1..1, so a value of 0.5 means no displacement. x and y walk along
    // different noise axes to move independently.
    const float x = 2.0f * engine::PerlinNoise(alpha, 0.0f) - 1.0f;
    const float y = 2.0f * engine::PerlinNoise(0.0f, alpha) - 1.0f;
    if (target)
      target->transform().SetLocalPosition(
          engine::Vec3{rest.x + x * magnitude * damper, rest.y + y * magnitude * damper, rest.z});
    co_await engine::NextFrame{};
  }
}

}  // namespace game
