// The animator's file form: the codecs that read and check a controller (clips, tracks,
// keys, events, states, transitions) and the declared fields. The runtime is animator.cpp.
#include "engine/anim/animator_file.h"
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
  // A colour's fourth number, its alpha, is optional. The default covers the one-number
  // properties: single axes, rotation, alpha and active. A new property that takes more numbers
  // needs its own case here, or its keys are refused in TrackCodec::Read.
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

// The enum value is the index into the table, so the names must stand in the order of
// AnimProperty's values, with no gaps.
const char* PropertyName(AnimProperty p) {
  static const char* const kNames[] = {"position", "positionX", "positionY", "rotation", "scale",
                                       "scaleX",   "scaleY",    "color",     "alpha",    "active"};
  return kNames[static_cast<int>(p)];
}

// Tries each property up to active, which must therefore stay the last enum value. The match is
// exact and case-sensitive, and `out` is left alone when nothing matches.
bool ParseProperty(const std::string& s, AnimProperty& out) {
  for (int i = 0; i <= static_cast<int>(AnimProperty::active); ++i)
    if (s == PropertyName(static_cast<AnimProperty>(i))) {
      out = static_cast<AnimProperty>(i);
      return true;
    }
  return false;
}

// Brings the array and object forms of a key down to the same three pointers, then checks time,
// value and ease once for both. The codec does not know which property the key belongs to, so it
// only records how many numbers it found in `count`; TrackCodec::Read compares that with the
// property.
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
      // Extra keys are refused, so a misspelt "eas" is reported instead of silently leaving the
      // key with its default ease.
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
    // A bool becomes 1 or 0 with a count of 1, which lets an "active" track be written with true
    // and false.
    if (value->is_boolean()) {
      k.value[0] = value->get<bool>() ? 1.0f : 0.0f;
      k.count = 1;
    } else if (value->is_number()) {
      if (!CodecFor<float>().Read(*value, &k.value[0], ctx, error)) return false;
      k.count = 1;
    } else if (value->is_string()) {
      // A colour string always gives four numbers. It fits a color track, but on a position track
      // the count of 4 fails the track's check.
      Color c;
      if (!CodecFor<Color>().Read(*value, &c, ctx, error)) return false;
      k.value[0] = c.r, k.value[1] = c.g, k.value[2] = c.b, k.value[3] = c.a;
      // The upper bound keeps the loop inside the four numbers that a key's value holds. A
      // one-element array is refused; a single number is written bare.
      k.count = 4;
    } else if (value->is_array() && value->size() >= 2 && value->size() <= 4) {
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
    // Without an ease the key keeps the default that AnimationKey gives it.
    if (ease && !CodecFor<EaseType>().Read(*ease, &k.ease, ctx, error)) {
      error = "key ease: " + error;
      return false;
    }
    // The key is built in a local and stored only after every check, so a failed read leaves the
    // field as it was. A null field means the caller wants the checks alone.
    if (field) *static_cast<AnimationKey*>(field) = k;
    return true;
  }
};

// Reads a track in dependent steps: the property first, since it decides whether the target needs
// a colour and how many numbers each key must have, then the target, then the keys. As in
// KeyCodec, the result reaches the field only when all of it has passed.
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
      // A wrong string is quoted back as written; for another JSON type only its kind is named. A
      // missing property adds nothing to the message.
      if (prop != v.end()) error += ", got " + (prop->is_string() ? prop->dump() : JsonKindName(*prop));
      return false;
    }
    auto target = v.find("target");
    GameObject* object = nullptr;
    std::vector<const ComponentType*> types;
    std::vector<Component*> components;
    // A missing target is passed on as a null pointer, which stands for the animator's own object.
    // That differs from a target written as JSON null, which is refused below.
    if (!ctx.ResolveObjectComponents(target != v.end() ? &*target : nullptr, object, types, components,
                                     error)) {
      error = "track \"target\": " + error;
      return false;
    }
    if (target != v.end() && target->is_null()) {
      error = "track \"target\": null (leave it out for the animator's own object)";
      return false;
    }
    t.target = object;
    // Both colour and alpha tracks write through a component's "color" field, so it is looked up
    // here, and a target without one fails at load instead of during play.
    if (t.property == AnimProperty::color || t.property == AnimProperty::alpha) {
      int k = AnimColorComponent(types, t.colorField);
      if (k < 0) {
        error = std::string("track \"") + PropertyName(t.property) +
                "\": the target has no component with a colour";
        return false;
      }
      // There may be fewer component instances than types. The owner is set only when the index
      // has an instance; otherwise it keeps its default while colorField is still set.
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
    if (t.keys.empty()) {
      error = "track \"keys\": a track needs at least one key";
      return false;
    }
    // Now that the property and the keys are both known, each key's count is checked. A color key
    // of [1, 0.5] has 2 values and is refused, because the property takes 3 or 4.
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
      // Keys must be in time order, but equal times are allowed: 0, 0.5, 0.5 passes, while 0, 0.5,
      // 0.3 is refused at key 2. Key numbers in these messages count from 0.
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
    if (!CodecFor<float>().Read(*time, &e.time, ctx, error) || e.time < 0) {
      error = "event \"time\": " + (error.empty() ? "negative" : error);
      return false;
    }
    // The call's own keys sit in the same JSON object as the event's, so "time" is named here as a
    // key that belongs to the event.
    if (!ReadOperationCall(v, &e.call, ctx, error, /*allowObject=*/false, {"time"})) {
      error = "event: " + error;
      return false;
    }
    if (field) *static_cast<AnimationEvent*>(field) = std::move(e);
    return true;
  }
};

