/*
 * Swaps the engine's scene objects for those of a named scene and tells listeners about it.
 * LoadScene only records a listed name in pending_, which RunPendingLoad takes up later, while
 * LoadSceneNow does not wait. Both paths end in DoLoad, where the order matters: get a build,
 * unload, set active_, build, then raise the event.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/platform/log.h"

namespace engine {

int SceneLoadedEvent::Subscribe(const Object* owner, Fn fn) {
  int id = nextId_++;
  listeners_.push_back(
      Listener{id, owner ? owner->LifeToken() : std::weak_ptr<char>{}, owner != nullptr, std::move(fn)});
  return id;
}

void SceneLoadedEvent::Unsubscribe(int id) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
      listeners_.end());
}

void SceneLoadedEvent::Raise(const SceneInfo& scene) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [](const Listener& l) { return l.hasOwner && l.owner.expired(); }),
                   listeners_.end());
  // Each listener is copied, so one that is unsubscribed by an earlier listener during this round
  // is still called. The owner is tested again below because an earlier listener may have
  // destroyed it.
  std::vector<Listener> snapshot = listeners_;
  for (const Listener& l : snapshot) {
    if (l.hasOwner && l.owner.expired()) continue;
    l.fn(scene);
  }
}

int SceneManager::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

bool SceneManager::LoadScene(std::string_view name) {
  if (BuildIndexOf(name) < 0) {
    Log::Info("Scene '" + std::string(name) + "' is not in the build list and was not loaded");
    return false;
  }
  // A second request before the load runs replaces the first.
  pending_ = std::string(name);
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Info("Scene build index " + std::to_string(buildIndex) + " is out of range and was not loaded");
    return false;
  }
  pending_ = buildList_[buildIndex];
  return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  if (BuildIndexOf(name) < 0) {
    Log::Info("Scene '" + std::string(name) + "' is not in the build list and was not loaded");
    return false;
  }
  // An earlier request is dropped even if this load then fails.
  pending_.clear();
  return DoLoad(std::string(name));
}

void SceneManager::RunPendingLoad() {
  if (pending_.empty()) return;
  std::string name = std::move(pending_);
  // A moved-from string may still hold text. Clearing before DoLoad also lets a request made
  // during the load stay pending for the next run.
  pending_.clear();
  DoLoad(name);
}

bool SceneManager::DoLoad(const std::string& name) {
  if (!builder_) {
    Log::Info("Scene '" + name + "' was not loaded: no scene builder is installed");
    return false;
  }
  SceneBuild build = builder_(engine_, name);
  if (!build) {
    Log::Info("Scene '" + name + "' was not loaded");
    return false;
  }
  engine_.UnloadSceneObjects();
  // Set before building, so code that runs during the build already sees the new scene as active.
  active_ = SceneInfo{name, BuildIndexOf(name)};
  build(engine_);
  sceneLoaded.Raise(active_);
  return true;
}

}  // namespace engine
