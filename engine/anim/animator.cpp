/*
 * Plays keyframed clips on game objects under a small state machine. The codecs in the first half
 * turn JSON into clips, tracks, events and a controller, refusing bad data with a message. The
 * animator then resolves names and targets in Awake, and each Update takes at most one transition,
 * advances the clip clock while firing the events it passes, and writes the sampled track values
 * to their targets. Events can call back into the animator in the middle of that, so each state
 * entry and rewind raises enterCount_, which the running loops compare to know when to stop.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/load_context.h"
#include "engine/scene/struct_codec.h"

namespace engine {

using nlohmann::json;

namespace {

// Numbers a key of the property holds: min and max.
void ValueCount(AnimProperty p, int& lo, int& hi) {
  // Only colour has a range: its alpha may be left out, and WriteValue then leaves the target's
  // alpha alone.
  switch (p) {
    case AnimProperty::position:
    case AnimProperty::scale:
      lo = hi = 2;
      return;
    case AnimProperty::color:
      lo = 3;
      hi = 4;
      return;
    default:
      lo = hi = 1;
  }
}

const char* PropertyName(AnimProperty p) {
  // Indexed by the enum's value, so the order here must follow AnimProperty exactly.
  static const char* const kNames[] = {"position", "positionX", "positionY", "rotation", "scale",
                                       "scaleX",   "scaleY",    "color",     "alpha",    "active"};
  return kNames[static_cast<int>(p)];
}

bool ParseProperty(const std::string& s, AnimProperty& out) {
  // The loop bound relies on active being the last enumerator; a property placed after it would
  // not be parsed.
  for (int i = 0; i <= static_cast<int>(AnimProperty::active); ++i)
    if (s == PropertyName(static_cast<AnimProperty>(i))) {
      out = static_cast<AnimProperty>(i);
      return true;
    }
  return false;
}

// The first component of `types` whose type declares a colour field named "color".
int ColorComponent(const std::vector<const ComponentType*>& types, const FieldInfo*& field) {
  // Cleared first, so a caller that gets -1 never holds a field from an earlier search.
  field = nullptr;
  for (size_t k = 0; k < types.size(); ++k) {
    if (!types[k]) continue;
    const FieldInfo* f = types[k]->FindField("color");
    // Comparing codec addresses tests the field's type: a field named "color" that is not a Color
    // is passed over.
    if (f && f->codec == &CodecFor<Color>()) {
      field = f;
      return static_cast<int>(k);
    }
  }
  return -1;
}

// Reads one key without knowing its property, so it only records how many numbers were given;
// TrackCodec later checks that count against the property.
class KeyCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "key"; }
  bool Read(const json& v, void* field, LoadContext& ctx, std::string& error) const override {
    const json* time = nullptr;
    const json* value = nullptr;
    const json* ease = nullptr;
    if (v.is_array()) {
      if (v.size() < 2 || v.size() > 3) {
        error = "expected a key [time, value] or [time, value, \"ease\"], got an array of " +
                std::to_string(v.size()) + " values";
        return false;
      }
      time = &v[0];
      value = &v[1];
      if (v.size() == 3) ease = &v[2];
    } else if (v.is_object()) {
      // Unknown names are errors, so a misspelt "ease" is reported instead of quietly giving the
      // default easing.
      for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "time" && it.key() != "value" && it.key() != "ease") {
          error = "key: unknown key \"" + it.key() + "\"";
          return false;
        }
      if (!v.contains("time") || !v.contains("value")) {
        error = "key: needs \"time\" and \"value\"";
        return false;
      }
      time = &v["time"];
      value = &v["value"];
      if (v.contains("ease")) ease = &v["ease"];
    } else {
      error = std::string("expected a key [time, value], got ") + JsonKindName(v);
      return false;
    }
    AnimationKey k;
    if (!CodecFor<float>().Read(*time, &k.time, ctx, error)) {
      error = "key time: " + error;
      return false;
    }
    if (k.time < 0) {
      error = "key time " + time->dump() + " is negative";
      return false;
    }
    // Booleans become 1 or 0, which WriteValue turns back into on or off with a threshold of 0.5.
    if (value->is_boolean()) {
      k.value[0] = value->get<bool>() ? 1.0f : 0.0f;
      k.count = 1;
    } else if (value->is_number()) {
      if (!CodecFor<float>().Read(*value, &k.value[0], ctx, error)) return false;
      k.count = 1;
    } else if (value->is_string()) {
      // A colour string always counts as four values, so it also drives alpha; the array form [r,
      // g, b] does not.
      Color c;
      if (!CodecFor<Color>().Read(*value, &c, ctx, error)) return false;
      k.value[0] = c.r, k.value[1] = c.g, k.value[2] = c.b, k.value[3] = c.a;
      k.count = 4;
    } else if (value->is_array() && value->size() >= 2 && value->size() <= 4) {
      // Two to four numbers pass here whatever the property is. A three-number key on a position
      // track, for instance, is refused only by TrackCodec's count check.
      for (size_t i = 0; i < value->size(); ++i)
        if (!CodecFor<float>().Read((*value)[i], &k.value[i], ctx, error)) {
          error = "key value " + std::to_string(i + 1) + ": " + error;
          return false;
        }
      k.count = static_cast<int>(value->size());
    } else {
      error = std::string("key value: expected a number, bool, [x, y], [r, g, b(, a)] or \"#rrggbb\", got ") +
              JsonKindName(*value);
      return false;
    }
    if (ease && !CodecFor<EaseType>().Read(*ease, &k.ease, ctx, error)) {
      error = "key ease: " + error;
      return false;
    }
    // Everything is read into a local first, so the destination is untouched on failure, and a
    // null field means the JSON is only checked.
    if (field) *static_cast<AnimationKey*>(field) = k;
    return true;
  }
};

// Reads a track in dependent steps: the property decides whether a colour component must be found
// on the target, and also how many values each key must have.
class TrackCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "track"; }
  bool Read(const json& v, void* field, LoadContext& ctx, std::string& error) const override {
    if (!v.is_object()) {
      error = std::string("expected a track {\"target\", \"property\", \"keys\"}, got ") + JsonKindName(v);
      return false;
    }
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it.key() != "target" && it.key() != "property" && it.key() != "keys") {
        error = "track: unknown key \"" + it.key() + "\"";
        return false;
      }
    AnimationTrack t;
    auto prop = v.find("property");
    if (prop == v.end() || !prop->is_string() || !ParseProperty(prop->get<std::string>(), t.property)) {
      error =
          "track: \"property\": expected one of position, positionX, positionY, rotation, scale, scaleX, "
          "scaleY, color, alpha, active";
      if (prop != v.end()) error += ", got " + (prop->is_string() ? prop->dump() : JsonKindName(*prop));
      return false;
    }
    auto target = v.find("target");
    GameObject* object = nullptr;
    std::vector<const ComponentType*> types;
    std::vector<Component*> components;
    if (!ctx.ResolveObjectComponents(target != v.end() ? &*target : nullptr, object, types, components,
                                     error)) {
      error = "track \"target\": " + error;
      return false;
    }
    // A written null is refused because a track with an empty target is given the animator's own
    // object in ResolveTracks, which would hide the mistake.
    if (target != v.end() && target->is_null()) {
      error = "track \"target\": null (leave it out for the animator's own object)";
      return false;
    }
    t.target = object;
    if (t.property == AnimProperty::color || t.property == AnimProperty::alpha) {
      int k = ColorComponent(types, t.colorField);
      if (k < 0) {
        error = std::string("track \"") + PropertyName(t.property) +
                "\": the target has no component with a colour";
        return false;
      }
      // The component list may be shorter than the type list; the owner then stays empty and
      // ResolveTracks looks it up in Awake.
      if (k < static_cast<int>(components.size())) t.colorOwner = components[k];
    }
    auto keys = v.find("keys");
    if (keys == v.end()) {
      error = "track: missing \"keys\"";
      return false;
    }
    if (!CodecOf<std::vector<AnimationKey>>().Read(*keys, &t.keys, ctx, error)) {
      error = "track \"keys\": " + error;
      return false;
    }
    // Sample reads the first and last key without checking, so an empty list must not get past
    // this point.
    if (t.keys.empty()) {
      error = "track \"keys\": a track needs at least one key";
      return false;
    }
    int lo = 1, hi = 1;
    ValueCount(t.property, lo, hi);
    for (size_t i = 0; i < t.keys.size(); ++i) {
      const AnimationKey& k = t.keys[i];
      if (k.count < lo || k.count > hi) {
        error = "track \"" + std::string(PropertyName(t.property)) + "\": key " + std::to_string(i) +
                " has " + std::to_string(k.count) + " values, the property takes " + std::to_string(lo) +
                (hi != lo ? " or " + std::to_string(hi) : "");
        return false;
      }
      // Sample's search needs keys in time order. Equal times are allowed and make a jump: with
      // keys at 0, 1, 1 and 2, the value changes at once just after 1.
      if (i > 0 && k.time < t.keys[i - 1].time) {
        error = "track \"" + std::string(PropertyName(t.property)) + "\": key " + std::to_string(i) +
                " comes before the key ahead of it";
        return false;
      }
    }
    if (field) *static_cast<AnimationTrack*>(field) = std::move(t);
    return true;
  }
};

class EventCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "event"; }
  bool Read(const json& v, void* field, LoadContext& ctx, std::string& error) const override {
    if (!v.is_object()) {
      error = std::string("expected an event {\"time\", \"operation\"}, got ") + JsonKindName(v);
      return false;
    }
    AnimationEvent e;
    auto time = v.find("time");
    if (time == v.end()) {
      error = "event: missing \"time\"";
      return false;
    }
    // A failed read leaves its own message, while a negative time leaves error empty, which is how
    // the next line tells the two apart.
    if (!CodecFor<float>().Read(*time, &e.time, ctx, error) || e.time < 0) {
      error = "event \"time\": " + (error.empty() ? "negative" : error);
      return false;
    }
    // The call is read from the same JSON object as the time, so "time" is passed along as a key
    // already dealt with.
    if (!ReadOperationCall(v, &e.call, ctx, error, /*allowObject=*/false, {"time"})) {
      error = "event: " + error;
      return false;
    }
    if (field) *static_cast<AnimationEvent*>(field) = std::move(e);
    return true;
  }
};

