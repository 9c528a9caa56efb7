// Test helper for the ball: a scene fixture with the game's components registered, a
// death controller that counts the deaths it is asked for, and a ball object written as a
// scene snippet. One frame is one physics step (dt = 0.02 s).
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/component_registry.h"
#include "game/ball/ball_controller.h"
#include "game/game_components.h"
#include "game/level/death_controller.h"
#include "support/scene_fixture.h"

namespace gbtest {

// Counts which of the ball's death entry points were reached.
class CountingDeathController : public game::DeathController {
 public:
  void ExplosionDeath() override { ++explosions; }
  void BorderDeath() override { ++borders; }
  void LaserDeath() override { ++lasers; }
  int explosions = 0;
  int borders = 0;
  int lasers = 0;
};

inline engine::EngineConfig WithBallComponents(engine::EngineConfig config = {}) {
  game::RegisterGameComponents();
  engine::ComponentRegistry::Get().Register<CountingDeathController>("CountingDeathController");
  return config;
}

struct BallOptions {
  std::string name = "Ball";
  float x = 0, y = 0;
  std::string bodyType = "dynamic";
  // Extra JSON members of the BallController entry, e.g. R"("ghostJumpTime": 0.5)".
  std::string controllerFields;
  // Extra component entries, e.g. a second collider.
  std::string extraComponents;
};

// A ball object: a body without engine gravity or angular drag, a circle of radius 0.5,
// an audio source with one bounce sound, the counting death controller and the ball.
inline std::string BallObject(const BallOptions& s = {}) {
  std::string controller =
      R"({"type": "BallController", "audioSource": ")" + s.name + R"(", "bounceSounds": ["bounce_mid"])";
  if (!s.controllerFields.empty()) controller += ", " + s.controllerFields;
  controller += "}";
  std::string components = R"({"type": "Rigidbody2D", "bodyType": ")" + s.bodyType +
                           R"(", "gravityScale": 0, "angularDrag": 0},
     {"type": "CircleCollider2D", "radius": 0.5, "friction": 0.5},
     {"type": "AudioSource"},
     {"type": "CountingDeathController"},
     )" + controller;
  if (!s.extraComponents.empty()) components += ", " + s.extraComponents;
  return R"({"name": ")" + s.name + R"(", "tag": "Ball", "transform": {"position": [)" + std::to_string(s.x) +
         ", " + std::to_string(s.y) + R"(]}, "components": [)" + components + "]}";
}

// A static box with a tag, centred at (x, y).
inline std::string BoxObject(const std::string& name, const std::string& tag, float x, float y, float w,
                             float h) {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "transform": {"position": [)" +
         std::to_string(x) + ", " + std::to_string(y) +
         R"(]}, "components": [{"type": "BoxCollider2D", "size": [)" + std::to_string(w) + ", " +
         std::to_string(h) + "]}]}";
}

// A board whose starting modifier is `starting` (a ballModifier name).
inline std::string BoardObject(const std::string& starting = "gravitySouth") {
  return R"({"name": "Board", "components": [{"type": "BoardManager", "startingModifier": ")" + starting +
         R"("}]})";
}

class BallFixture : public SceneFixture {
 public:
  explicit BallFixture(engine::EngineConfig config = {})
      : SceneFixture(WithBallComponents(std::move(config))) {
    dt = 0.02f;
  }

  // Loads the objects (a JSON array's members, comma separated) and steps `frames` frames.
  bool Load(const std::string& objects, int frames = 1) {
    if (!LoadScene(Scene("[" + objects + "]"))) return false;
    Step(frames);
    return true;
  }

  game::BallController* Ball(std::string_view name = "Ball") const {
    engine::GameObject* o = Find(name);
    return o ? o->GetComponent<game::BallController>() : nullptr;
  }
  engine::Rigidbody2D* Body(std::string_view name = "Ball") const {
    engine::GameObject* o = Find(name);
    return o ? o->GetComponent<engine::Rigidbody2D>() : nullptr;
  }
  CountingDeathController* Deaths(std::string_view name = "Ball") const {
    engine::GameObject* o = Find(name);
    return o ? o->GetComponent<CountingDeathController>() : nullptr;
  }
};

}  // namespace gbtest
