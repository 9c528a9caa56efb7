/*
 * Turns a stream of input events into per-frame state: held, down and up flags for keys, pointer
 * buttons and pads, plus touches, focus and quit. BeginFrame ages the last frame's state, applies
 * held-back touches, then the source's events, then injected ones, and lastly runs the recorder
 * and the registered action sets on the result. Apply is the switch that handles an event, handing
 * touches to ApplyTouch, which may postpone one so that each touch phase lasts a frame. ResetTo
 * rebuilds the state from a list of events without leaving press or release edges.
 */
#include "engine/input/input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <sstream>
#include <utility>

#include "engine/input/input_recorder.h"
#include "engine/input/player_action_set.h"
#include "engine/input/sdl_input_source.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"

namespace engine {
namespace {
// Touch events held back to a later frame are bounded, so a source that floods one
// finger id cannot grow the queue without end; beyond this they are dropped.
constexpr size_t kMaxPendingTouchEvents = 64;

bool IsTrigger(PadAxis a) {
  return a == PadAxis::TriggerLeft || a == PadAxis::TriggerRight;
}

// Press/release on a held/down/up flag byte, shared by keys and pointer buttons.
void Press(uint8_t& f, uint8_t held, uint8_t down) {
  // A press while already held changes nothing, so repeated key-down events give one down edge.
  if (!(f & held)) f |= held | down;
}
void Release(uint8_t& f, uint8_t held, uint8_t up) {
  // The down flag is left alone: a key pressed and released within one frame ends it with down and
  // up both set and held clear.
  if (f & held) f = static_cast<uint8_t>((f & ~held) | up);
}
}  // namespace

// The recorder writes through a reference to `text`, so the struct lives on the heap, where `text`
// keeps its address while ownership moves. `recorder` is declared last and so is destroyed first.
struct Input::Recording {
  std::string path;
  std::ostringstream text;
  std::unique_ptr<InputRecorder> recorder;
};

Input::Input() {
  touches_.reserve(16);
  pads_.reserve(8);
}

// Sets are not owned and may outlive this object, so their back pointers are cleared.
Input::~Input() {
  if (FileResult r = StopRecording(); !r) Log::Error("input: recording not written: " + r.error);
  for (PlayerActionSet* set : actionSets_) set->input_ = nullptr;
}

// Adding a set twice keeps one entry, so it updates once a frame. BeginFrame and ResetTo loop over
// this list while calling Update, so a set must not register or unregister from there.
void Input::RegisterActionSet(PlayerActionSet* set) {
  if (std::find(actionSets_.begin(), actionSets_.end(), set) == actionSets_.end()) actionSets_.push_back(set);
}

void Input::UnregisterActionSet(PlayerActionSet* set) {
  actionSets_.erase(std::remove(actionSets_.begin(), actionSets_.end(), set), actionSets_.end());
}

// On failure the current source stays in place. The returned pointer is owned by this object and
// dies when the source is replaced.
SdlInputSource* Input::UseSdlEvents(const std::string& padMappingFile) {
  auto sdl = SdlInputSource::Create(padMappingFile);
  if (!sdl) return nullptr;
  SdlInputSource* raw = sdl.get();
  source_ = std::move(sdl);
  return raw;
}

void Input::SetSource(std::unique_ptr<InputSource> source) {
  source_ = std::move(source);
}

// The event waits for the next BeginFrame; a ResetTo before that discards it.
void Input::Inject(InputEvent event) {
  injected_.push_back(std::move(event));
}

bool Input::StartRecording(const std::string& path) {
  // Any running recording is ended and written first, even if the new path is then refused.
  if (FileResult r = StopRecording(); !r) Log::Error("input: recording not written: " + r.error);
  const size_t slash = path.find_last_of('/');
  // "runs/a.txt" gives "runs", "/a.txt" gives "/", and "a.txt" gives ".".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (path.empty() || ::access(folder.c_str(), W_OK) != 0) {
    Log::Error("input: cannot write a recording to " + (path.empty() ? std::string("an empty path") : path) +
               ": " + std::strerror(path.empty() ? ENOENT : errno));
    return false;
  }
  auto rec = std::make_unique<Recording>();
  rec->path = path;
  rec->text << "# gravball input recording\n";
  rec->recorder = std::make_unique<InputRecorder>(rec->text);
  recording_ = std::move(rec);
  Log::Info("input: recording to " + path);
  return true;
}

