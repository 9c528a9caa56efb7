// Critically damped smoothing toward a target (a spring that settles as fast as it can
// without oscillating), for cameras and followers.
//
// `velocity` is the caller's state: keep it between calls (start it at 0) and pass the
// same variable each time. `smoothTime` is roughly the time to reach the target (seconds;
// values below 0.0001 are taken as 0.0001); `maxSpeed` caps the speed of approach (units
// per second; pass INFINITY for no cap); `dt` is the step in seconds (0 leaves the value
// and velocity as they are). The result never passes the target: when a step would
// overshoot it lands on the target and the velocity is set to match.
// Pure functions of their arguments; safe anywhere.
#pragma once

#include "engine/base/math.h"

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float dt);

}  // namespace engine
