/*
 * Runs the game frame by frame and manages the life of its objects. Frame is the hub: it steps
 * physics, calls the components' hooks, draws, and frees destroyed objects near its end.
 * EnableComponent and DisableComponent keep the hook lists in step with each component's state,
 * and RunHookPass walks those lists in creation order. Destroy merely marks and queues;
 * ProcessDestroys later runs the callbacks and frees the memory, so pointers hold until then. Tree
 * edits raise counts that tell cached searches when to walk again.
 */
#include "engine/engine.h"

#include <chrono>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_system.h"

namespace engine {
namespace {
// The engines alive, oldest first: Current() is the last. Engines may end in any order
// (a test replacing its run makes the new engine before the old one goes).
std::vector<Engine*>& LiveEngines() {
  // Built on the first call, so the list exists however early an engine is constructed.
  static std::vector<Engine*> engines;
  return engines;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), application_(config_.headless), scenes_(*this) {
  // Registered before the subsystems are made, so Current() already answers with this engine
  // inside their constructors.
  LiveEngines().push_back(this);
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
  };
  auto t = Clock::now();
  physics_ = std::make_unique<PhysicsWorld>(*this);
  input_ = std::make_unique<Input>();
  startupTimes_.physicsAndInput = since(t);
  t = Clock::now();
  audio_ = std::make_unique<AudioSystem>(!config_.headless);
  startupTimes_.audio = since(t);
  tweens_ = std::make_unique<TweenSystem>(*this);
  // Made last: it reads the engine's config and may open the window.
  t = Clock::now();
  render_ = std::make_unique<RenderSystem>(*this);
  startupTimes_.render = since(t);
}

Engine::~Engine() {
  // Components unsubscribe and free their bodies in OnDisable/OnDestroy, so every object
  // goes through the normal destroy path while the subsystems still exist.
  for (auto& o : objects_)
    if (!o->transform().parent()) Destroy(o.get());
  ProcessDestroys();
  objects_.clear();
  render_.reset();
  audio_.reset();
  tweens_.reset();
  physics_.reset();
  input_.reset();
  auto& live = LiveEngines();
  live.erase(std::find(live.begin(), live.end(), this));
}

Engine& Engine::Current() {
  assert(!LiveEngines().empty() && "no engine is running");
  return *LiveEngines().back();
}
bool Engine::HasCurrent() {
  return !LiveEngines().empty();
}

GameObject* Engine::CreateObject(std::string name) {
  auto o = std::make_unique<GameObject>(*this, std::move(name));
  o->serial_ = nextSerial_++;
  GameObject* raw = o.get();
  // Growing the vector moves the owning pointers, not the objects, so the raw pointer returned
  // stays valid until the object is freed.
  objects_.push_back(std::move(o));
  return raw;
}

void Engine::RegisterComponent(Component* c) {
  // The number is the component's place in every hook pass and never changes, so disabling and
  // enabling it again does not move it to the back.
  c->order_ = nextComponentOrder_++;
}

void Engine::ListHooks(Component* c) {
  if (!(c->missingHooks_ & kUpdateHook)) {
    updateHooks_.Insert(c->order_, c);
    // listedHooks_ records what was really inserted; UnlistHooks goes by it and does not consult
    // missingHooks_ again.
    c->listedHooks_ |= kUpdateHook;
  }
  if (!(c->missingHooks_ & kFixedUpdateHook)) {
    fixedUpdateHooks_.Insert(c->order_, c);
    c->listedHooks_ |= kFixedUpdateHook;
  }
}

void Engine::UnlistHooks(Component* c) {
  if (c->listedHooks_ & kUpdateHook) updateHooks_.Erase(c->order_, c);
  if (c->listedHooks_ & kFixedUpdateHook) fixedUpdateHooks_.Erase(c->order_, c);
  c->listedHooks_ = 0;
}

void Engine::RunHookPass(HookList& list, void (Component::*hook)()) {
  list.Compact();
  // Components made during the pass wait for the next one (they have not started yet).
  const uint64_t limit = nextComponentOrder_;
  uint64_t shifts = list.shifts();
  for (size_t i = 0; i < list.size(); ++i) {
    // A copy, because the hook may change the list while it runs and slot.order is still needed
    // afterwards.
    const HookList::Slot slot = list[i];
    if (slot.order >= limit) break;
    Component* c = slot.component;
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    (c->*hook)();
    // A component enabled by the call may have moved the later entries: find this one again.
    if (list.shifts() != shifts) {
      shifts = list.shifts();
      // Example: the entry of order 7 sits at index 3 and its hook enables a component of order 5.
      // That one goes in ahead, 7 moves to index 4, and i becomes 4, so the loop goes on at 5 and
      // does not run 7 twice.
      i = list.LowerBound(slot.order);
    }
  }
}

void Engine::AwakeComponent(Component* c) {
  if (c->awoken_) return;
  // Set before the call, so that an Awake which leads back here does not run a second time.
  c->awoken_ = true;
  c->Awake();
}

void Engine::EnableComponent(Component* c) {
  if (c->enabledCalled_) return;
  c->enabledCalled_ = true;
  ListHooks(c);
  // Enabling, disabling and enabling again before Start queues the component twice;
  // RunPendingStarts skips the second entry because started_ is set by then.
  if (!c->started_) pendingStart_.push_back(c);
  c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
  // OnDisable only ever answers an earlier OnEnable: a component that was never enabled gets
  // neither the call nor an unlisting.
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  UnlistHooks(c);
  c->OnDisable();
}

void Engine::WakeTree(GameObject* root) {
  std::vector<GameObject*> tree;
  tree.push_back(root);
  // Breadth first, by index because push_back may reallocate. Parents land before their children,
  // which the activeInHierarchy_ loop below relies on when it reads the parent's flag.
  for (size_t i = 0; i < tree.size(); ++i)
    for (Transform* c : tree[i]->transform().children()) tree.push_back(&c->gameObject());
  // Active state first, so that Awake sees the right activeInHierarchy.
  NoteTreeEdit(root);
  Transform* p = root->transform().parent();
  root->activeInHierarchy_ = (p ? p->gameObject().activeInHierarchy() : true) && root->activeSelf_;
  for (size_t i = 1; i < tree.size(); ++i) {
    GameObject* o = tree[i];
    o->activeInHierarchy_ = o->transform().parent()->gameObject().activeInHierarchy_ && o->activeSelf_;
  }
  // Every Awake, on inactive objects too, comes before the first OnEnable. The inner loop uses an
  // index since an Awake may add components to its object.
  for (GameObject* o : tree)
    for (size_t k = 0; k < o->components_.size(); ++k)
      if (!o->destroyPending_) AwakeComponent(o->components_[k].get());
  for (GameObject* o : tree) {
    // Tested only now, since an Awake above may have deactivated or destroyed the object.
    if (!o->activeInHierarchy_ || o->destroyPending_) continue;
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      if (c->awoken_ && c->enabled_ && !c->destroyPending_) EnableComponent(c);
    }
  }
  OnActivationChanged();
}

