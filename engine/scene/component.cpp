#include "engine/scene/component.h"

#include "engine/engine.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
  return gameObject_->transform();
}
Engine& Component::engine() const {
  return gameObject_->engine();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_) gameObject_->engine().NoteTreeEdit(gameObject_);
  if (!awoken_ || destroyPending_ || !gameObject_->activeInHierarchy() || gameObject_->destroyed()) return;
  Engine& e = engine();
  if (enabled)
    e.EnableComponent(this);
  else
    e.DisableComponent(this);
  e.OnActivationChanged();
}

SequenceHandle Component::StartSequence(Sequence sequence, std::string name) {
  Engine& e = engine();
  // A sequence needs a live, active owner: like a coroutine started on an inactive object,
  // it would be stopped at once, so it is not started at all.
  if (destroyPending_ || !gameObject_->activeInHierarchy() || gameObject_->destroyed()) return {};
  return e.sequences().Start(this, std::move(sequence), std::move(name), e.time().time(),
                             e.time().frameCount());
}
void Component::StopSequence(SequenceHandle handle) {
  engine().sequences().Stop(handle);
}
void Component::StopSequence(std::string_view name) {
  engine().sequences().Stop(this, name);
}
void Component::StopAllSequences() {
  engine().sequences().StopAll(this);
}
bool Component::IsSequenceRunning(std::string_view name) const {
  return engine().sequences().IsRunning(this, name);
}

}  // namespace engine
