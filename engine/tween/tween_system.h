// Value tweens: move an object's world x and y to a target, or add an angle to its
// rotation, over a duration or at a speed, after a delay, along an easing curve, once or
// repeating; named, with an optional completion callback.
//
//   TweenParams p;
//   p.duration = 0.9f;                          // or p.speed = 4 (units / degrees per s)
//   p.delay = 0.5f;
//   p.ease = EaseType::easeInOutSine;           // default: easeOutExpo
//   p.name = "movement";
//   p.OnComplete(this, &Platform::TweenCompleted);
//   engine().tweens()->MoveTo(gameObject(), target, p);
//
// Time. Tweens run on game time: the frame loop calls Update with the scaled frame time
// after the timed sequences (frame step 6), so they stand still at time scale 0. A tween
// started before that step in a frame advances in the same frame; one started from a
// tween's completion callback waits for the next frame. A tween whose object is inactive
// in the tree stands still until the object is active again.
//
// Start values. The delay counts first; when it has passed, the tween reads its start
// value (the object's world x and y, or its local rotation) and, for a tween by speed,
// its duration (distance / speed, or |angle| / speed). A turn adds `degrees` to the start
// rotation (objects turn about z only). z of a moved object is left as it is.
//
// Loops. LoopType::none ends at the target and then calls the completion callback.
// LoopType::loop jumps back to the start value and plays again, endlessly; pingPong plays
// forward, then the same curve backward to the start, endlessly. Looping tweens never
// complete and so never call their callback; they end only when stopped.
//
// Targets. Tweens hold their object weakly: a tween whose object has been destroyed (or
// handed to Engine::Destroy) ends silently, without its callback. The completion
// callback is held with a weak reference to its component: if that component is gone by
// then, nothing is called. A stopped tween calls nothing either.
//
// Bodies. A tween sets the Transform; the physics layer teleports the object's body to
// it at the next physics step.
//
// Callbacks run inside Update; they may start and stop tweens (of any object) freely.
// Owned by the Engine (Engine::tweens()); main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/ref.h"
#include "engine/tween/easing.h"

namespace engine {

class Engine;
class GameObject;

// In scene files: "none", "loop", "pingPong", or 0, 1, 2 (CodecFor<LoopType>()).
enum class LoopType : int { none = 0, loop = 1, pingPong = 2 };

enum class TweenKind : int { move = 0, rotate = 1 };

// Identifies a started tween; 0 is "none". Stale ids are harmless.
struct TweenId {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TweenId&) const = default;
};

struct TweenParams {
  // Seconds for the whole move (one cycle for loops); used when `speed` is not above 0.
  // At or below 0 the tween jumps to its end value when it starts and completes.
  float duration = 1;
  // World units per second (moves) or degrees per second (turns); used when above 0.
  float speed = 0;
  // Game seconds before the tween starts.
  float delay = 0;
  EaseType ease = EaseType::easeOutExpo;
  LoopType loop = LoopType::none;
  // Used by the name queries and StopByName; may be empty.
  std::string name;

  // Completion callback: `fn` is called once when a non-looping tween reaches its end,
  // provided `owner` still exists then.
  Ref<Component> callbackOwner;
  std::function<void()> callback;

  TweenParams& OnComplete(Component* owner, std::function<void()> fn) {
    callbackOwner = Ref<Component>(owner);
    callback = std::move(fn);
    return *this;
  }
  template <class C>
  TweenParams& OnComplete(C* owner, void (C::*fn)()) {
    return OnComplete(static_cast<Component*>(owner), [owner, fn] { (owner->*fn)(); });
  }
};

// What the queries report about a running tween.
struct TweenInfo {
  TweenId id;
  TweenKind kind;
  std::string name;
};

class TweenSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // Moves `target`'s world x and y to `worldXY`.
  TweenId MoveTo(GameObject& target, Vec2 worldXY, TweenParams params);
  // Adds `degrees` (counter-clockwise) to `target`'s local rotation.
  TweenId RotateAdd(GameObject& target, float degrees, TweenParams params);

  // Tweens on `target` that have not ended (waiting out their delay included), in the
  // order they were started.
  std::vector<TweenInfo> TweensOn(const GameObject& target) const;
  std::vector<std::string> NamesOn(const GameObject& target) const;
  int CountOn(const GameObject& target) const;
  bool HasTween(const GameObject& target) const { return CountOn(target) > 0; }
  bool IsRunning(TweenId id) const;

  // Stop without calling any callback and leave the object where it is.
  // StopByName stops the first tween (in start order) of `target` with that name and
  // returns whether there was one; StopAll returns how many it stopped.
  bool StopByName(const GameObject& target, std::string_view name);
  int StopAll(const GameObject& target);
  void Stop(TweenId id);

  // Every tween of the engine that has not ended.
  size_t RunningCount() const;

  // Advances every tween by `scaledDt` game seconds. Called by the frame loop only.
  void Update(float scaledDt);

 private:
  struct Tween {
    uint64_t id = 0;
    Ref<GameObject> target;
    const GameObject* key = nullptr;  // identity for queries; compared, never dereferenced
    TweenKind kind = TweenKind::move;
    Vec2 toXY;
    float degrees = 0;
    Vec2 fromXY;
    float fromRotation = 0;
    float duration = 1, speed = 0, delayLeft = 0, elapsed = 0;
    EaseType ease = EaseType::easeOutExpo;
    LoopType loop = LoopType::none;
    bool started = false;
    bool backward = false;  // second half of a ping-pong cycle
    bool dead = false;
    std::string name;
    Ref<Component> callbackOwner;
    std::function<void()> callback;
  };
  TweenId Add(Tween t, TweenParams& params);
  void Begin(Tween& t, GameObject& o);
  void Apply(const Tween& t, GameObject& o, float eased);
  void Compact();

  Engine& engine_;
  std::vector<Tween> tweens_;
  uint64_t nextId_ = 1;
  bool updating_ = false;
};

template <>
const FieldCodec& CodecFor<LoopType>();

}  // namespace engine
