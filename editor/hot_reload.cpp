/*
 * Finds scene and template files whose modification time differs from the last look, and asks for
 * the active scene to be loaded again when a change may touch it and its check finds no problems.
 * Changed replaces times_ with the new listing before Poll decides anything, so a change is
 * reported once: a scene that fails its check is not tried again until its file or a template
 * changes again.
 */
#include "editor/hot_reload.h"

#include <system_error>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_manager.h"

namespace editor {

namespace {

// "scenes/A.json" (or "templates/t.json") and its time, for every JSON file of the two folders.
std::map<std::string, std::filesystem::file_time_type> TimesOf(const std::filesystem::path& root) {
  std::map<std::string, std::filesystem::file_time_type> out;
  for (const char* folder : {"scenes", "templates"}) {
    std::error_code ec;
    // A missing or unreadable folder sets ec, which ends the loop instead of throwing; the other
    // folder is still listed.
    for (std::filesystem::directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() != ".json") continue;
      std::error_code timeError;
      auto t = std::filesystem::last_write_time(it->path(), timeError);
      if (!timeError) out[std::string(folder) + "/" + it->path().filename().string()] = t;
    }
  }
  return out;
}

}  // namespace

// times_ is filled from root_, so root_ must stay declared before it in the class.
HotReload::HotReload(std::filesystem::path assetsRoot)
    : root_(std::move(assetsRoot)), times_(TimesOf(root_)) {}

std::vector<std::string> HotReload::Changed() {
  auto now = TimesOf(root_);
  std::vector<std::string> changed;
  // Only files present now are compared: a deleted file is not reported, but if it comes back
  // later it counts as new.
  for (const auto& [file, time] : now) {
    auto old = times_.find(file);
    if (old == times_.end() || old->second != time) changed.push_back(file);
  }
  times_ = std::move(now);
  return changed;
}

HotReload::Result HotReload::Poll(engine::Engine& e) {
  Result r;
  r.changed = Changed();
  if (r.changed.empty()) return r;
  engine::SceneFiles* files = engine::SceneFilesOf(e);
  const std::string active = e.scenes().activeScene().name;
  if (!files || active.empty()) return r;
  bool concerns = false, templates = false;
  for (const std::string& f : r.changed) {
    if (f.rfind("templates/", 0) == 0) templates = concerns = true;
    if (f == "scenes/" + active + ".json") concerns = true;
  }
  if (!concerns) return r;
  if (templates) files->ForgetTemplates();
  files->CheckScene(active, r.problems);
  if (!r.problems.empty()) {
    engine::Log::Error("Not reloading " + active + ": the changed files have problems");
    for (const std::string& p : r.problems) engine::Log::Error(p);
    return r;
  }
  engine::Log::Info("Reloading " + active + ": its files changed");
  r.reloaded = e.scenes().LoadScene(active);
  return r;
}

}  // namespace editor