// Checks a clip and fills in its length. With length 0, keys up to 2 s and an event at 2.5 s, the
// length becomes 2.5.
bool ValidateClip(AnimationClip& c, LoadContext&, std::string& error) {
  float end = 0;
  for (const AnimationTrack& t : c.tracks)
    for (const AnimationKey& k : t.keys) end = std::max(end, k.time);
  for (const AnimationEvent& e : c.events) end = std::max(end, e.time);
  if (c.length < 0) {
    error = "clip \"" + c.name + "\": negative length";
    return false;
  }
  // An event past a given length could never fire, so it is an error. Keys past it are accepted:
  // they still shape the values on the way to the end.
  if (c.length > 0)
    for (const AnimationEvent& e : c.events)
      if (e.time > c.length) {
        error = "clip \"" + c.name + "\": an event at " + std::to_string(e.time) + " s is after its end (" +
                std::to_string(c.length) + " s)";
        return false;
      }
  if (c.length <= 0) c.length = end;
  return true;
}

// Names are how states and clips are looked up, and the lookups return the first match, so a
// second item of the same name could not be reached.
template <class T>
bool Unique(const std::vector<T>& list, const char* what, std::string& error) {
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (list[k].name == list[i].name) {
        error = std::string(what) + " \"" + list[i].name + "\" is named twice";
        return false;
      }
  return true;
}