FileResult Input::StopRecording() {
  if (!recording_) return {};
  // Moving it out first means recording has stopped even if the write fails. The text stays in
  // memory until this point, so no file appears earlier.
  std::unique_ptr<Recording> rec = std::move(recording_);
  const std::string text = rec->text.str();
  return WriteFileAtomically(
      rec->path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void Input::BeginFrame() {
  for (auto& k : keys_) k &= kHeld;
  anyKeyDown_ = false;
  for (auto& b : pointerButtons_) b &= kHeld;
  focusGained_ = focusLost_ = quitRequested_ = false;
  for (Pad& p : pads_) {
    p.down_ = p.up_ = 0;
    p.connectedThisFrame_ = false;
  }
  // Must run before new events are applied: finished touches have now been seen for a frame, and
  // removing them frees their ids.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;

  // Touch events held back last frame come first: they happened before this frame's.
  carriedTouches_.swap(pendingTouches_);
  // ApplyTouch may hold events back again, so the loop reads one list while this one refills.
  // Begin, end, begin of one finger in a single frame spreads over three: Began, then Ended, then
  // a new Began.
  pendingTouches_.clear();
  for (const InputEvent& e : carriedTouches_) ApplyTouch(e);
  carriedTouches_.clear();

  events_.clear();
  if (source_) source_->Poll(events_);
  for (InputEvent& e : injected_) events_.push_back(std::move(e));
  injected_.clear();
  for (const InputEvent& e : events_) Apply(e);

  if (recording_) recording_->recorder->Capture(*this);

  // The actions read the finished frame state, so they see the same frame the
  // components will.
  for (PlayerActionSet* set : actionSets_) set->Update(*this);
}

void Input::ResetTo(const std::vector<InputEvent>& held) {
  for (auto& k : keys_) k = 0;
  for (auto& b : pointerButtons_) b = 0;
  pads_.clear();
  touches_.clear();
  pendingTouches_.clear();
  carriedTouches_.clear();
  injected_.clear();
  hasFocus_ = true;
  for (const InputEvent& e : held)
    if (e.type != InputEvent::Type::TouchBegin && e.type != InputEvent::Type::TouchMove &&
        e.type != InputEvent::Type::TouchEnd && e.type != InputEvent::Type::TouchCancel &&
        e.type != InputEvent::Type::Quit)
      Apply(e);
  // Apply marks what it presses as newly down; dropping the edges makes those keys read as held
  // all along.
  for (auto& k : keys_) k &= kHeld;
  for (auto& b : pointerButtons_) b &= kHeld;
  anyKeyDown_ = false;
  focusGained_ = focusLost_ = quitRequested_ = false;
  for (Pad& p : pads_) {
    p.down_ = p.up_ = 0;
    p.connectedThisFrame_ = false;
  }
  for (PlayerActionSet* set : actionSets_) set->Update(*this);
}

bool Input::Rumble(int32_t padId, float low, float high, uint32_t ms) {
  if (!source_ || !FindPad(padId)) return false;
  return source_->Rumble(padId, std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f), ms);
}

// The pointer leads into `pads_`, so a later connect, disconnect or reset can invalidate it.
const Pad* Input::FindPad(int32_t instanceId) const {
  for (const Pad& p : pads_)
    if (p.instanceId_ == instanceId) return &p;
  return nullptr;
}

Pad* Input::FindPadMutable(int32_t instanceId) {
  for (Pad& p : pads_)
    if (p.instanceId_ == instanceId) return &p;
  return nullptr;
}

bool Input::AnyKeyDownExcept(Key a, Key b) const {
  if (!anyKeyDown_) return false;
  for (size_t i = 0; i < keys_.size(); ++i)
    if ((keys_[i] & kDown) && i != static_cast<size_t>(a) && i != static_cast<size_t>(b)) return true;
  return false;
}

bool Input::anyPadButtonDown() const {
  for (const Pad& p : pads_)
    if (p.anyButtonDown()) return true;
  return false;
}

void Input::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp: {
      auto i = static_cast<size_t>(e.key);
      if (e.key == Key::None || i >= keys_.size()) return;
      if (e.type == T::KeyDown) {
        // Read before Press, which sets the held flag.
        bool wasHeld = keys_[i] & kHeld;
        Press(keys_[i], kHeld, kDown);
        if (!wasHeld) anyKeyDown_ = true;
      } else {
        Release(keys_[i], kHeld, kUp);
      }
      return;
    }
    case T::PointerMove:
      pointerPosition_ = {e.x, e.y};
      return;
    case T::PointerDown:
    case T::PointerUp: {
      auto i = static_cast<size_t>(e.pointerButton);
      if (i >= pointerButtons_.size()) return;
      if (e.type == T::PointerDown)
        Press(pointerButtons_[i], kHeld, kDown);
      else
        Release(pointerButtons_[i], kHeld, kUp);
      return;
    }
    case T::TouchBegin:
    case T::TouchMove:
    case T::TouchEnd:
    case T::TouchCancel:
      ApplyTouch(e);
      return;
    case T::FocusGained:
      // Flags are raised only on a real change of focus. Held keys and buttons are not released
      // here.
      if (!hasFocus_) hasFocus_ = focusGained_ = true;
      return;
    case T::FocusLost:
      if (hasFocus_) {
        hasFocus_ = false;
        focusLost_ = true;
      }
      return;
    case T::Quit:
      quitRequested_ = true;
      return;
    case T::PadConnect: {
      // A second connect for a plugged-in id starts that pad afresh, as an unplug and a
      // plug would; SDL never does this, but scripts may.
      auto it =
          std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instanceId_ == e.padId; });
      if (it != pads_.end()) pads_.erase(it);
      Pad& p = pads_.emplace_back(e.padId, e.name.empty() ? std::string("Unknown") : e.name, e.padFamily);
      p.connectedThisFrame_ = true;
      return;
    }
    case T::PadDisconnect: {
      auto it =
          std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instanceId_ == e.padId; });
      // The pad goes with its held buttons, so no up edge is seen for them.
      if (it != pads_.end()) pads_.erase(it);
      return;
    }
    case T::PadDown:
    case T::PadUp: {
      Pad* p = FindPadMutable(e.padId);
      auto b = static_cast<int>(e.padButton);
      if (!p || b < 0 || b >= kPadButtonCount) return;
      // One bit per button: button 3 uses mask 8.
      uint32_t bit = 1u << b;
      if (e.type == T::PadDown) {
        if (!(p->held_ & bit)) {
          p->held_ |= bit;
          p->down_ |= bit;
        }
      } else if (p->held_ & bit) {
        p->held_ &= ~bit;
        p->up_ |= bit;
      }
      return;
    }
    case T::PadAxisMove: {
      Pad* p = FindPadMutable(e.padId);
      auto a = static_cast<int>(e.padAxis);
      if (!p || a < 0 || a >= kPadAxisCount) return;
      float v = e.value;
      // std::clamp would let NaN through, since its comparisons are all false.
      if (!(v == v)) v = 0;  // NaN reads as centred
      // A trigger at -0.4 becomes 0, while a stick axis at -1.7 becomes -1.
      p->axes_[a] = std::clamp(v, IsTrigger(e.padAxis) ? 0.0f : -1.0f, 1.0f);
      return;
    }
  }
}

