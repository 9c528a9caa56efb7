// The frame's input state: keyboard, pointer, touches, window focus, quit requests and
// game pads. Owned by the Engine, which calls BeginFrame() once at the start of every
// frame; everything else reads the state of the current frame and may be called from any
// component callback. BeginFrame must not be called from a callback.
//
// Where events come from:
//   - UseSdlEvents(): SDL's event queue (window mode). Starts SDL's game-controller
//     subsystem for hot-plugged pads and reads an optional pad mapping file.
//   - SetSource(): any InputSource, e.g. a ScriptInputSource playing a script or a
//     recording (headless runs, replays). Needs no SDL at all.
//   - Inject(): events queued by hand (tests); they are applied at the next BeginFrame,
//     after the source's events.
// StartRecording() writes every frame's state changes as an input script (see
// input_script.h), so that playing the file back reproduces the same state frame by frame.
// Action sets (player_action_set.h) made with this Input register here; BeginFrame
// updates them, in the order they registered, once the frame's state is complete.
//
// Frame semantics. Down means "went from released to pressed during this frame's events",
// up the reverse, held the state after all of the frame's events. A key pressed and
// released within one frame reads down AND up this frame and not held. Repeated downs of a
// held key are ignored. The same holds for pointer buttons and pad buttons.
// Touches: a touch that ends in the frame it began is reported as Began in that frame and
// as Ended in the next, so that both phases are seen. Ended and Canceled touches are still
// in the list (and in touchCount()) in the frame they end, and gone in the next frame.
// Pads are listed in the order they were plugged in; a pad's state starts released and
// centred when it is plugged in; events for a pad id that is not plugged in are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/input_codes.h"
#include "engine/input/input_event.h"
#include "engine/input/input_source.h"
#include "engine/input/pad.h"
#include "engine/input/touch.h"
#include "engine/platform/data_folder.h"

namespace engine {

class SdlInputSource;
class InputRecorder;
class PlayerActionSet;

class Input {
 public:
  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // --- where events come from -------------------------------------------------------
  // Reads events from SDL from the next frame on (window mode). `padMappingFile` is an
  // optional file of SDL game-controller mappings: empty or missing is fine, a file that
  // SDL cannot read is logged and ignored. Returns nullptr (and logs) if SDL's
  // game-controller subsystem cannot start; the previous source is then kept.
  SdlInputSource* UseSdlEvents(const std::string& padMappingFile = {});
  // Replaces the source (nullptr: no source, only injected events). Owned by Input.
  void SetSource(std::unique_ptr<InputSource> source);
  InputSource* source() const { return source_.get(); }
  // Hands the source over to the caller (to wrap it, say, and give the wrapper back with
  // SetSource); until a new one is set, only injected events come in.
  std::unique_ptr<InputSource> TakeSource() { return std::move(source_); }
  // Queues an event for the next BeginFrame (applied after the source's events).
  void Inject(InputEvent event);
  // Puts the input into a state at once, between frames: everything released, no pads,
  // no touches, focused; then `held` is applied (key and button presses, pads plugged in
  // with their buttons and axes, the pointer's place) as the state the last frame ended
  // in, without down or up flags, and every action set is updated to it. So the next
  // frame sees those controls as held from before and none as pressed in it: a replay
  // that starts in the middle of a run begins with what the player was holding then.
  // Not to be called from inside BeginFrame (an action set's update).
  void ResetTo(const std::vector<InputEvent>& held);

  // --- recording ------------------------------------------------------------------
  // From the next BeginFrame on, notes each frame's state changes as an input script;
  // frame 0 is the first frame recorded. Returns false (and logs) when the folder of
  // `path` cannot be written. StopRecording writes the script to `path` at once,
  // atomically (WriteFileAtomically), and says why when it cannot; destruction writes it
  // too, logging a failure.
  bool StartRecording(const std::string& path);
  FileResult StopRecording();
  bool recording() const { return recording_ != nullptr; }

