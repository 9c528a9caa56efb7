#include "engine/fx/smoothing.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// exp(-x) by its Padé-like approximation, accurate enough for the spring and cheap.
float Decay(float x) {
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
  if (!(dt > 0)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega * dt);
  // Solve against a target no further away than maxSpeed allows over one smooth time.
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float goal = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = goal + (change + temp) * decay;
  // Never pass the real target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float dt) {
  if (!(dt > 0)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega * dt);
  Vec2 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  if (change.SqrLength() > maxChange * maxChange) change = change.Normalized() * maxChange;
  const Vec2 goal = current - change;
  const Vec2 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * decay;
  Vec2 out = goal + (change + temp) * decay;
  // Never pass the real target: stop on it once the step would cross it.
  if (Vec2::Dot(target - current, out - target) > 0) {
    out = target;
    velocity = {};
  }
  return out;
}

}  // namespace engine