// Awake runs the same Problem check, so a controller that was not read through this codec is held
// to the same rules.
bool ValidateController(AnimatorController& c, LoadContext&, std::string& error) {
  error = c.Problem();
  return error.empty();
}

}  // namespace

void AnimationClip::DeclareFields(StructFields<AnimationClip>& f) {
  f.Field("name", &AnimationClip::name)
      .Required()
      .Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("realTime", &AnimationClip::realTime)
      .Field("tracks", &AnimationClip::tracks)
      .Field("events", &AnimationClip::events);
}

void AnimatorTransition::DeclareFields(StructFields<AnimatorTransition>& f) {
  f.Field("to", &AnimatorTransition::to)
      .Required()
      .Field("trigger", &AnimatorTransition::trigger)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .Field("duration", &AnimatorTransition::duration);
}

// A state may leave out its clip. It then animates nothing and counts as finished at once, see
// normalizedTime.
void AnimatorState::DeclareFields(StructFields<AnimatorState>& f) {
  f.Field("name", &AnimatorState::name)
      .Required()
      .Field("clip", &AnimatorState::clip)
      .Field("speed", &AnimatorState::speed)
      .Field("transitions", &AnimatorState::transitions);
}

void AnimatorController::DeclareFields(StructFields<AnimatorController>& f) {
  f.Field("clips", &AnimatorController::clips)
      .Field("states", &AnimatorController::states)
      .Field("anyState", &AnimatorController::anyState)
      .Field("triggers", &AnimatorController::triggers)
      .Field("entry", &AnimatorController::entry);
}

