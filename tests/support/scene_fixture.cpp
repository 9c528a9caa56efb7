/*
 * Wraps test snippets in scene or template JSON, registers them as in-memory sources and looks up
 * the resulting objects by path. Component types are registered while the engine's constructor
 * argument is evaluated, and scene files are installed once the engine exists.
 */
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include "engine/engine_components.h"
#include "engine/scene/scene_file.h"

namespace gbtest {

namespace {
engine::EngineConfig Registered(engine::EngineConfig config) {
  // Before the engine exists, so the installed loader sees every type.
  engine::RegisterEngineComponents();
  return config;
}
}  // namespace

SceneFixture::SceneFixture(engine::EngineConfig config) : engine(Registered(std::move(config))) {
  // Reads the engine's configuration because `config` has been moved from.
  engine::InstallSceneFiles(engine, engine.config().assetsRoot);
}

std::string SceneFixture::Scene(std::string_view objectsArray) {
  return "{\"format\": 1, \"objects\": " + std::string(objectsArray) + "}";
}

std::string SceneFixture::Template(std::string_view object) {
  return "{\"format\": 1, \"object\": " + std::string(object) + "}";
}

bool SceneFixture::LoadScene(const std::string& json, const std::string& name) {
  if (!engine::RegisterSceneSource(engine, name, json)) return false;
  return engine.scenes().LoadSceneNow(name);
}

void SceneFixture::AddTemplate(const std::string& name, const std::string& json) {
  // A refused template fails the test without stopping it.
  EXPECT_TRUE(engine::RegisterTemplateSource(engine, name, json)) << name;
}

void SceneFixture::Step(int frames) {
  engine.RunFrames(frames, dt);
}

// Walks one name per pass: "A/B" takes "A" among the parentless objects, then "B" among its
// children. The first live match wins with no backtracking, so a second root "A" is not searched.
engine::GameObject* SceneFixture::Find(std::string_view path) const {
  engine::GameObject* at = nullptr;
  size_t start = 0;
  // `<=` lets an empty last part be looked up, so "A/" needs a child with an empty name.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    engine::GameObject* next = nullptr;
    if (!at) {
      for (const auto& o : engine.objects())
        if (!o->destroyed() && !o->transform().parent() && o->name() == part) {
          next = o.get();
          break;
        }
    } else {
      for (engine::Transform* c : at->transform().children())
        if (!c->gameObject().destroyed() && c->gameObject().name() == part) {
          next = &c->gameObject();
          break;
        }
    }
    if (!next) return nullptr;
    at = next;
    start = end + 1;
  }
  return at;
}

}  // namespace gbtest
