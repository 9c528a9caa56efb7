/*
 * Keeps the tweens of all objects in one vector, in start order, and advances them once per
 * Update. MoveTo and RotateAdd set the target and end value, Add fills in the parameters, and
 * Update takes each tween through its delay, Begin and repeated Apply calls. Ending or stopping a
 * tween only marks it dead; Compact erases the marked entries, but not while Update is walking the
 * vector, so a callback can stop tweens without shifting those still to be visited.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
  tweens_.reserve(16);
}
TweenSystem::~TweenSystem() = default;

TweenId TweenSystem::Add(Tween t, TweenParams& params) {
  t.id = nextId_++;
  t.duration = params.duration;
  t.speed = params.speed;
  t.delayLeft = std::max(0.0f, params.delay);
  t.ease = params.ease;
  t.loop = params.loop;
  t.name = std::move(params.name);
  t.callbackOwner = params.callbackOwner;
  t.callback = std::move(params.callback);
  tweens_.push_back(std::move(t));
  return TweenId{tweens_.back().id};
}

TweenId TweenSystem::MoveTo(GameObject& target, Vec2 worldXY, TweenParams params) {
  Tween t;
  t.target = Ref<GameObject>(&target);
  t.key = &target;
  t.kind = TweenKind::move;
  t.toXY = worldXY;
  return Add(std::move(t), params);
}

TweenId TweenSystem::RotateAdd(GameObject& target, float degrees, TweenParams params) {
  Tween t;
  t.target = Ref<GameObject>(&target);
  t.key = &target;
  t.kind = TweenKind::rotate;
  t.degrees = degrees;
  return Add(std::move(t), params);
}

// The key alone is not enough: a new object may get the address of a destroyed one, and the
// emptied weak `target` keeps the old tween from matching it.
std::vector<TweenInfo> TweenSystem::TweensOn(const GameObject& target) const {
  std::vector<TweenInfo> out;
  for (const Tween& t : tweens_)
    if (!t.dead && t.key == &target && t.target) out.push_back(TweenInfo{TweenId{t.id}, t.kind, t.name});
  return out;
}

std::vector<std::string> TweenSystem::NamesOn(const GameObject& target) const {
  std::vector<std::string> out;
  for (const Tween& t : tweens_)
    if (!t.dead && t.key == &target && t.target) out.push_back(t.name);
  return out;
}

int TweenSystem::CountOn(const GameObject& target) const {
  int n = 0;
  for (const Tween& t : tweens_)
    if (!t.dead && t.key == &target && t.target) ++n;
  return n;
}

bool TweenSystem::IsRunning(TweenId id) const {
  for (const Tween& t : tweens_)
    if (t.id == id.id) return !t.dead && t.target;
  return false;
}

size_t TweenSystem::RunningCount() const {
  size_t n = 0;
  for (const Tween& t : tweens_)
    if (!t.dead && t.target) ++n;
  return n;
}

bool TweenSystem::StopByName(const GameObject& target, std::string_view name) {
  for (Tween& t : tweens_)
    if (!t.dead && t.key == &target && t.target && t.name == name) {
      t.dead = true;
      // Compact may erase elements and so invalidate the loop's iterators; the loop has to be left
      // right after it.
      Compact();
      return true;
    }
  return false;
}

int TweenSystem::StopAll(const GameObject& target) {
  int n = 0;
  for (Tween& t : tweens_)
    if (!t.dead && t.key == &target && t.target) {
      t.dead = true;
      ++n;
    }
  if (n) Compact();
  return n;
}

void TweenSystem::Stop(TweenId id) {
  for (Tween& t : tweens_)
    if (t.id == id.id && !t.dead) {
      t.dead = true;
      Compact();
      return;
    }
}

void TweenSystem::Compact() {
  if (updating_) return;  // Update compacts when it is done
  std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

void TweenSystem::Begin(Tween& t, GameObject& o) {
  t.started = true;
  Transform& tr = o.transform();
  t.fromXY = tr.position().xy();
  t.fromRotation = tr.localRotation();
  if (t.speed > 0) {
    // A move from (0, 0) to (3, 4) at speed 2 takes 5 / 2 = 2.5 seconds. A zero distance gives
    // duration 0, which Update completes at once.
    const float amount = t.kind == TweenKind::move ? Vec2::Distance(t.fromXY, t.toXY) : std::fabs(t.degrees);
    t.duration = amount / t.speed;
  }
}

// Works from the start value each time instead of adding steps, so rounding errors do not build up
// from frame to frame.
void TweenSystem::Apply(const Tween& t, GameObject& o, float eased) {
  Transform& tr = o.transform();
  if (t.kind == TweenKind::move) {
    const Vec2 p = t.fromXY + (t.toXY - t.fromXY) * eased;
    tr.SetPosition(Vec3{p, tr.position().z});
  } else {
    tr.SetLocalRotation(t.fromRotation + t.degrees * eased);
  }
}

void TweenSystem::Update(float scaledDt) {
  // Written as a negation so that a NaN step is turned away too.
  if (!(scaledDt > 0) || tweens_.empty()) return;
  updating_ = true;
  // Tweens started by callbacks below are appended and wait for the next frame.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* t = &tweens_[i];
    if (t->dead) continue;
    GameObject* o = t->target.Get();
    if (!o || o->destroyed()) {
      t->dead = true;
      continue;
    }
    // Comes before the delay is counted, so an inactive object's delay stands still as well.
    if (!o->activeInHierarchy()) continue;

    float dt = scaledDt;
    if (t->delayLeft > 0) {
      if (dt < t->delayLeft) {
        t->delayLeft -= dt;
        continue;
      }
      // The rest of the frame goes into the motion: with 0.1 s of delay left and a 0.25 s step,
      // the tween advances 0.15 s.
      dt -= t->delayLeft;
      t->delayLeft = 0;
    }
    if (!t->started) Begin(*t, *o);

    t->elapsed += dt;
    const float d = t->duration;
    // A duration of 0 or less ends the tween here whatever its loop type, which also keeps the
    // divisions by `d` below from dividing by zero.
    if (d <= 0 || (t->loop == LoopType::none && t->elapsed >= d)) {
      // Done: the exact end value, then the callback (if its component is still there).
      Apply(*t, *o, 1);
      t->dead = true;
      // Moved into locals because a callback that starts a tween can reallocate the vector, which
      // would destroy the function while it runs.
      Ref<Component> owner = std::move(t->callbackOwner);
      std::function<void()> callback = std::move(t->callback);
      Component* c = owner.Get();
      if (callback && c && !c->destroyed()) callback();  // may append: `t` is stale after
      continue;
    }
    if (t->elapsed >= d) {
      // Whole cycles passed this frame; ping-pong flips direction once per cycle.
      const float cycles = std::floor(t->elapsed / d);
      // With d = 1, elapsed 2.5 is 2 cycles and leaves 0.5 in the same direction; elapsed 1.2 is 1
      // cycle and flips a ping-pong.
      t->elapsed -= cycles * d;
      if (t->loop == LoopType::pingPong && std::fmod(cycles, 2.0f) == 1.0f) t->backward = !t->backward;
    }
    const float p = t->elapsed / d;
    Apply(*t, *o, Ease(t->ease, t->backward ? 1 - p : p));
  }
  // Cleared before Compact, which would otherwise return without erasing anything.
  updating_ = false;
  Compact();
}

template <>
const FieldCodec& CodecFor<LoopType>() {
  static const std::shared_ptr<const FieldCodec> codec =
      MakeEnumCodec({{"none", 0}, {"loop", 1}, {"pingPong", 2}});
  return *codec;
}

}  // namespace engine
