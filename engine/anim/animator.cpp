/*
 * Runs a state machine whose states play keyframed clips onto scene objects. Awake resolves names
 * to indices and fills in track targets, and the rest relies on those tables. After its first run,
 * each Update tries the transitions, moves the clip's clock while firing the events it passes,
 * then samples the tracks and writes them out. Events can re-enter this object in the middle of an
 * update, so enterCount_ changes on every Enter and Rewind, and code that has fired an event
 * compares it before going on.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/animator_file.h"
#include "engine/engine.h"
#include "engine/platform/log.h"

namespace engine {

void Animator::Awake() {
  std::string problem = controller.Problem();
  if (!problem.empty()) {
    Log::Info("Animator on \"" + gameObject().name() + "\": " + problem + "; it stays still");
    // With no states left, Update returns at once, and SetTrigger and CrossFade find no names and
    // only log.
    controller = {};
  }
  for (AnimationClip& c : controller.clips) {
    // With keys up to 0.4 and an event at 0.5 the length becomes 0.5. If everything sits at 0 it
    // stays 0, which Advance handles as a clip of one instant.
    if (c.length <= 0) {
      float end = 0;
      for (const AnimationTrack& t : c.tracks)
        for (const AnimationKey& k : t.keys) end = std::max(end, k.time);
      for (const AnimationEvent& e : c.events) end = std::max(end, e.time);
      c.length = end;
    }
  }
  triggerSet_.assign(controller.triggers.size(), false);
  stateClip_.clear();
  for (const AnimatorState& s : controller.states) stateClip_.push_back(FindClip(s.clip));
  ResolveTracks();
}

void Animator::ResolveTracks() {
  for (AnimationClip& c : controller.clips)
    for (AnimationTrack& t : c.tracks) {
      if (!t.target) t.target = &gameObject();
      // An owner that is already set is kept. The two vectors below run in parallel, so the index
      // found among the types also picks the component.
      if ((t.property == AnimProperty::color || t.property == AnimProperty::alpha) && !t.colorOwner) {
        std::vector<const ComponentType*> types;
        std::vector<Component*> comps;
        for (const auto& comp : t.target->components()) {
          comps.push_back(comp.get());
          types.push_back(comp->type());
        }
        int k = AnimColorComponent(types, t.colorField);
        if (k >= 0) t.colorOwner = comps[k];
      }
    }
}

int Animator::FindState(std::string_view name) const {
  for (size_t i = 0; i < controller.states.size(); ++i)
    if (controller.states[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::FindClip(std::string_view name) const {
  if (name.empty()) return -1;
  for (size_t i = 0; i < controller.clips.size(); ++i)
    if (controller.clips[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::FindTrigger(std::string_view name) const {
  for (size_t i = 0; i < controller.triggers.size(); ++i)
    if (controller.triggers[i] == name) return static_cast<int>(i);
  return -1;
}

void Animator::SetTrigger(std::string_view trigger) {
  int i = FindTrigger(trigger);
  // triggerSet_ is sized in Awake, so a declared trigger set before then also ends up here and is
  // dropped.
  if (i < 0 || i >= static_cast<int>(triggerSet_.size())) {
    Log::Info("Animator on \"" + gameObject().name() + "\": no trigger \"" + std::string(trigger) + "\"");
    return;
  }
  triggerSet_[i] = true;
}

void Animator::ResetTrigger(std::string_view trigger) {
  int i = FindTrigger(trigger);
  if (i >= 0 && i < static_cast<int>(triggerSet_.size())) triggerSet_[i] = false;
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
  int i = FindTrigger(trigger);
  return i >= 0 && i < static_cast<int>(triggerSet_.size()) && triggerSet_[i];
}

void Animator::Play(std::string_view state) {
  CrossFade(state, 0);
}

void Animator::CrossFade(std::string_view state, float duration) {
  int s = FindState(state);
  if (s < 0) {
    Log::Info("Animator on \"" + gameObject().name() + "\": no state \"" + std::string(state) + "\"");
    return;
  }
  // Keeps the first Update from entering the entry state over the one asked for here.
  started_ = true;
  Enter(s, duration);
}

void Animator::Rewind() {
  ++enterCount_;  // ends the pass of any event that called this
  started_ = false;
  state_ = -1;
  // If an event called this, the Apply later in the same Update sees no clip and writes nothing.
  clip_ = -1;
  time_ = 0;
  passes_ = 0;
  freshPass_ = true;
  fadeDuration_ = 0;
  triggerSet_.assign(triggerSet_.size(), false);
  SetEnabled(false);
}

const std::string& Animator::currentState() const {
  static const std::string kNone;
  return state_ >= 0 ? controller.states[state_].name : kNone;
}

// Two finished rounds of a 0.4 s clip plus 0.1 s give 2.25. passes_ grows only when a clip loops,
// so a clip that does not loop stops at 1 and an exit time above 1 is never reached.
float Animator::normalizedTime() const {
  if (clip_ < 0) return 1;
  const AnimationClip& c = controller.clips[clip_];
  if (c.length <= 0) return 1;
  return static_cast<float>(passes_) + std::min(time_ / c.length, 1.0f);
}

namespace {

// Reads the property's current value into out[0..3].
void ReadValue(const AnimationTrack& t, std::array<float, 4>& out) {
  // Slots the property does not use stay 0, as do all four when the target or colour owner is
  // null; WriteValue skips those tracks as well.
  out = {0, 0, 0, 0};
  GameObject* o = t.target.Get();
  if (!o) return;
  Transform& tr = o->transform();
  switch (t.property) {
    case AnimProperty::position:
      out[0] = tr.localPosition().x, out[1] = tr.localPosition().y;
      break;
    case AnimProperty::positionX:
      out[0] = tr.localPosition().x;
      break;
    case AnimProperty::positionY:
      out[0] = tr.localPosition().y;
      break;
    case AnimProperty::rotation:
      out[0] = tr.localRotation();
      break;
    case AnimProperty::scale:
      out[0] = tr.localScale().x, out[1] = tr.localScale().y;
      break;
    case AnimProperty::scaleX:
      out[0] = tr.localScale().x;
      break;
    case AnimProperty::scaleY:
      out[0] = tr.localScale().y;
      break;
    case AnimProperty::color:
    case AnimProperty::alpha: {
      Component* c = t.colorOwner.Get();
      if (!c || !t.colorField) return;
      const Color& col = *static_cast<const Color*>(t.colorField->address(*c));
      if (t.property == AnimProperty::alpha)
        out[0] = col.a;
      else
        out = {col.r, col.g, col.b, col.a};
      break;
    }
    case AnimProperty::active:
      out[0] = o->activeSelf() ? 1.0f : 0.0f;
      break;
  }
}

// Axes the track does not drive are written back with their present values, so a positionX and a
// positionY track can work on one object. `count` matters only for colour, where 3 leaves alpha
// alone.
void WriteValue(const AnimationTrack& t, const std::array<float, 4>& v, int count) {
  GameObject* o = t.target.Get();
  if (!o || o->destroyed()) return;
  Transform& tr = o->transform();
  Vec3 p = tr.localPosition();
  Vec3 s = tr.localScale();
  switch (t.property) {
    case AnimProperty::position:
      tr.SetLocalPosition({v[0], v[1], p.z});
      break;
    case AnimProperty::positionX:
      tr.SetLocalPosition({v[0], p.y, p.z});
      break;
    case AnimProperty::positionY:
      tr.SetLocalPosition({p.x, v[0], p.z});
      break;
    case AnimProperty::rotation:
      tr.SetLocalRotation(v[0]);
      break;
    case AnimProperty::scale:
      tr.SetLocalScale({v[0], v[1], s.z});
      break;
    case AnimProperty::scaleX:
      tr.SetLocalScale({v[0], s.y, s.z});
      break;
    case AnimProperty::scaleY:
      tr.SetLocalScale({s.x, v[0], s.z});
      break;
    case AnimProperty::color:
    case AnimProperty::alpha: {
      Component* c = t.colorOwner.Get();
      if (!c || !t.colorField) return;
      Color& col = *static_cast<Color*>(t.colorField->address(*c));
      if (t.property == AnimProperty::alpha) {
        col.a = v[0];
      } else {
        col.r = v[0], col.g = v[1], col.b = v[2];
        if (count == 4) col.a = v[3];
      }
      break;
    }
    case AnimProperty::active: {
      bool on = v[0] > 0.5f;
      if (o->activeSelf() != on) o->SetActive(on);
      break;
    }
  }
}

// Needs at least one key, and keys in time order.
void Sample(const AnimationTrack& t, float time, std::array<float, 4>& out, int& count) {
  const std::vector<AnimationKey>& k = t.keys;
  out = {0, 0, 0, 0};
  count = k.front().count;
  auto copy = [&](const AnimationKey& key) {
    for (int i = 0; i < 4; ++i) out[i] = key.value[i];
    count = key.count;
  };
  if (time <= k.front().time) return copy(k.front());
  if (time >= k.back().time) return copy(k.back());
  // The two returns above leave a time strictly between the first and last key, so the search
  // stops at a valid i with k[i - 1] before the time.
  size_t i = 1;
  while (i < k.size() && k[i].time < time) ++i;
  const AnimationKey& a = k[i - 1];
  const AnimationKey& b = k[i];
  if (t.property == AnimProperty::active || b.time <= a.time) return copy(time >= b.time ? b : a);
  // From value 0.4 at 0.1 s to 1 at 0.4 s, linear, time 0.25 gives a share of 0.5 and a value of
  // 0.7.
  float e = Ease(b.ease, (time - a.time) / (b.time - a.time));
  for (int n = 0; n < 4; ++n) out[n] = a.value[n] + (b.value[n] - a.value[n]) * e;
  // A 3-value colour next to a 4-value one keeps the alpha it has.
  count = std::min(a.count, b.count);
}

}  // namespace

void Animator::Enter(int state, float fade) {
  ++enterCount_;
  state_ = state;
  clip_ = state >= 0 && state < static_cast<int>(stateClip_.size()) ? stateClip_[state] : -1;
  time_ = 0;
  passes_ = 0;
  freshPass_ = true;
  fadeTime_ = 0;
  // A state without a clip has no tracks to blend, so it gets no fade.
  fadeDuration_ = fade > 0 && clip_ >= 0 ? fade : 0;
  fadeFrom_.clear();
  // The starting values come from the objects, not from the old clip, so a fade that interrupts
  // another goes on from what is on screen. fadeFrom_ keeps the order of the clip's tracks, and
  // Apply pairs them by index.
  if (fadeDuration_ > 0)
    for (const AnimationTrack& t : controller.clips[clip_].tracks) {
      std::array<float, 4> v;
      ReadValue(t, v);
      fadeFrom_.push_back(v);
    }
}

bool Animator::TryTransitions(const std::vector<AnimatorTransition>& list) {
  for (const AnimatorTransition& t : list) {
    int trig = t.trigger.empty() ? -1 : FindTrigger(t.trigger);
    if (!t.trigger.empty() && (trig < 0 || !triggerSet_[trig])) continue;
    // The trigger is cleared only after this and the target check have passed, so one that arrives
    // before the exit time stays set and is taken later.
    if (t.exitTime >= 0 && normalizedTime() < t.exitTime) continue;
    int to = FindState(t.to);
    if (to < 0) continue;
    if (trig >= 0) triggerSet_[trig] = false;
    Enter(to, t.duration);
    return true;
  }
  return false;
}

float Animator::ClockDelta() const {
  bool real = clip_ >= 0 && controller.clips[clip_].realTime;
  return real ? engine().time().unscaledDeltaTime() : engine().time().deltaTime();
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveFrom) {
  for (const AnimationEvent& e : clip.events) {
    // The start is excluded except on a fresh pass, so steps 0 to 0.1 and 0.1 to 0.2 fire an event
    // at 0.1 once, in the first. Events due in one step run in list order, not by time.
    bool in = (inclusiveFrom ? e.time >= from : e.time > from) && e.time <= to;
    if (!in) continue;
    const uint64_t entered = enterCount_;
    e.call.Invoke();
    // An event may have jumped to another state, or destroyed this object.
    if (Gone() || enterCount_ != entered) return;
  }
}

void Animator::Advance(float dt) {
  if (clip_ < 0) return;
  const AnimationClip& c = controller.clips[clip_];
  const uint64_t entered = enterCount_;
  // The fade runs on plain dt; the state's speed scales only the clip, and a negative speed holds
  // it still.
  if (fadeDuration_ > 0) fadeTime_ += dt;
  float remaining = std::max(dt * controller.states[state_].speed, 0.0f);
  if (c.length <= 0) {
    // A clip of one instant: its events (all at 0) run once as it begins.
    if (freshPass_) {
      freshPass_ = false;
      FireEvents(c, 0, 0, true);
    }
    return;
  }
  // Pass by pass: each round of a looping clip fires its events once.
  for (int guard = 0; guard < 1000; ++guard) {
    // Length 0.4, time 0.3 and 0.25 remaining: end is 0.55, so events after 0.3 up to 0.4 fire,
    // then a new pass covers 0 to 0.15. The guard bounds the work when a step is huge beside the
    // clip; time still left then is dropped.
    float end = time_ + remaining;
    bool wraps = c.loop && end >= c.length;
    float stop = wraps ? c.length : std::min(end, c.length);
    bool fresh = freshPass_;
    // Cleared before the events run, because one that enters a state sets the flag again for that
    // state's first pass.
    freshPass_ = false;
    if (fresh || stop > time_) FireEvents(c, time_, stop, fresh);
    if (Gone() || enterCount_ != entered) return;  // an event moved the machine or ended it
    if (!wraps) {
      time_ = stop;
      return;
    }
    remaining = end - c.length;
    ++passes_;
    time_ = 0;
    freshPass_ = true;
    if (remaining <= 0) return;  // the new round's events at 0 run with the next update
  }
}

bool Animator::Gone() const {
  return destroyed() || gameObject().destroyed();
}

void Animator::Apply() {
  if (clip_ < 0) return;
  const AnimationClip& c = controller.clips[clip_];
  // 0.025 s into a 0.1 s fade the weight is 0.25, so a track going from 1 to 0.4 writes 0.85.
  float w = fadeDuration_ > 0 ? std::min(fadeTime_ / fadeDuration_, 1.0f) : 1.0f;
  for (size_t i = 0; i < c.tracks.size(); ++i) {
    const AnimationTrack& t = c.tracks[i];
    std::array<float, 4> v;
    int count = 1;
    Sample(t, time_, v, count);
    if (w < 1 && i < fadeFrom_.size() && t.property != AnimProperty::active)
      for (int n = 0; n < 4; ++n) v[n] = fadeFrom_[i][n] + (v[n] - fadeFrom_[i][n]) * w;
    WriteValue(t, v, count);
  }
  if (w >= 1) fadeDuration_ = 0;
}

void Animator::Update() {
  if (controller.states.empty()) return;
  if (!started_) {
    started_ = true;
    int entry = controller.entry.empty() ? 0 : FindState(controller.entry);
    // No transition is tried in this first update, and an unknown entry name falls back to the
    // first state.
    Enter(entry < 0 ? 0 : entry, 0);
  } else if (!TryTransitions(controller.anyState) && state_ >= 0) {
    TryTransitions(controller.states[state_].transitions);
  }
  Advance(ClockDelta());
  if (Gone()) return;
  // If an event switched states during Advance, this already shows the new state at time 0 in the
  // same frame.
  Apply();
}

}  // namespace engine
