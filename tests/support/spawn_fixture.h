// Test helper for spawning and deaths: in-memory templates of a ball (with the real
// death controller and death objects), the three death objects, a spawn-in effect and a
// debug game manager object with its player list, plus scene snippets for a board and a
// start point. Frames are 1/60 s, so the 0.2 s respawn wait takes 12 frames.
#pragma once

#include <string>

#include "engine/scene/game_object.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/core/start_controller.h"
#include "support/core_fixture.h"

namespace gbtest {

inline constexpr int kRespawnFrames = 12;

// A ball like the shipped one, without a sprite child or bounce variety; its death
// objects are the fixture's "testExplosion", "testBorder" and "testLaser".
inline std::string TestBallTemplate(const std::string& name = "Ball", float x = 50, float y = 50) {
  return SceneFixture::Template(R"({"name": ")" + name + R"(", "tag": "Ball",
     "transform": {"position": [)" +
                                std::to_string(x) + ", " + std::to_string(y) + R"(]},
     "components": [
       {"type": "Rigidbody2D", "mass": 2, "gravityScale": 0},
       {"type": "CircleCollider2D", "radius": 0.5},
       {"type": "SpriteRenderer", "shape": "Circle", "size": [1, 1]},
       {"type": "AudioSource"},
       {"type": "DeathController", "ballExplosion": "testExplosion", "ballBorder": "testBorder",
        "ballLaser": "testLaser"},
       {"type": "InputController"},
       {"type": "BallController", "audioSource": ")" +
                                name + R"(", "bounceSounds": ["bounce_mid"]}]})");
}

// A board whose starting modifier is `starting`.
inline std::string TestBoard(const std::string& starting = "gravitySouth") {
  return R"({"name": "Board", "components": [{"type": "BoardManager", "startingModifier": ")" + starting +
         R"(", "modifierList": ["jump"]}]})";
}

// A start marker at (x, y) with a sprite, the spawn effect and the debug game manager.
inline std::string TestStart(float x, float y, const std::string& name = "Start") {
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", " +
         std::to_string(y) + R"(, 0.5]},
     "components": [{"type": "SpriteRenderer", "shape": "Box"},
       {"type": "StartController", "spawnIn": "testSpawnIn", "debugGameManagerTemplate": "testGameManager"}]})";
}

// The game manager object as a scene snippet (the same as the debug template).
inline std::string TestGameManagerObject(const std::string& name = "GameManager") {
  return R"({"name": ")" + name + R"(",
     "components": [{"type": "GameManager", "FadeImg": ")" +
         name + R"(/Fade"},
       {"type": "MultiplayerController", "ballTemplates": ["testBall", "testBall2"]}],
     "children": [{"name": "Fade", "components": [{"type": "ScreenRectRenderer"}]}]})";
}

class SpawnFixture : public CoreFixture {
 public:
  SpawnFixture() {
    AddTemplate("testBall", TestBallTemplate("Ball"));
    AddTemplate("testBall2", TestBallTemplate("Ball 2", -50, 50));
    // Each death object is a plain marker here, without a way to remove itself, so that
    // the tests can find it.
    for (const char* d : {"testExplosion", "testBorder", "testLaser", "testSpawnIn"})
      AddTemplate(d, Template(std::string(R"({"name": ")") + d + R"("})"));
    AddTemplate("testGameManager", Template(TestGameManagerObject("Debug GameManager")));
  }

  game::MultiplayerController* Players() const {
    game::GameManager* gm = game::GameManager::instance.Get();
    return gm ? gm->GetComponent<game::MultiplayerController>() : nullptr;
  }
  game::BallController* FirstBall() const {
    game::MultiplayerController* p = Players();
    return p && !p->balls.empty() ? p->balls.front().Get() : nullptr;
  }
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& o : engine.objects())
      if (!o->destroyed() && o->name() == name) ++n;
    return n;
  }
};

}  // namespace gbtest