  // --- the frame ------------------------------------------------------------------
  // Clears last frame's down/up flags, takes this frame's events from the source and the
  // injected queue, applies them in order, records the result when recording, and then
  // updates every registered action set.
  void BeginFrame();

  // Action sets updated by BeginFrame, in registration order. Sets register and
  // unregister themselves (PlayerActionSet's constructor and destructor).
  const std::vector<PlayerActionSet*>& actionSets() const { return actionSets_; }

  // --- keyboard -------------------------------------------------------------------
  bool GetKey(Key k) const { return Flag(k, kHeld); }
  bool GetKeyDown(Key k) const { return Flag(k, kDown); }
  bool GetKeyUp(Key k) const { return Flag(k, kUp); }
  bool anyKeyDown() const { return anyKeyDown_; }
  // Some key other than `a` and `b` went down this frame.
  bool AnyKeyDownExcept(Key a, Key b = Key::None) const;

  // --- pointer (mouse) ------------------------------------------------------------
  Vec2 pointerPosition() const { return pointerPosition_; }  // window pixels, top left origin
  bool GetPointerButton(PointerButton b) const { return PointerFlag(b, kHeld); }
  bool GetPointerButtonDown(PointerButton b) const { return PointerFlag(b, kDown); }
  bool GetPointerButtonUp(PointerButton b) const { return PointerFlag(b, kUp); }

  // --- touches --------------------------------------------------------------------
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // 0 <= index < touchCount(), in the order the touches began.
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
  const std::vector<Touch>& touches() const { return touches_; }

  // --- focus and quit -------------------------------------------------------------
  bool hasFocus() const { return hasFocus_; }            // true until told otherwise
  bool focusGained() const { return focusGained_; }      // this frame
  bool focusLost() const { return focusLost_; }          // this frame
  bool quitRequested() const { return quitRequested_; }  // a quit request arrived this frame

  // --- pads -----------------------------------------------------------------------
  // Attached pads in the order they were plugged in. Valid until the next BeginFrame.
  const std::vector<Pad>& pads() const { return pads_; }
  const Pad* FindPad(int32_t instanceId) const;
  // Some button of some pad went down this frame.
  bool anyPadButtonDown() const;
  // Asks the source to rumble pad `padId` (see InputSource::Rumble); false when nothing
  // rumbles (no source, no such pad, no motors).
  bool Rumble(int32_t padId, float low, float high, uint32_t ms);

 private:
  static constexpr uint8_t kHeld = 1, kDown = 2, kUp = 4;
  bool Flag(Key k, uint8_t bit) const {
    auto i = static_cast<size_t>(k);
    return i < keys_.size() && (keys_[i] & bit);
  }
  bool PointerFlag(PointerButton b, uint8_t bit) const {
    auto i = static_cast<size_t>(b);
    return i < pointerButtons_.size() && (pointerButtons_[i] & bit);
  }
  void Apply(const InputEvent& e);
  void ApplyTouch(const InputEvent& e);
  Pad* FindPadMutable(int32_t instanceId);
  friend class PlayerActionSet;
  void RegisterActionSet(PlayerActionSet* set);
  void UnregisterActionSet(PlayerActionSet* set);

  std::unique_ptr<InputSource> source_;
  std::vector<InputEvent> injected_;
  std::vector<InputEvent> events_;          // this frame's events (kept to reuse capacity)
  std::vector<InputEvent> pendingTouches_;  // touch events held back to the next frame
  std::vector<InputEvent> carriedTouches_;

  std::array<uint8_t, kKeyCount> keys_{};
  bool anyKeyDown_ = false;
  Vec2 pointerPosition_;
  std::array<uint8_t, kPointerButtonCount> pointerButtons_{};
  std::vector<Touch> touches_;
  bool hasFocus_ = true, focusGained_ = false, focusLost_ = false;
  bool quitRequested_ = false;
  std::vector<Pad> pads_;
  std::vector<PlayerActionSet*> actionSets_;

  struct Recording;
  std::unique_ptr<Recording> recording_;
};

}  // namespace engine
