// Two-dimensional gradient (Perlin) noise: a smooth, deterministic function of the plane
// with values in 0..1 (0.5 on every whole-number grid point). Neighbouring inputs give
// neighbouring values; features are about one unit across, and the pattern repeats every
// 256 units along each axis. Pure function of its arguments: safe anywhere.
#pragma once

namespace engine {

float PerlinNoise(float x, float y);

}  // namespace engine
