/*
 * Keeps an object's components and its effective active state in step with the scene tree.
 * Attaching stores and registers a component, then optionally wakes it. Flag and parent changes
 * both end in RefreshActive, which walks the subtree parents first and has the engine enable or
 * disable components; OnActivationChanged follows once the walk is done.
 */
#include "engine/scene/game_object.h"

#include "engine/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::IsGone(const Component& c) {
  return c.destroyed_ || c.destroyPending_;
}

void GameObject::Remember(const void* key, void* cast, Component* component) const {
  for (Lookup& l : lookups_)
    if (l.key == key) {
      // Replaces the entry of a component that is going, so a key never has two entries.
      l.cast = cast;
      l.component = component;
      return;
    }
  lookups_.push_back({key, cast, component});
}

Component* GameObject::Attach(std::unique_ptr<Component> c, bool awake) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  ForgetLookups();
  engine_->NoteTreeEdit(this);
  engine_->RegisterComponent(raw);
  if (awake) {
    engine_->AwakeComponent(raw);
    // Read after Awake, which may itself have disabled or destroyed the component or deactivated
    // the object.
    if (activeInHierarchy_ && raw->enabled_ && !raw->destroyPending_ && !destroyPending_) {
      engine_->EnableComponent(raw);
      engine_->OnActivationChanged();
    }
  }
  return raw;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_->NoteTreeEdit(this);
  Transform* p = transform_.parent();
  RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
  engine_->OnActivationChanged();
}

void GameObject::OnParentChanged(Transform* oldParent) {
  // The old branch no longer contains this object, so noting the edit here alone would not reach
  // it.
  if (oldParent) engine_->NoteTreeEdit(&oldParent->gameObject());
  engine_->NoteTreeEdit(this);
  Transform* p = transform_.parent();
  RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
  engine_->OnActivationChanged();
}

void GameObject::RefreshActive(bool parentActive) {
  ++branchEdits_;  // what lies below a changed active flag or a new parent sees it too
  bool now = parentActive && activeSelf_;
  // When nothing changes, hooks are skipped but the children are still visited, so their
  // branchEdits_ rise too.
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (!destroyPending_) {
      // Indexed because a hook that adds a component can reallocate the vector.
      for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->awoken_ || c->destroyPending_) continue;
        if (now && c->enabled_ && !c->enabledCalled_) engine_->EnableComponent(c);
        if (!now) {
          if (c->enabledCalled_) engine_->DisableComponent(c);
          engine_->sequences().StopAll(c);
        }
      }
    }
  }
  // Children recompute from this object's state (their own flags decide the rest).
  for (size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject().RefreshActive(activeInHierarchy_);
}

}  // namespace engine
