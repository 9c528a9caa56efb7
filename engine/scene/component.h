// Base class of every component: a piece of behaviour attached to a GameObject.
//
// The engine calls the lifecycle hooks below at fixed moments of the frame (see
// engine/engine.h for the frame order). Override only what you need, as protected (not
// private: MissingHooks<T> below reads the overrides through a class derived from T).
// Hooks are called only by the engine; game code never calls them directly.
//
//   Awake()        creation: when the component is created (scene load, template copy,
//                  AddComponent), whether or not its object is active
//   OnEnable()     the component is enabled and its object became active in the tree
//   OnDisable()    the reverse; also before OnDestroy when it was enabled
//   Start()        once, before the first Update or FixedUpdate of an active, enabled
//                  component
//   Update()       every frame, components in creation order
//   FixedUpdate()  every physics step, before the Box2D step
//   OnCollision*2D / OnTrigger*2D
//                  after the physics step that began or ended the contact; also after a
//                  touching object is deactivated or destroyed (exit only)
//   OnDestroy()    when the deferred destroy happens, at the end of the frame
//
// A component that has been handed to Engine::Destroy (or whose object has) receives no
// further hooks except OnDisable/OnDestroy.
//
// Update and FixedUpdate cost nothing for classes that do not override them: the frame
// loop calls only the components on its lists of each hook, and which hooks a class
// overrides is read from the class itself when it is registered or added
// (MissingHooks<T> below). The base class's hooks are empty, so an override may call them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/time/sequence.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class Collider2D;
struct Collision2D;
class ComponentType;

// Bits of the hooks that the frame loop and the physics world keep track of per component.
inline constexpr uint8_t kUpdateHook = 1;
inline constexpr uint8_t kFixedUpdateHook = 2;
inline constexpr uint8_t kCollisionEnterHook = 4;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the tree, and not waiting to be destroyed.
  inline bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyPending_; }
  // The order of its attachment among the components of its engine (0 until attached):
  // the order of Update calls, and the tie-break of draw and camera orders.
  uint64_t creationOrder() const { return order_; }

  // The type as registered for scene files; nullptr for unregistered (code-only) types.
  const ComponentType* type() const { return type_; }

  template <class T>
  T* GetComponent() const;

  // Timed sequences owned by this component. Starting one runs its first step at once.
  // They stop when the object is deactivated or destroyed (not when the component is
  // merely disabled).
  SequenceHandle StartSequence(Sequence sequence, std::string name = {});
  void StopSequence(SequenceHandle handle);
  void StopSequence(std::string_view name);
  void StopAllSequences();
  bool IsSequenceRunning(std::string_view name) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // A class that overrides none of these three is on none of the frame loop's lists, and
  // the physics world works out no contact points for it (see the top of this file).
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentType;
  friend class ComponentHooks;

  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyPending_ = false;
  bool destroyed_ = false;
  // Hook bits (kUpdateHook, kFixedUpdateHook, kCollisionEnterHook): the class does not
  // override the hook (set when the component is made: MissingHooks<T>); the component is
  // on the engine's list of the hook. A component attached by neither path keeps every
  // hook.
  uint8_t missingHooks_ = 0;
  uint8_t listedHooks_ = 0;
  uint64_t order_ = 0;  // creation serial among the engine's components
};

// The hook bits of the hooks that T does not override. Deriving from T lets the probe
// name T's protected hooks; `&HookProbe::Update` points to a member of the class that
// declares the Update that lookup finds, so its type is a pointer to a member of
// Component only when no class from Component down to T overrides the hook.
template <class T>
struct HookProbe : T {
  static constexpr bool kNoUpdate = std::is_same_v<decltype(&HookProbe::Update), void (Component::*)()>;
  static constexpr bool kNoFixedUpdate =
      std::is_same_v<decltype(&HookProbe::FixedUpdate), void (Component::*)()>;
  static constexpr bool kNoCollisionEnter =
      std::is_same_v<decltype(&HookProbe::OnCollisionEnter2D), void (Component::*)(const Collision2D&)>;
};
template <class T>
constexpr uint8_t MissingHooks() {
  static_assert(std::is_base_of_v<Component, T>, "hooks are looked up on components");
  using P = HookProbe<T>;
  return static_cast<uint8_t>((P::kNoUpdate ? kUpdateHook : 0) | (P::kNoFixedUpdate ? kFixedUpdateHook : 0) |
                              (P::kNoCollisionEnter ? kCollisionEnterHook : 0));
}

// Lets engine subsystems (physics, drawing) call the protected hooks.
class ComponentHooks {
 public:
  static void CollisionEnter(Component& c, const Collision2D& col) { c.OnCollisionEnter2D(col); }
  // Whether the component's class overrides OnCollisionEnter2D.
  static bool MayTakeCollisionEnter(const Component& c) { return !(c.missingHooks_ & kCollisionEnterHook); }
  static void CollisionExit(Component& c, const Collision2D& col) { c.OnCollisionExit2D(col); }
  static void TriggerEnter(Component& c, Collider2D& other) { c.OnTriggerEnter2D(other); }
  static void TriggerExit(Component& c, Collider2D& other) { c.OnTriggerExit2D(other); }
};

}  // namespace engine

// GameObject's templates need Component complete and Component::GetComponent needs
// GameObject: the two headers include each other in this order.
#include "engine/scene/game_object.h"