// Checks the clip's times against its length and fills in a length of 0. It changes the clip, so
// it has to run after the tracks and events have been read.
bool ValidateClip(AnimationClip& c, LoadContext&, std::string& error) {
  float end = 0;
  for (const AnimationTrack& t : c.tracks)
    for (const AnimationKey& k : t.keys) end = std::max(end, k.time);
  for (const AnimationEvent& e : c.events) end = std::max(end, e.time);
  if (c.length < 0) {
    error = "clip \"" + c.name + "\": negative length";
    return false;
  }
  // Only events are held to a written length; keys may lie beyond it. With length 1.5, an event at
  // 2 is refused but a key at 2 is accepted.
  if (c.length > 0)
    for (const AnimationEvent& e : c.events)
      if (e.time > c.length) {
        error = "clip \"" + c.name + "\": an event at " + std::to_string(e.time) + " s is after its end (" +
                std::to_string(c.length) + " s)";
        return false;
      }
  // Negative lengths have already returned, so this is the length of 0: the clip then ends at its
  // latest key or event. Keys up to 1.5 and an event at 2 give 2; a clip with neither stays at 0.
  if (c.length <= 0) c.length = end;
  return true;
}

// Compares each item with those before it. States refer to clips, and transitions to states, by
// name alone, so a repeated name would make such a reference ambiguous.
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

// Problem() returns text, empty when all is well; this turns it into the bool and error that
// StructCodec expects from a validator.
bool ValidateController(AnimatorController& c, LoadContext&, std::string& error) {
  error = c.Problem();
  return error.empty();
}

}  // namespace

// The first component of `types` whose type declares a colour field named "color".
int AnimColorComponent(const std::vector<const ComponentType*>& types, const FieldInfo*& field) {
  field = nullptr;
  for (size_t k = 0; k < types.size(); ++k) {
    // A null entry is skipped but still counts, so the returned index stays in step with the
    // caller's list of components.
    if (!types[k]) continue;
    const FieldInfo* f = types[k]->FindField("color");
    // The codec's address identifies the field's type. A "color" field of another type does not
    // match, and the search goes on to the next component.
    if (f && f->codec == &CodecFor<Color>()) {
      field = f;
      return static_cast<int>(k);
    }
  }
  return -1;
}

// The quoted names are the keys in files, so changing one breaks files that use it. Only the name
// must be given; a length of 0 is worked out later by ValidateClip.
void AnimationClip::DeclareFields(StructFields<AnimationClip>& f) {
  f.Field("name", &AnimationClip::name)
      .Required()
      .Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("realTime", &AnimationClip::realTime)
      .Field("tracks", &AnimationClip::tracks)
      .Field("events", &AnimationClip::events);
}

// Only "to" is required here. The rule that a transition needs a trigger or an exit time spans two
// fields, so Problem() checks it.
void AnimatorTransition::DeclareFields(StructFields<AnimatorTransition>& f) {
  f.Field("to", &AnimatorTransition::to)
      .Required()
      .Field("trigger", &AnimatorTransition::trigger)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .Field("duration", &AnimatorTransition::duration);
}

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

// Returns the first problem found, or an empty string. The lambdas share `error` by reference,
// which is why a failed check is followed by returning it. No field is required, so a wholly empty
// controller passes.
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
      // A negative exitTime counts as not given. With no trigger, an exitTime of 0.9 passes and -1
      // is refused; with a declared trigger, -1 is fine.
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
    // A state may have no clip, but a clip it names must exist.
    if (!s.clip.empty() &&
        std::none_of(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == s.clip; }))
      return "state \"" + s.name + "\": no clip \"" + s.clip + "\"";
    if (!checkTransitions(s.transitions, "\"" + s.name + "\"")) return error;
  }
  if (!checkTransitions(anyState, "any state")) return error;
  // An empty entry is accepted; only a name that matches no state is an error.
  if (!entry.empty() && !hasState(entry)) return "entry: no state \"" + entry + "\"";
  if (states.empty() && !clips.empty()) return "clips without any state to play them";
  return "";
}

// Each codec below is a function-local static: made on first use, then the same object at the same
// address for every caller, so fields may keep pointers to it.
template <>
const FieldCodec& CodecFor<AnimationKey>() {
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
// Transitions and states get no validator of their own, because their names can only be checked
// against the whole controller's lists, in Problem().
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

// The operation names are the ones files use, and they differ from the ByName methods they are
// bound to. Renaming a method is harmless to files; renaming a string is not.
void Animator::DeclareFields(FieldList<Animator>& f) {
  f.Field("controller", &Animator::controller)
      .Operation("SetTrigger", &Animator::SetTriggerByName)
      .Operation("ResetTrigger", &Animator::ResetTriggerByName)
      .Operation("Play", &Animator::PlayByName)
      .Operation("Rewind", &Animator::Rewind);
}

}  // namespace engine
