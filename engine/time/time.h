// The frame clock. Frame time is scaled game time; during a physics step deltaTime()
// reads the fixed step, as components expect from FixedUpdate.
// Units: seconds. Owned by the Engine; read it through Engine::time().
//
// The clock also keeps the fixed-step accumulator: each frame's scaled time goes in, and
// each physics step takes one fixed step out. The frame loop drives it (BeginFrame, then
// BeginPhysics, BeginFixedStep / EndFixedStep per step, EndPhysics); components only read.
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
  // A factor on the frame time of the game clock, apart from the time scale (which pauses
  // set): 1 is full speed, 0.6 runs the game at 60% (an assist). Fixed steps stay as they
  // are, so a run at one speed replays the same at that speed. Takes effect at the next
  // frame; clamped to 0.1..1.
  float gameSpeed() const { return gameSpeed_; }
  void SetGameSpeed(float s) { gameSpeed_ = s < 0.1f ? 0.1f : (s > 1 ? 1 : s); }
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

  // The frame loop's (Engine::Frame); never call these from a component.
  // Starts a frame of `dt` unscaled seconds.
  void BeginFrame(float dt);
  // Starts the frame's physics phase: the scaled frame time goes into the accumulator.
  void BeginPhysics();
  // True when the accumulator holds a whole fixed step and fewer than maxStepsPerFrame
  // have run this frame; the step is then under way (inFixedStep) until EndFixedStep.
  bool BeginFixedStep();
  void EndFixedStep();
  // Past the catch-up cap the backlog is dropped, keeping only the fraction of a step.
  void EndPhysics();
  // Empties the accumulator, so that the next frame's steps start from a whole step's
  // boundary. The engine calls it at every scene load.
  void ResetAccumulator() { accumulator_ = 0; }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  float gameSpeed_ = 1;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  double accumulator_ = 0;
  uint64_t frameCount_ = 0;
  int maxStepsPerFrame_ = 8;
  bool inFixedStep_ = false;
  // The physics phase under way: its fixed step (read once, as it began) and steps run.
  double phaseStep_ = 0.02;
  int phaseSteps_ = 0;
};

}  // namespace engine
