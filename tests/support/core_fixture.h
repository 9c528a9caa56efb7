// Test helper for the game core: a scene fixture with the game's components registered
// before its engine is made, so that scene snippets can name them.
#pragma once

#include "game/game_components.h"
#include "support/scene_fixture.h"

namespace gbtest {

inline engine::EngineConfig WithGameComponents(engine::EngineConfig config = {}) {
  game::RegisterGameComponents();
  return config;
}

class CoreFixture : public SceneFixture {
 public:
  explicit CoreFixture(engine::EngineConfig config = {})
      : SceneFixture(WithGameComponents(std::move(config))) {}
};

}  // namespace gbtest
