// A summary of the world for headless runs and replays: a hash of everything that makes
// the state of a run, and a printable line per dynamic body.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Engine;

// FNV-1a over, for every object in creation order (but those only drawn): its name, active flags and the
// exact bits of its world position, rotation and scale; then the physics world's own hash (body velocities
// included), the game time and the frame count. Two runs with the same seed, input and frame times give the
// same value.
uint64_t WorldStateHash(const Engine& engine);

// "name position (x, y) velocity (vx, vy)" for each dynamic body, in creation order.
std::vector<std::string> DescribeDynamicBodies(const Engine& engine);

}  // namespace engine
