// The frame clock. Frame time is scaled game time; during a physics step deltaTime()
// reads the fixed step, as components expect from FixedUpdate.
// Units: seconds. Owned by the Engine; read it through Engine::time().
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0 ? s : fixedDeltaTime_; }
  // 0 stops physics steps, game-time waits, tweens and fades; 1 is real time.
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  // Game seconds since the run began (sum of scaled frame times).
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  uint64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  // Most physics steps one frame may run to catch up; the rest of the backlog is dropped
  // so that a long stall does not spiral.
  int maxStepsPerFrame() const { return maxStepsPerFrame_; }
  void SetMaxStepsPerFrame(int n) { maxStepsPerFrame_ = n > 0 ? n : 1; }
  // Fraction of a fixed step that the accumulator holds after the frame's steps, for
  // interpolating bodies when drawing (0..1).
  float interpolationAlpha() const {
    float a = static_cast<float>(accumulator_ / fixedDeltaTime_);
    return a < 0 ? 0 : (a > 1 ? 1 : a);
  }

 private:
  friend class Engine;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  double accumulator_ = 0;
  uint64_t frameCount_ = 0;
  int maxStepsPerFrame_ = 8;
  bool inFixedStep_ = false;
};

}  // namespace engine