Engine::Found& Engine::KeptFind(const void* key, bool includeInactive, bool all) const {
  for (Found& f : found_)
    if (f.key == key && f.includeInactive == includeInactive && f.all == all) return f;
  // A new entry's edit count matches no real one, so the caller fills it at once. The reference
  // holds only until another entry is added, which may move the vector.
  Found& f = found_.emplace_back();
  f.key = key;
  f.includeInactive = includeInactive;
  f.all = all;
  return f;
}

void Engine::NoteTreeEdit(GameObject* at) {
  ++treeEdits_;
  for (Transform* t = at ? &at->transform() : nullptr; t; t = t->parent()) ++t->gameObject().branchEdits_;
}

void Engine::OnActivationChanged() {
  // Inside a fixed step nothing is flushed here; the step delivers its contact callbacks itself
  // after the FixedUpdates.
  if (physics_ && !time_.inFixedStep()) physics_->FlushContactEvents();
}

void Engine::Destroy(GameObject* object) {
  // Marking covers the whole subtree, so destroying a child after its parent stops here. Child
  // first, then parent, queues both, and DestroyNow copes with the overlap.
  if (!object || object->destroyPending_) return;
  NoteTreeEdit(object);
  MarkDestroyed(object);
  destroyQueue_.push_back(object);
}

void Engine::MarkDestroyed(GameObject* object) {
  object->destroyPending_ = true;
  for (auto& c : object->components_) sequences_.StopAll(c.get());
  for (Transform* child : object->transform().children()) MarkDestroyed(&child->gameObject());
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  NoteTreeEdit(component->gameObject_);
  component->destroyPending_ = true;
  sequences_.StopAll(component);
  componentDestroyQueue_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Only roots are tested for persistent_ when a scene unloads, so a child must leave its parent
  // to be kept.
  if (object->transform().parent()) object->transform().SetParent(nullptr, true);
  object->persistent_ = true;
}

GameObject* Engine::Find(std::string_view name, bool includeInactive) const {
  for (const auto& o : objects_)
    if (!o->destroyPending_ && o->name_ == name && (includeInactive || o->activeInHierarchy_)) return o.get();
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag, bool includeInactive) const {
  for (const auto& o : objects_)
    if (!o->destroyPending_ && o->tag_ == tag && (includeInactive || o->activeInHierarchy_)) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->destroyPending_ && o->tag_ == tag && (includeInactive || o->activeInHierarchy_))
      out.push_back(o.get());
  return out;
}

