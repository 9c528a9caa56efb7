/*
 * Folds the world's state into one order-dependent 64-bit number, and separately prints the
 * dynamic bodies as text. Both only read the engine, and both cope with an engine that has no
 * physics world.
 */
#include "engine/world_state.h"

#include <cstdio>
#include <cstring>

#include "engine/engine.h"

#include "engine/physics/physics_world.h"

namespace engine {
namespace {
struct Fnv {
  uint64_t h = 1469598103934665603ULL;
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
  }
  // Hashes the object's raw bytes, so T must have no padding; vectors are therefore fed one float
  // at a time. Equal values with different bits, such as 0.0 and -0.0, hash differently.
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};
}  // namespace

uint64_t WorldStateHash(const Engine& engine) {
  Fnv f;
  for (const auto& o : engine.objects()) {
    if (o->destroyed() || o->onlyDrawn()) continue;
    f.Bytes(o->name().data(), o->name().size());
    f.Value(o->activeSelf());
    f.Value(o->activeInHierarchy());
    Vec3 p = o->transform().position();
    Vec3 s = o->transform().lossyScale();
    float r = o->transform().rotation();
    f.Value(p.x), f.Value(p.y), f.Value(p.z), f.Value(r), f.Value(s.x), f.Value(s.y), f.Value(s.z);
  }
  if (engine.physics()) f.Value(engine.physics()->StateHash());
  f.Value(engine.time().time());
  f.Value(engine.time().frameCount());
  return f.h;
}

std::vector<std::string> DescribeDynamicBodies(const Engine& engine) {
  std::vector<std::string> out;
  if (!engine.physics()) return out;
  char line[512];
  for (const BodyReport& b : engine.physics()->DynamicBodies()) {
    // A line longer than 511 characters is cut off, still null-terminated.
    std::snprintf(line, sizeof line, "%s position (%.4f, %.4f) velocity (%.4f, %.4f)", b.name.c_str(),
                  b.position.x, b.position.y, b.velocity.x, b.velocity.y);
    out.emplace_back(line);
  }
  return out;
}

}  // namespace engine
