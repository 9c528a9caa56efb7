// The engine: owns the objects of the run, the frame clock, the subsystems, and runs the
// frame loop. One Engine per run (tests make one per test); Engine::Current() is the one
// most recently constructed and still alive.
//
// One frame (Engine::Frame), in this order:
//   1. input is polled and every action set updated;
//      Start of components that have not had theirs (so Start precedes their first
//      FixedUpdate as well as their first Update);
//   2. physics: the scaled frame time goes into an accumulator; for each whole fixed step
//      (0.02 s; at most Time::maxStepsPerFrame a frame): every FixedUpdate, one Box2D step,
//      then the contact and trigger callbacks of that step;
//   3. Start of components created during the physics phase;
//   4. every Update, in creation order;
//   5. timed sequences whose wait is due;
//   6. tweens advance;
//   7. drawing (window or off-screen mode) and the audio clock;
//   8. end-of-frame waits resume;
//   9. deferred destroys; then a requested scene load: the old scene's objects are
//      destroyed except persistent ones, the new scene's objects are created, and the
//      scene-loaded notification is raised.
//
// Nothing here is thread-safe; everything runs on the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/random.h"
#include "engine/platform/application.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/hook_list.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/sequence.h"
#include "engine/time/time.h"

namespace engine {

class PhysicsWorld;
class Input;
class AudioSystem;
class RenderSystem;
class TweenSystem;

struct EngineConfig {
  // No window and no sound device: tests, replays, benchmarks.
  bool headless = true;
  // Draw into an off-screen surface even when headless (screenshots).
  bool offscreenRender = false;
  uint64_t seed = 1;
  // Root of the content folder (scenes, templates, images).
  std::filesystem::path assetsRoot;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  std::string windowTitle = "gravball";
  // The program's version ("0.1.0"), for files that record which build wrote them.
  std::string appVersion;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();

  // Wall-clock milliseconds the construction of the engine's parts took, for start-up
  // reports (the program's --timings); never read by game logic.
  struct StartupTimes {
    double physicsAndInput = 0;
    double audio = 0;   // opening the sound device
    double render = 0;  // the render system: in window mode, the window and its renderer
  };
  const StartupTimes& startupTimes() const { return startupTimes_; }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  const EngineConfig& config() const { return config_; }
  bool headless() const { return config_.headless; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  SceneManager& scenes() { return scenes_; }
  SequenceScheduler& sequences() { return sequences_; }
  // Quitting and opening web pages (engine/platform/application.h).
  Application& application() { return application_; }

  // Subsystems, owned by the engine alone and made with it in every mode, so never null
  // while an object exists: headless, the audio system mixes without a sound device and
  // the render system keeps cameras and renderers but draws only off-screen, when asked.
  PhysicsWorld* physics() const { return physics_.get(); }
  Input* input() const { return input_.get(); }
  AudioSystem* audio() const { return audio_.get(); }
  RenderSystem* render() const { return render_.get(); }
  TweenSystem* tweens() const { return tweens_.get(); }

  // Runs one frame of `dt` unscaled seconds.
  void Frame(float dt);
  // Runs frames of `dt` until `frames` have run.
  void RunFrames(int frames, float dt = 1.0f / 60.0f);

  // Objects. A new object is active, at the origin, in the active scene.
  GameObject* CreateObject(std::string name = "GameObject");
  // Deferred to the end of the frame; the object (and its subtree) or the component
  // stops receiving callbacks at once. Destroying twice is harmless.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Keeps a root object (and its subtree) alive across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  // First object, in creation order, with that name / tag (active ones only unless asked).
  GameObject* Find(std::string_view name, bool includeInactive = false) const;
  GameObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
  // The first component of type T (or derived from it), or all of them, over the objects
  // in creation order (active ones only unless asked). Answers are kept per type until
  // the next edit of the tree (treeEdits), so that per-frame callers pay for the walk
  // once.
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    Found& f = KeptFind(&kFindKey<T>, includeInactive, /*all=*/false);
    if (f.edits != treeEdits_) {
      f.items.clear();
      for (const auto& o : objects_)
        if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
          if (T* c = o->GetComponent<T>()) {
            f.items.push_back(c);
            break;
          }
      f.edits = treeEdits_;
    }
    return f.items.empty() ? nullptr : static_cast<T*>(f.items.front());
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    Found& f = KeptFind(&kFindKey<T>, includeInactive, /*all=*/true);
    if (f.edits != treeEdits_) {
      f.items.clear();
      for (const auto& o : objects_)
        if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
          for (T* c : o->GetComponents<T>()) f.items.push_back(c);
      f.edits = treeEdits_;
    }
    std::vector<T*> out;
    out.reserve(f.items.size());
    for (void* c : f.items) out.push_back(static_cast<T*>(c));
    return out;
  }
  // Counts the edits of the object tree: objects and components made, destroyed
  // (marked or freed), activated or deactivated, enabled or disabled, and parent changes.
  // Caches that walk the tree compare it to know their pointers hold; a cache of one
  // branch compares the branch's own count (GameObject::branchEdits).
  uint64_t treeEdits() const { return treeEdits_; }
  // Notes an edit made at `at` (to it or to one of its components): counted by the
  // engine and by `at` and each of its parents.
  void NoteTreeEdit(GameObject* at);
  // Every live object in creation order (including ones waiting to be destroyed).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  size_t objectCount() const { return objects_.size(); }

