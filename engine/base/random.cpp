/*
 * Draws numbers by stepping a 64-bit state and scrambling its old value into 32 bits; the other
 * draws are built on NextU32, so one extra draw shifts everything after it.
 */
#include "engine/base/random.h"

namespace engine {

void Random::Seed(uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

float Random::Value() {
  return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits first, so that max - min cannot overflow.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps the draw uniform for spans that do not divide 2^32.
  uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  // A span of 6 gives a limit of 4294967292, so the top four values are drawn again.
  uint32_t r;
  do r = NextU32();
  while (r >= limit);
  return min + static_cast<int>(r % span);
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p{Value() * 2 - 1, Value() * 2 - 1};
    if (p.SqrLength() <= 1) return p;
  }
}

}  // namespace engine
