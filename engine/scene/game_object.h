// A node of the scene tree: name, tag, active flag, transform and components.
//
// Game objects are owned by the engine. Make them with Engine::CreateObject, by loading
// a scene, or by copying a template (engine::Instantiate in engine/scene/template.h);
// remove them with Engine::Destroy, which takes effect at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

class Component;
class Engine;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Tags compare exactly and case-sensitively. New objects are "Untagged".
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating runs OnEnable of the enabled components of every object of the subtree
  // that becomes active (parents first); deactivating runs OnDisable and stops their
  // timed sequences.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }

  // Adds a component; its Awake (and OnEnable, if the object is active) runs at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->missingHooks_ = MissingHooks<T>();
    T* raw = c.get();
    Attach(std::move(c), /*awake=*/true);
    return raw;
  }
  // Adds an already constructed component without waking it (scene loading sets the
  // fields of every component first and wakes them afterwards).
  Component* AttachUnawoken(std::unique_ptr<Component> c) { return Attach(std::move(c), false); }

  // The first component of type T (or derived from it) that is not going. Answers are
  // kept per object and type until a component is added or removed, so that per-frame
  // callers (layout, drawing) pay for the cast once.
  template <class T>
  T* GetComponent() const {
    const void* key = &kTypeKey<T>;
    for (const Lookup& l : lookups_)
      if (l.key == key) {
        if (!l.component) return nullptr;
        if (!IsGone(*l.component)) return static_cast<T*>(l.cast);
        break;  // the one found is going: look again
      }
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c)) {
        Remember(key, t, c.get());
        return t;
      }
    Remember(key, nullptr, nullptr);
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c)) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first. Inactive objects are searched
  // only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool destroyed() const { return destroyPending_; }
  bool persistent() const { return persistent_; }
  // An object that is only drawn (a replay's ghost, a marker) and takes no part in the
  // run: the world-state hash leaves it out, so it may move however it likes without
  // changing what a run is. It must carry nothing that touches the world (no bodies or
  // colliders); that is its maker's promise, not checked here.
  bool onlyDrawn() const { return onlyDrawn_; }
  void SetOnlyDrawn(bool onlyDrawn) { onlyDrawn_ = onlyDrawn; }
  // Creation serial: a total order of objects by creation, for deterministic walks.
  uint64_t serial() const { return serial_; }
  // Counts the tree edits (see Engine::treeEdits) that reach this object: those made to it
  // or below it, and those of a parent's active flag or of its own parent. A cache of what
  // a branch holds (a canvas's layout) compares its root's count to know that its pointers
  // into the branch hold and its flags are as it saw them.
  uint64_t branchEdits() const { return branchEdits_; }

 private:
  friend class Engine;
  friend class Transform;
  Component* Attach(std::unique_ptr<Component> c, bool awake);
  static bool IsGone(const Component& c);
  // One address per type: the key of the kept lookups.
  template <class T>
  static constexpr char kTypeKey = 0;
  struct Lookup {
    const void* key;
    void* cast;            // the T* found, null for none
    Component* component;  // the same component, null for none
  };
  void Remember(const void* key, void* cast, Component* component) const;
  void ForgetLookups() { lookups_.clear(); }
  void OnParentChanged(Transform* oldParent);
  void RefreshActive(bool parentActive);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool persistent_ = false;
  bool onlyDrawn_ = false;
  uint64_t serial_ = 0;
  uint64_t branchEdits_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;  // GetComponent's answers; cleared when components_ changes
};

}  // namespace engine

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && gameObject_->activeInHierarchy() && !gameObject_->destroyed();
}

// Activates or deactivates the object `object` refers to; nothing when it is unset or gone.
inline void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace engine
