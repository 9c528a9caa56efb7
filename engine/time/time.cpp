/*
 * Advances the frame clock and pays scaled frame time out in fixed physics steps.
 */
#include "engine/time/time.h"

#include <cmath>

namespace engine {

void Time::BeginFrame(float dt) {
  unscaledDeltaTime_ = dt;
  deltaTime_ = dt * timeScale_ * gameSpeed_;
  time_ += deltaTime_;
  unscaledTime_ += dt;
  ++frameCount_;
}

void Time::BeginPhysics() {
  accumulator_ += deltaTime_;
  phaseStep_ = fixedDeltaTime_;
  phaseSteps_ = 0;
}

bool Time::BeginFixedStep() {
  if (!(accumulator_ + 1e-7 >= phaseStep_ && phaseSteps_ < maxStepsPerFrame_)) return false;
  inFixedStep_ = true;
  return true;
}

void Time::EndFixedStep() {
  fixedTime_ += phaseStep_;
  accumulator_ -= phaseStep_;
  inFixedStep_ = false;
  ++phaseSteps_;
}

void Time::EndPhysics() {
  // Only the step cap leaves a whole step here: 0.25 s with a 0.02 s step and a cap of 8 leaves
  // 0.09, which fmod cuts to 0.01.
  if (accumulator_ >= phaseStep_) accumulator_ = std::fmod(accumulator_, phaseStep_);
  if (accumulator_ < 0) accumulator_ = 0;
}

}  // namespace engine