// Returns the first problem found, or an empty string. A controller with no clips and no states
// passes, and Update then does nothing.
std::string AnimatorController::Problem() const {
  std::string error;
  if (!Unique(clips, "clip", error) || !Unique(states, "state", error)) return error;
  auto hasState = [&](const std::string& n) {
    return std::any_of(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == n; });
  };
  auto hasTrigger = [&](const std::string& n) {
    return std::find(triggers.begin(), triggers.end(), n) != triggers.end();
  };
  auto checkTransitions = [&](const std::vector<AnimatorTransition>& list, const std::string& from) -> bool {
    for (const AnimatorTransition& t : list) {
      if (!hasState(t.to)) {
        error = "transition from " + from + ": no state \"" + t.to + "\"";
        return false;
      }
      if (!t.trigger.empty() && !hasTrigger(t.trigger)) {
        error = "transition from " + from + " to \"" + t.to + "\": trigger \"" + t.trigger +
                "\" is not among the declared triggers";
        return false;
      }
      // A negative exitTime means there is none. With no trigger either, nothing would hold the
      // transition back and it would be taken at the first chance.
      if (t.trigger.empty() && t.exitTime < 0) {
        error = "transition from " + from + " to \"" + t.to + "\": needs a \"trigger\" or an \"exitTime\"";
        return false;
      }
      if (t.duration < 0) {
        error = "transition from " + from + " to \"" + t.to + "\": negative duration";
        return false;
      }
    }
    return true;
  };
  for (const AnimatorState& s : states) {
    if (!s.clip.empty() &&
        std::none_of(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == s.clip; }))
      return "state \"" + s.name + "\": no clip \"" + s.clip + "\"";
    if (!checkTransitions(s.transitions, "\"" + s.name + "\"")) return error;
  }
  if (!checkTransitions(anyState, "any state")) return error;
  // An empty entry is allowed and means the first state, see Update.
  if (!entry.empty() && !hasState(entry)) return "entry: no state \"" + entry + "\"";
  if (states.empty() && !clips.empty()) return "clips without any state to play them";
  return "";
}

