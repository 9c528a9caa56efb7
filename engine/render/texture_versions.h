// The versions that pictures give DrawTarget::TextureFor: a counter of one render system,
// so that every surface content it draws from has a version no other has had in that
// system's life, and a new picture at a freed one's address never picks up a stale
// texture. Owned by the render system; its image cache and pattern textures draw from it.
#pragma once

#include <cstdint>

namespace engine {

class TextureVersions {
 public:
  // A version not handed out before by this counter (never 0).
  uint64_t Next() { return ++last_; }

 private:
  uint64_t last_ = 0;
};

}  // namespace engine
