// A small animation state machine: named states that each play a clip, named triggers,
// transitions between states, and events that call operations at clip times.
//
// In a file, one component field holds the whole machine:
//   {"type": "Animator", "controller": {
//      "clips": [
//        {"name": "Squash", "length": 0.4, "loop": false, "realTime": false,
//         "tracks": [
//           {"target": "Pad/Spring", "property": "scaleY",
//            "keys": [[0, 1], [0.1, 0.4, "easeOutQuad"], [0.4, 1, "easeOutBack"]]},
//           {"property": "color", "keys": [[0, "#ffffff"], [0.4, [1, 0.8, 0.2]]]}],
//         "events": [{"time": 0.4, "operation": "Done", "component": "PadHelper"}]}],
//      "states": [
//        {"name": "Idle"},
//        {"name": "Hit", "clip": "Squash", "speed": 1,
//         "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.1}]}],
//      "anyState": [{"to": "Hit", "trigger": "Hit"}],
//      "triggers": ["Hit"],
//      "entry": "Idle"}}
//
// Clips. A track animates one property of one object: "target" is an object reference
// (default: the animator's own object). Properties: "position" [x, y], "positionX",
// "positionY" (local, z kept), "rotation" (local degrees), "scale" [x, y], "scaleX",
// "scaleY" (local), "color" [r, g, b] (alpha kept) or [r, g, b, a] or "#rrggbb(aa)",
// "alpha", and "active" (true/false, or a number above 0.5). Colour and alpha write the
// "color" field of the first component of the target that declares one (a sprite, a
// text, a UI image). A key is [time, value], [time, value, "ease"] or {"time", "value",
// "ease"}; times in clip seconds, in order; the ease (an engine/tween/easing.h curve,
// default "linear") shapes the way from the previous key to this one. Before the first
// key a track holds its first value, after the last its last; "active" steps. A clip's
// "length" defaults to its last key or event time. "loop" plays it again and again;
// otherwise it holds its end. "realTime" clips run on unscaled time, so they play on
// while the game is paused (time scale 0); all others run on game time.
//
// Events. {"time", "operation", "component", "argument"} calls a declared operation
// (FieldList::Operation) of a component on the animator's own object when the clip's
// time passes `time`: once per pass of the clip, a pass of a looping clip being one
// round, an event at 0 firing as the pass begins. Events run inside the animator's
// Update; they may set triggers, Play states, and create or destroy objects.
//
// States and transitions. The machine enters "entry" (default: the first state) on its
// first update. Each update it takes at most one transition: the "anyState" list first,
// then the current state's, each in order. A transition goes when its "trigger" is set
// (the trigger is then cleared) and, if it has an "exitTime", once the current state's
// normalised time (passes of its clip, 1.0 = one full pass) has reached it; one with an
// exit time only goes by itself. "duration" (seconds) cross-fades: the properties of the
// new clip move from where they were to the new clip's values over that time ("active"
// switches at once). A state's "speed" multiplies its clip's time. A transition to the
// current state starts it again.
//
// Triggers stay set until a transition takes them (one set while no transition from the
// current state uses it waits for a state that does), or until ResetTrigger. Setting an
// undeclared trigger or playing an unknown state logs one line and does nothing.
//
// The check refuses unknown states, clips and triggers, a state or clip named twice,
// keys out of order or of the wrong size for their property, events after the clip's
// end, a colour track whose target has no colour, and an event operation that no
// component of the animator's object declares.
//
// Operations files may bind: SetTrigger, ResetTrigger, Play (a state name) and Rewind.
//
// A disabled animator stands still (keeping its state and time) until enabled. Runs in
// the frame loop's Update step. Main thread only; do not destroy the animator from one
// of its own events (destroying its object is fine).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/operation_call.h"
#include "engine/scene/ref.h"
#include "engine/tween/easing.h"

