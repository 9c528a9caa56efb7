// Test helper: a headless engine with the engine's components registered and scene
// files installed from in-memory sources (plus a content folder when one is given), to
// load scenes from JSON snippets and step frames with a fixed frame time.
//
//   #include "support/scene_fixture.h"   (tests/ is on the include path)
//   gbtest::SceneFixture f;
//   ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([{"name": "A"}])")));
//   f.Step(10);
//   engine::GameObject* a = f.Find("A");
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace gbtest {

class SceneFixture {
 public:
  // `config.assetsRoot` (default empty: in-memory sources only) is the content folder.
  explicit SceneFixture(engine::EngineConfig config = {});

  // {"format": 1, "objects": <objectsArray>}
  static std::string Scene(std::string_view objectsArray);
  // {"format": 1, "object": <object>}
  static std::string Template(std::string_view object);

  // Adds `json` as scene `name` (to the build list too) and loads it at once, replacing
  // the loaded scene. False when the scene is refused (the old one stays).
  bool LoadScene(const std::string& json, const std::string& name = "Test");
  // Adds a template source, found by "name" and "templates/name".
  void AddTemplate(const std::string& name, const std::string& json);

  // Runs `frames` frames of `dt` seconds.
  void Step(int frames = 1);

  // The live object at "Root/Child/..." (inactive ones included), or nullptr.
  engine::GameObject* Find(std::string_view path) const;

  float dt = 1.0f / 60.0f;
  engine::Engine engine;
};

}  // namespace gbtest