  // Wakes components attached unawoken (scene loading and template copies attach every
  // component of a tree first, set their fields, then call this once for the tree):
  // Awake of every component in tree order, then OnEnable of the active enabled ones.
  void WakeTree(GameObject* root);

  // The place of one run-wide single instance (engine/scene/singleton.h), by its key.
  Ref<Object>& instanceSlot(const void* key) { return instances_[key]; }
  // The place of one value of the run (engine/scene/run_value.h), by its key.
  std::shared_ptr<void>& runValueSlot(const void* key) { return runValues_[key]; }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;
  friend class Transform;

  void RegisterComponent(Component* c);
  void AwakeComponent(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void RunPendingStarts();
  void RunPhysics();
  void ProcessDestroys();
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* c);
  void MarkDestroyed(GameObject* object);
  // Destroys every object of the scene (not the persistent ones) at once, and starts the
  // physics steps afresh: the new scene's first step falls where it would had the program
  // started with it, whatever fraction of a step the old scene's frames had left over.
  void UnloadSceneObjects();
  void OnActivationChanged();
  // Puts an enabled component on the lists of the hooks its class overrides, or takes it
  // off all of them.
  void ListHooks(Component* c);
  void UnlistHooks(Component* c);
  // One pass of `hook` over `list`, in creation order, for the components that existed
  // when the pass began and are started, active and enabled when their turn comes.
  void RunHookPass(HookList& list, void (Component::*hook)());

  EngineConfig config_;
  Time time_;
  Random random_;
  SequenceScheduler sequences_;
  Application application_;
  SceneManager scenes_;
  // The subsystems, owned here alone (null where a mode has none).
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<RenderSystem> render_;
  StartupTimes startupTimes_;
  std::unique_ptr<TweenSystem> tweens_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  HookList updateHooks_;
  HookList fixedUpdateHooks_;
  uint64_t nextComponentOrder_ = 1;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> destroyQueue_;
  uint64_t treeEdits_ = 0;
  // What FindComponent and FindComponents found, per type, as of a count of tree edits.
  template <class T>
  static constexpr char kFindKey = 0;
  struct Found {
    const void* key = nullptr;
    bool includeInactive = false, all = false;
    uint64_t edits = ~uint64_t{0};  // none yet
    std::vector<void*> items;       // the T* found, as void*
  };
  Found& KeptFind(const void* key, bool includeInactive, bool all) const;
  mutable std::vector<Found> found_;
  std::vector<Component*> componentDestroyQueue_;
  std::unordered_map<const void*, Ref<Object>> instances_;            // looked up only, never walked
  std::unordered_map<const void*, std::shared_ptr<void>> runValues_;  // the same
  uint64_t nextSerial_ = 1;
  // The clock that every transform of this engine stamps its changes from (Transform::version).
  uint64_t transformClock_ = 1;
  bool inFrame_ = false;
  bool componentsDirty_ = false;
};

}  // namespace engine