void Input::ApplyTouch(const InputEvent& e) {
  using T = InputEvent::Type;
  auto defer = [&] {
    if (pendingTouches_.size() < kMaxPendingTouchEvents)
      pendingTouches_.push_back(e);
    else
      Log::Debug("input: too many held-back touch events; one dropped");
  };
  // Once one event of a finger is held back, the rest of that finger's events follow it.
  for (const InputEvent& p : pendingTouches_)
    if (p.touchId == e.touchId) return defer();

  Touch* t = nullptr;
  for (Touch& candidate : touches_)
    if (candidate.id == e.touchId) t = &candidate;
  // A touch that finished this frame stays listed until the next BeginFrame, but takes no more
  // changes.
  bool over = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
  Vec2 pos{e.x, e.y};

  switch (e.type) {
    case T::TouchBegin:
      if (!t) {
        touches_.push_back(Touch{e.touchId, TouchPhase::Began, pos});
      } else if (over) {
        defer();  // the same id touches again after lifting this frame: a new touch next frame
      } else {
        t->position = pos;  // a second begin of a finger that is down reads as a move
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      }
      return;
    case T::TouchMove:
      // A move for an unknown finger is dropped and does not start a touch.
      if (!t || over) return;
      t->position = pos;
      if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      return;
    case T::TouchEnd:
    case T::TouchCancel:
      if (!t || over) return;
      if (t->phase == TouchPhase::Began) return defer();  // let Began be seen for one frame
      t->position = pos;
      t->phase = e.type == T::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      return;
    default:
      return;
  }
}

}  // namespace engine