void Engine::RunPendingStarts() {
  // Index loop: a Start may create components, which are started in this pass too.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // An inactive component is dropped from the queue by the clear below; EnableComponent queues
    // it again when it is next enabled.
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void Engine::RunPhysics() {
  time_.BeginPhysics();
  // With steps of 0.02 s, an empty accumulator and 0.05 s of scaled time, this runs twice and
  // leaves 0.01 s for the next frame.
  while (time_.BeginFixedStep()) {
    if (physics_) physics_->SyncTransformsToBodies();
    RunHookPass(fixedUpdateHooks_, &Component::FixedUpdate);
    if (physics_) physics_->Step(time_.fixedDeltaTime());
    time_.EndFixedStep();
  }
  time_.EndPhysics();
}

void Engine::Frame(float dt) {
  inFrame_ = true;
  time_.BeginFrame(dt);

  if (input_) input_->BeginFrame();
  RunPendingStarts();
  RunPhysics();
  // Gives components made by FixedUpdate or contact callbacks their Start before the Update pass,
  // which skips those not started.
  RunPendingStarts();
  RunHookPass(updateHooks_, &Component::Update);
  sequences_.ResumeDue(time_.time(), time_.frameCount());
  if (tweens_) tweens_->Update(time_.deltaTime());
  if (render_) {
    render_->SetClock(time_.unscaledTime());
    render_->Draw(time_.interpolationAlpha());
  }
  // Audio advances by the raw dt, while tweens take their step from time_.
  if (audio_) audio_->Update(dt);
  sequences_.ResumeEndOfFrame(time_.time(), time_.frameCount());
  ProcessDestroys();
  DataFolder::ReportFinishedWrites();
  // Comes last, when no hook pass is under way and this frame's destroys are done.
  scenes_.RunPendingLoad();
  inFrame_ = false;
}

void Engine::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Frame(dt);
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  DisableComponent(c);
  OnActivationChanged();
  if (c->awoken_) c->OnDestroy();
  // The destroy request already stopped the sequences; this catches those started since, for
  // instance by OnDisable or OnDestroy.
  sequences_.StopAll(c);
  c->destroyed_ = true;
}

void Engine::ProcessDestroys() {
  bool any = false;
  // Destroys asked for by OnDestroy callbacks join the same pass.
  for (size_t q = 0; q < componentDestroyQueue_.size() || q < destroyQueue_.size();) {
    if (q < componentDestroyQueue_.size()) {
      Component* c = componentDestroyQueue_[q];
      // If the whole object is going as well, its components are left to DestroyNow.
      if (!c->gameObject_->destroyPending_) DestroyComponentNow(c);
    }
    if (q < destroyQueue_.size()) DestroyNow(destroyQueue_[q]);
    ++q;
    any = true;
  }
  if (!any) return;
  ++treeEdits_;
  // Free single components whose objects live on (disabling them took them off the hook
  // lists).
  for (Component* c : componentDestroyQueue_) {
    if (c->gameObject_->destroyPending_) continue;
    GameObject* owner = c->gameObject_;
    NoteTreeEdit(owner);
    owner->ForgetLookups();
    auto& v = owner->components_;
    // The object owns its components, so erasing the entry frees c; nothing may use c after this.
    v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }), v.end());
  }
  componentDestroyQueue_.clear();
  destroyQueue_.clear();
  // Unlink every object marked gone, then free them in one pass.
  pendingStart_.erase(
      std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Component* c) { return c->destroyed_; }),
      pendingStart_.end());
  // Children are freed together with their parents; detach roots of destroyed subtrees
  // from parents that live on.
  for (auto& o : objects_) {
    if (!o->destroyPending_) continue;
    Transform* p = o->transform().parent();
    if (p && !p->gameObject().destroyPending_) {
      NoteTreeEdit(&p->gameObject());
      o->transform().Unlink();
    }
  }
  // remove_if keeps the survivors in creation order, which Find and FindWithTag depend on for
  // their first match.
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyPending_; }),
      objects_.end());
}

void Engine::DestroyNow(GameObject* root) {
  std::vector<GameObject*> tree{root};
  for (size_t i = 0; i < tree.size(); ++i)
    for (Transform* c : tree[i]->transform().children()) tree.push_back(&c->gameObject());
  // The whole subtree is disabled before the OnDestroy loop below, so an OnDisable can still reach
  // its relatives. Subtrees queued twice do no harm: enabledCalled_ and destroyed_ stop repeated
  // callbacks.
  for (GameObject* o : tree)
    for (auto& c : o->components_) DisableComponent(c.get());
  // Contacts ended by the disabled colliders reach the objects that live on.
  OnActivationChanged();
  for (GameObject* o : tree)
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      if (c->awoken_) c->OnDestroy();
      sequences_.StopAll(c.get());
      c->destroyed_ = true;
    }
}

void Engine::UnloadSceneObjects() {
  for (auto& o : objects_)
    if (!o->persistent_ && !o->transform().parent()) Destroy(o.get());
  // Done at once rather than at the end of the frame, so that the old components have let go of
  // their bodies before Renew is called.
  ProcessDestroys();
  time_.ResetAccumulator();
  if (physics_) physics_->Renew();
}

}  // namespace engine
