// Loading scenes: by name or by build index, replacing the loaded scene.
//
// Only scenes on the build list load; any other name is refused with a log line and is
// never turned into a path. A load asked for during a frame happens at the end of that
// frame: the old scene's objects are destroyed (persistent ones survive), the new scene's
// objects are created, then `sceneLoaded` is raised.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ref.h"

namespace engine {

class Engine;
class SceneFiles;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

// Loading is two-phase so that a broken scene never replaces a working one: the builder
// reads and checks the named scene and returns a SceneBuild that creates its objects, or
// an empty function (after logging a message naming the file, object and field) when the
// scene cannot be loaded. The old scene is unloaded only once a build is in hand.
using SceneBuild = std::function<void(Engine&)>;
using SceneBuilder = std::function<SceneBuild(Engine&, const std::string& name)>;

// Listeners of the scene-loaded notification: called in the order they subscribed, over
// a snapshot of the list, so a listener may subscribe or unsubscribe while it runs.
// A listener whose owner has been destroyed is skipped and dropped.
class SceneLoadedEvent {
 public:
  using Fn = std::function<void(const SceneInfo&)>;
  int Subscribe(const Object* owner, Fn fn);
  void Unsubscribe(int id);
  void Raise(const SceneInfo& scene);
  size_t size() const { return listeners_.size(); }

 private:
  struct Listener {
    int id;
    std::weak_ptr<char> owner;
    bool hasOwner;
    Fn fn;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  // The shipped scenes, in build order. Index i of this list is build index i.
  void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  int BuildIndexOf(std::string_view name) const;
  void SetBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  // The scene files that the builder reads (InstallSceneFiles sets both). The builder
  // owns them; this only watches, so it reads as null once the builder is replaced.
  void WatchSceneFiles(std::weak_ptr<SceneFiles> files) { sceneFiles_ = std::move(files); }
  std::shared_ptr<SceneFiles> sceneFiles() const { return sceneFiles_.lock(); }

  // Ask for a load at the end of the current frame (or at the next Engine::Frame when
  // called outside one). Returns false, logs, and changes nothing for a name that is not
  // on the build list.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Loads at once, outside the frame loop (used to open the first scene).
  bool LoadSceneNow(std::string_view name);

  const SceneInfo& activeScene() const { return active_; }
  bool loadPending() const { return !pending_.empty(); }

  SceneLoadedEvent sceneLoaded;

 private:
  friend class Engine;
  // Runs the pending load, if any. Called by the engine at the end of the frame.
  void RunPendingLoad();
  bool DoLoad(const std::string& name);

  Engine& engine_;
  std::vector<std::string> buildList_;
  SceneBuilder builder_;
  std::weak_ptr<SceneFiles> sceneFiles_;
  SceneInfo active_;
  std::string pending_;
};

}  // namespace engine
