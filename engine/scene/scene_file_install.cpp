// Installing the content of a folder on an engine.
#include <memory>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_file_internal.h"
#include "engine/scene/scene_plan.h"

namespace engine {

using scene_file_internal::Quote;

// Problems in the build list do not stop the installation: each is logged, the names that could be
// read are still set, and the builder goes in. The false at the end tells the caller that the list
// had problems.
bool InstallSceneFiles(Engine& engine, std::filesystem::path assetsRoot) {
  auto files = std::make_shared<SceneFiles>(std::move(assetsRoot));
  std::vector<std::string> problems;
  std::vector<std::string> list = files->ReadBuildList(problems);
  for (const std::string& p : problems) Log::Error(p);
  engine.scenes().SetBuildList(std::move(list));
  engine.scenes().SetBuilder([files](Engine&, const std::string& name) -> SceneBuild {
    std::vector<std::string> problems;
    std::shared_ptr<const ScenePlan> plan = files->CheckScene(name, problems);
    if (!plan) {
      for (const std::string& p : problems) Log::Error(p);
      return {};
    }
    // The build shares ownership of the plan. CheckScene keeps no scene plan, so this capture is
    // what holds it until the build runs.
    return [plan](Engine& e) { BuildPlan(e, *plan); };
  });
  engine.scenes().WatchSceneFiles(files);
  return problems.empty();
}

SceneFiles* SceneFilesOf(Engine& engine) {
  return engine.scenes().sceneFiles().get();
}

bool RegisterSceneSource(Engine& engine, const std::string& name, std::string jsonText) {
  SceneFiles* files = SceneFilesOf(engine);
  if (!files) {
    Log::Error("Scene source " + Quote(name) + " was not added: no scene files are installed");
    return false;
  }
  // The text is stored without being parsed, so a mistake in it shows up when the builder checks
  // the scene.
  if (!files->AddSceneSource(name, std::move(jsonText))) return false;
  // A name already listed keeps its build index and just gets new text. A new one goes last so
  // that existing indices do not shift: adding "c" to [a, b] gives it index 2.
  if (engine.scenes().BuildIndexOf(name) < 0) {
    std::vector<std::string> list = engine.scenes().buildList();
    list.push_back(name);
    engine.scenes().SetBuildList(std::move(list));
  }
  return true;
}

bool RegisterTemplateSource(Engine& engine, const std::string& name, std::string jsonText) {
  SceneFiles* files = SceneFilesOf(engine);
  if (!files) {
    Log::Error("Template source " + Quote(name) + " was not added: no scene files are installed");
    return false;
  }
  return files->AddTemplateSource(name, std::move(jsonText));
}

}  // namespace engine