template <>
const FieldCodec& CodecFor<AnimationKey>() {
  // A function-local static gives one codec per type with a fixed address; ColorComponent depends
  // on that for Color when it compares addresses.
  static const KeyCodec c;
  return c;
}
template <>
const FieldCodec& CodecFor<AnimationTrack>() {
  static const TrackCodec c;
  return c;
}
template <>
const FieldCodec& CodecFor<AnimationEvent>() {
  static const EventCodec c;
  return c;
}
template <>
const FieldCodec& CodecFor<AnimationClip>() {
  static const StructCodec<AnimationClip> c("clip", ValidateClip);
  return c;
}
template <>
const FieldCodec& CodecFor<AnimatorTransition>() {
  static const StructCodec<AnimatorTransition> c("transition");
  return c;
}
template <>
const FieldCodec& CodecFor<AnimatorState>() {
  static const StructCodec<AnimatorState> c("state");
  return c;
}
template <>
const FieldCodec& CodecFor<AnimatorController>() {
  static const StructCodec<AnimatorController> c("animator controller", ValidateController);
  return c;
}

// ---------------------------------------------------------------------------------------

void Animator::DeclareFields(FieldList<Animator>& f) {
  f.Field("controller", &Animator::controller)
      .Operation("SetTrigger", &Animator::SetTriggerByName)
      .Operation("ResetTrigger", &Animator::ResetTriggerByName)
      .Operation("Play", &Animator::PlayByName)
      .Operation("Rewind", &Animator::Rewind);
}

void Animator::Awake() {
  // A faulty controller is replaced by an empty one, so the later code can rely on valid names and
  // Update returns at its first line.
  std::string problem = controller.Problem();
  if (!problem.empty()) {
    Log::Info("Animator on \"" + gameObject().name() + "\": " + problem + "; it stays still");
    controller = {};
  }
  // Repeats the length rule of ValidateClip for clips that arrive here without a length.
  for (AnimationClip& c : controller.clips) {
    if (c.length <= 0) {
      float end = 0;
      for (const AnimationTrack& t : c.tracks)
        for (const AnimationKey& k : t.keys) end = std::max(end, k.time);
      for (const AnimationEvent& e : c.events) end = std::max(end, e.time);
      c.length = end;
    }
  }
  // Runs parallel to controller.triggers. Until this line it is empty, which is why the trigger
  // methods also check the index against its size.
  triggerSet_.assign(controller.triggers.size(), false);
  stateClip_.clear();
  // Runs parallel to controller.states and holds -1 for a state without a clip, so Enter needs no
  // search by name.
  for (const AnimatorState& s : controller.states) stateClip_.push_back(FindClip(s.clip));
  ResolveTracks();
}

