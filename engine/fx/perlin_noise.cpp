#include "engine/fx/perlin_noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// A fixed permutation of 0..255 (shuffled once by a small LCG), doubled so that lookups
// of i + 1 need no wrap.
struct Permutation {
  std::array<uint8_t, 512> p{};
  Permutation() {
    std::array<uint8_t, 256> base{};
    for (int i = 0; i < 256; ++i) base[i] = static_cast<uint8_t>(i);
    uint32_t s = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
      s = s * 1664525u + 1013904223u;
      const int j = static_cast<int>((s >> 8) % static_cast<uint32_t>(i + 1));
      std::swap(base[i], base[j]);
    }
    for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
  }
};
const Permutation& Perm() {
  static const Permutation perm;
  return perm;
}

// Eight unit gradients: the axes and the diagonals.
float Grad(uint8_t hash, float x, float y) {
  constexpr float d = 0.70710678f;
  switch (hash & 7) {
    case 0:
      return x;
    case 1:
      return -x;
    case 2:
      return y;
    case 3:
      return -y;
    case 4:
      return d * (x + y);
    case 5:
      return d * (x - y);
    case 6:
      return d * (-x + y);
    default:
      return d * (-x - y);
  }
}

// 6t^5 - 15t^4 + 10t^3: zero first and second derivatives at the cell edges.
float Fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

}  // namespace

float PerlinNoise(float x, float y) {
  const auto& p = Perm().p;
  const float fx = std::floor(x), fy = std::floor(y);
  const int xi = static_cast<int>(static_cast<int64_t>(fx) & 255);
  const int yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
  const float dx = x - fx, dy = y - fy;
  const float u = Fade(dx), v = Fade(dy);
  const uint8_t aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
  const uint8_t ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
  const float x1 = Grad(aa, dx, dy) + u * (Grad(ba, dx - 1, dy) - Grad(aa, dx, dy));
  const float x2 = Grad(ab, dx, dy - 1) + u * (Grad(bb, dx - 1, dy - 1) - Grad(ab, dx, dy - 1));
  const float n = x1 + v * (x2 - x1);  // within ±sqrt(1/2) for unit gradients
  const float value = 0.5f + n * (0.5f / 0.70710678f);
  return value < 0 ? 0 : (value > 1 ? 1 : value);
}

}  // namespace engine
