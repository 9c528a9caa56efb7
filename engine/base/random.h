// The run's random numbers: one seeded generator (PCG32) per engine, so that a run with
// the same seed, inputs and frame times is the same run on every machine.
#pragma once

#include <cstdint>

#include "engine/base/math.h"

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // Uniform int in [min, max): max excluded; returns min when max <= min.
  int Range(int min, int max);
  // Uniform point inside the unit circle.
  Vec2 InsideUnitCircle();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace engine
