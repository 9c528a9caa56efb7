#include "engine/scene/content_check.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <unordered_set>

#include "engine/scene/scene_file.h"

namespace engine {

std::vector<std::string> CheckContent(const std::filesystem::path& assetsRoot) {
  std::vector<std::string> problems;
  try {
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsRoot, ec)) {
      problems.push_back(assetsRoot.generic_string() + ": no such content folder");
      return problems;
    }
    SceneFiles files(assetsRoot);
    for (const std::string& scene : files.ReadBuildList(problems)) files.CheckScene(scene, problems);
    // Every template file, used or not; names that cannot be referenced are problems too.
    std::vector<std::filesystem::path> templates;
    for (std::filesystem::directory_iterator it(assetsRoot / "templates", ec), end; !ec && it != end;
         it.increment(ec))
      if (it->path().extension() == ".json") templates.push_back(it->path());
    std::sort(templates.begin(), templates.end());  // the folder's own order varies by machine
    for (const std::filesystem::path& p : templates) {
      std::string name = p.stem().string();
      if (!IsPlainContentName(name)) {
        problems.push_back(p.generic_string() + ": \"" + name + "\" is not a plain template name");
        continue;
      }
      files.CheckTemplate(name, problems);
    }
  } catch (const std::exception& e) {
    problems.push_back(assetsRoot.generic_string() + ": checking stopped: " + e.what());
  }
  // A broken template shows up once however many files use it.
  std::vector<std::string> unique;
  std::unordered_set<std::string> seen;
  for (std::string& p : problems)
    if (seen.insert(p).second) unique.push_back(std::move(p));
  return unique;
}

}  // namespace engine