void Animator::ResolveTracks() {
  for (AnimationClip& c : controller.clips)
    for (AnimationTrack& t : c.tracks) {
      if (!t.target) t.target = &gameObject();
      if ((t.property == AnimProperty::color || t.property == AnimProperty::alpha) && !t.colorOwner) {
        std::vector<const ComponentType*> types;
        std::vector<Component*> comps;
        // Both lists are filled in step, so the index found among the types also picks the
        // component. If none has a colour, the owner stays empty and the track is skipped when
        // values are read or written.
        for (const auto& comp : t.target->components()) {
          comps.push_back(comp.get());
          types.push_back(comp->type());
        }
        int k = ColorComponent(types, t.colorField);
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
  // An empty name means the state has no clip, so it must not be matched against the list.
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
  if (i < 0 || i >= static_cast<int>(triggerSet_.size())) {
    Log::Info("Animator on \"" + gameObject().name() + "\": no trigger \"" + std::string(trigger) + "\"");
    return;
  }
  // The flag stays up until a transition uses it, or ResetTrigger or Rewind clears it; transitions
  // are looked at in Update, not here.
  triggerSet_[i] = true;
}

void Animator::ResetTrigger(std::string_view trigger) {
  int i = FindTrigger(trigger);
  // Unlike SetTrigger, an unknown name is ignored without a log line.
  if (i >= 0 && i < static_cast<int>(triggerSet_.size())) triggerSet_[i] = false;
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
  int i = FindTrigger(trigger);
  return i >= 0 && i < static_cast<int>(triggerSet_.size()) && triggerSet_[i];
}

// A cut with no fade. Playing the current state again restarts it from 0.
void Animator::Play(std::string_view state) {
  CrossFade(state, 0);
}

void Animator::CrossFade(std::string_view state, float duration) {
  int s = FindState(state);
  if (s < 0) {
    Log::Info("Animator on \"" + gameObject().name() + "\": no state \"" + std::string(state) + "\"");
    return;
  }
  // Keeps the first Update from entering the entry state over the one chosen here.
  started_ = true;
  Enter(s, duration);
}

// Returns to the state before the first Update and switches the component off. Targets keep their
// present values, and the entry state begins at the next Update after it is enabled again.
void Animator::Rewind() {
  ++enterCount_;  // ends the pass of any event that called this
  started_ = false;
  state_ = -1;
  // When an event calls this during Update, the Apply that follows sees no clip and writes
  // nothing.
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

// Counts finished rounds plus the part of the current one: a 2 s clip, 0.5 s into its second
// round, gives 1.25. A clip that does not loop stops at 1, so a larger exitTime is never reached
// there.
float Animator::normalizedTime() const {
  if (clip_ < 0) return 1;
  const AnimationClip& c = controller.clips[clip_];
  if (c.length <= 0) return 1;
  return static_cast<float>(passes_) + std::min(time_ / c.length, 1.0f);
}

namespace {

// Reads the property's current value into out[0..3].
void ReadValue(const AnimationTrack& t, std::array<float, 4>& out) {
  // Values not read stay 0, including when the target or the colour's owner is gone.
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
      // Alpha goes in slot 0, where a one-number key holds its value, not in slot 3.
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

void WriteValue(const AnimationTrack& t, const std::array<float, 4>& v, int count) {
  GameObject* o = t.target.Get();
  if (!o || o->destroyed()) return;
  Transform& tr = o->transform();
  // The current vectors are read first so that the axes a track does not drive, z among them, keep
  // their values.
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
      // Runs on each update, so SetActive is called only on a real change.
      if (o->activeSelf() != on) o->SetActive(on);
      break;
    }
  }
}

// Holds the first key's value before it and the last key's after it; in between it blends the two
// neighbours. The list must be non-empty and in time order, as TrackCodec ensures.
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
  // Finds the first key at or after the time. The two returns above leave a time strictly between
  // the first and last key, so the search ends inside the list.
  size_t i = 1;
  while (i < k.size() && k[i].time < time) ++i;
  const AnimationKey& a = k[i - 1];
  const AnimationKey& b = k[i];
  // Active is never blended: the earlier key holds until the later one's time is reached. The
  // second test keeps the division below from dividing by zero.
  if (t.property == AnimProperty::active || b.time <= a.time) return copy(time >= b.time ? b : a);
  // The later key's ease shapes the stretch leading to it, so the first key's ease has no effect.
  // For keys 0 at 0 s and 10 at 2 s, time 0.5 gives a fraction of 0.25, or 2.5 if linear.
  float e = Ease(b.ease, (time - a.time) / (b.time - a.time));
  for (int n = 0; n < 4; ++n) out[n] = a.value[n] + (b.value[n] - a.value[n]) * e;
  // A 3-value colour next to a 4-value one keeps the alpha it has.
  count = std::min(a.count, b.count);
}

}  // namespace

void Animator::Enter(int state, float fade) {
  // Raised even when the same state is entered again, so an event that restarts its own state also
  // ends the pass that fired it.
  ++enterCount_;
  state_ = state;
  clip_ = state >= 0 && state < static_cast<int>(stateClip_.size()) ? stateClip_[state] : -1;
  time_ = 0;
  passes_ = 0;
  freshPass_ = true;
  fadeTime_ = 0;
  fadeDuration_ = fade > 0 && clip_ >= 0 ? fade : 0;
  fadeFrom_.clear();
  // Saves what the targets show now, one entry per track of the new clip in the same order.
  // Properties that only the old clip drove are not faded and keep their last values.
  if (fadeDuration_ > 0)
    for (const AnimationTrack& t : controller.clips[clip_].tracks) {
      std::array<float, 4> v;
      ReadValue(t, v);
      fadeFrom_.push_back(v);
    }
}

// The first transition in list order whose conditions hold wins. With both a trigger and an
// exitTime, both must be met, and a trigger set early stays up until the time is reached.
bool Animator::TryTransitions(const std::vector<AnimatorTransition>& list) {
  for (const AnimatorTransition& t : list) {
    int trig = t.trigger.empty() ? -1 : FindTrigger(t.trigger);
    if (!t.trigger.empty() && (trig < 0 || !triggerSet_[trig])) continue;
    if (t.exitTime >= 0 && normalizedTime() < t.exitTime) continue;
    int to = FindState(t.to);
    if (to < 0) continue;
    // Only the trigger of the transition taken is used up; others that are set wait for a later
    // update.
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
    // The start is normally left out and the end included, so steps of 0.4 to 0.5 and 0.5 to 0.6
    // fire an event at 0.5 once. A new pass includes its start, or events at 0 would be lost.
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
  // The fade runs on the plain clock; the state's speed affects only the clip.
  if (fadeDuration_ > 0) fadeTime_ += dt;
  // A negative speed counts as 0, so clips never run backwards.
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
    // For a looping 1 s clip at 0.9 with 0.25 left, the first round fires events up to 1, then the
    // next covers 0 to 0.15. After 1,000 rounds in one update the leftover time is dropped.
    float end = time_ + remaining;
    bool wraps = c.loop && end >= c.length;
    float stop = wraps ? c.length : std::min(end, c.length);
    // The flag is copied and cleared before events run, because an event that enters a state sets
    // it again for the new clip and that must survive.
    bool fresh = freshPass_;
    freshPass_ = false;
    if (fresh || stop > time_) FireEvents(c, time_, stop, fresh);
    if (Gone() || enterCount_ != entered) return;  // an event moved the machine or ended it
    if (!wraps) {
      // A clip that does not loop rests at its length; later updates find nothing between time_
      // and stop, so its events do not repeat.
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
  // The weight of the new clip: 0.1 s into a 0.4 s fade it is 0.25, so a value going from 10 to 20
  // is written as 12.5.
  float w = fadeDuration_ > 0 ? std::min(fadeTime_ / fadeDuration_, 1.0f) : 1.0f;
  // Values are written on each update, even after the clip has ended, so changes made elsewhere to
  // a tracked property are overwritten while the state lasts.
  for (size_t i = 0; i < c.tracks.size(); ++i) {
    const AnimationTrack& t = c.tracks[i];
    std::array<float, 4> v;
    int count = 1;
    Sample(t, time_, v, count);
    // Active takes the new clip's value at once, since a half-blended on or off means nothing.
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
    // A missing or unknown entry falls back to the first state. No transition is tried in this
    // first update.
    int entry = controller.entry.empty() ? 0 : FindState(controller.entry);
    Enter(entry < 0 ? 0 : entry, 0);
  } else if (!TryTransitions(controller.anyState) && state_ >= 0) {
    // The state's own transitions are tried only if none from any state was taken, so at most one
    // happens per update.
    TryTransitions(controller.states[state_].transitions);
  }
  // The clock is picked after the transition, so a state just entered already uses its own clip's
  // choice of real or game time and moves on in this same update.
  Advance(ClockDelta());
  // An event may have destroyed the animator or its object, so this is checked before any value is
  // written.
  if (Gone()) return;
  Apply();
}

}  // namespace engine