namespace engine {

template <class S>
class StructFields;

enum class AnimProperty : int {
  position,
  positionX,
  positionY,
  rotation,
  scale,
  scaleX,
  scaleY,
  color,
  alpha,
  active
};

struct AnimationKey {
  float time = 0;
  float value[4] = {0, 0, 0, 0};
  int count = 0;  // numbers in `value`
  EaseType ease = EaseType::linear;
};

struct AnimationTrack {
  Ref<GameObject> target;  // null after load: the animator's object
  AnimProperty property = AnimProperty::positionX;
  std::vector<AnimationKey> keys;
  // Colour and alpha tracks: the component whose "color" field is written.
  Ref<Component> colorOwner;
  const FieldInfo* colorField = nullptr;
};

struct AnimationEvent {
  float time = 0;
  OperationCall call;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds; 0: the last key or event time
  bool loop = false;
  bool realTime = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
  static void DeclareFields(StructFields<AnimationClip>& f);
};

struct AnimatorTransition {
  std::string to;
  std::string trigger;  // empty: none
  float exitTime = -1;  // normalised time of the current state; below 0: none
  float duration = 0;   // cross-fade seconds
  static void DeclareFields(StructFields<AnimatorTransition>& f);
};

struct AnimatorState {
  std::string name;
  std::string clip;  // empty: the state animates nothing
  float speed = 1;
  std::vector<AnimatorTransition> transitions;
  static void DeclareFields(StructFields<AnimatorState>& f);
};

struct AnimatorController {
  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyState;
  std::vector<std::string> triggers;
  std::string entry;  // empty: the first state
  static void DeclareFields(StructFields<AnimatorController>& f);
  // Names that refer to nothing, in file terms ("" when sound).
  std::string Problem() const;
};

class Animator : public Component {
 public:
  static void DeclareFields(FieldList<Animator>& f);

  AnimatorController controller;

  void SetTrigger(std::string_view trigger);
  void ResetTrigger(std::string_view trigger);
  bool IsTriggerSet(std::string_view trigger) const;
  // Jumps to `state` at the start of its clip, without a cross-fade.
  void Play(std::string_view state);
  void CrossFade(std::string_view state, float duration);
  // Back to the start: disables the animator and clears its triggers; once enabled again
  // it enters its entry state anew (a breaking platform that has come back, ready to
  // break again). What it last wrote stays as it is.
  void Rewind();

  // "" before the first update (and when the machine has no states).
  const std::string& currentState() const;
  // Seconds into the current pass of the current state's clip.
  float stateTime() const { return time_; }
  // Passes of the current clip so far plus the share of this one (1 for a state without
  // a clip, or a finished clip that does not loop).
  float normalizedTime() const;
  bool inTransition() const { return fadeDuration_ > 0 && fadeTime_ < fadeDuration_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  int FindState(std::string_view name) const;
  int FindClip(std::string_view name) const;
  int FindTrigger(std::string_view name) const;
  void Enter(int state, float fade);
  bool TryTransitions(const std::vector<AnimatorTransition>& list);
  void Advance(float dt);
  void FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveFrom);
  void Apply();
  void ResolveTracks();
  float ClockDelta() const;
  bool Gone() const;
  // The operations files may bind.
  void SetTriggerByName(const std::string& t) { SetTrigger(t); }
  void ResetTriggerByName(const std::string& t) { ResetTrigger(t); }
  void PlayByName(const std::string& s) { Play(s); }

  int state_ = -1;
  int clip_ = -1;
  float time_ = 0;
  int passes_ = 0;
  bool freshPass_ = true;  // events at the pass's start time have not run yet
  bool started_ = false;
  uint64_t enterCount_ = 0;  // states entered so far
  std::vector<bool> triggerSet_;
  std::vector<int> stateClip_;  // clip index per state, -1 none
  // Cross-fade: values the new clip's tracks had when it began.
  float fadeTime_ = 0, fadeDuration_ = 0;
  std::vector<std::array<float, 4>> fadeFrom_;
};

template <>
const FieldCodec& CodecFor<AnimationKey>();
template <>
const FieldCodec& CodecFor<AnimationTrack>();
template <>
const FieldCodec& CodecFor<AnimationEvent>();
template <>
const FieldCodec& CodecFor<AnimationClip>();
template <>
const FieldCodec& CodecFor<AnimatorTransition>();
template <>
const FieldCodec& CodecFor<AnimatorState>();
template <>
const FieldCodec& CodecFor<AnimatorController>();

}  // namespace engine
