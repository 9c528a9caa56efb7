/*
 * Compares each frame's input state with the state kept from the previous frame and writes a
 * script line for each difference. Capture goes through pads, keys, pointer, touches, focus and
 * quit in that order; Transitions works out the presses and releases, Line writes the text, and
 * the kept state is then updated for the next call. StartFrom runs the same pass with output
 * switched off, which sets the baseline.
 */
#include "engine/input/input_recorder.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace engine {
namespace {

// Emits the presses and releases that take a control from `prev` to `held` while
// showing the frame's down/up flags: e.g. released before, down and up this frame, and
// held now is press, release, press.
template <class PressFn, class ReleaseFn>
void Transitions(bool prev, bool down, bool up, bool held, PressFn press, ReleaseFn release) {
  // s follows the state a replay would have after the lines so far. With prev true, down and up
  // both set and held false, the result is release, press, release: the last line closes the gap
  // to held.
  bool s = prev;
  if (!s) {
    if (down) press(), s = true;
    if (up && s) release(), s = false;
  } else {
    if (up) release(), s = false;
    if (down && !s) press(), s = true;
  }
  if (s != held) held ? press() : release();
}

}  // namespace

void InputRecorder::Line(const std::string& text) {
  // Returning before wrote_ is set also keeps a silent Capture from flushing the stream.
  if (silent_) return;
  out_ << text << '\n';
  wrote_ = true;
}

void InputRecorder::StartFrom(const Input& input) {
  silent_ = true;
  Capture(input);
  silent_ = false;
  // Must come after Capture, which has just counted a frame of its own.
  frame_ = 0;
}

void InputRecorder::Capture(const Input& in) {
  const int f = frame_;
  auto emit = [&](const InputEvent& e) { Line(InputScript::FormatLine(f, e)); };
  wrote_ = false;

  // Pads: unplugged ones first, then (re)plugged ones with their fresh state, in list order.
  const std::vector<Pad>& pads = in.pads();
  // A pad that was pulled and plugged in again within one frame is still in the list, so
  // connectedThisFrame is what gives it a disconnect line before its new connect line.
  for (const PadState& old : pads_) {
    auto it = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.instanceId() == old.id; });
    if (it == pads.end() || it->connectedThisFrame()) emit(InputEvent::PadDisconnect(old.id));
  }
  nextPads_.clear();
  for (const Pad& p : pads) {
    PadState base;
    auto old =
        std::find_if(pads_.begin(), pads_.end(), [&](const PadState& s) { return s.id == p.instanceId(); });
    if (old != pads_.end() && !p.connectedThisFrame()) {
      base = *old;
    } else {
      // A fresh base has all buttons up and all axes at 0, so a button already held at connection
      // gets its own down line after the connect line.
      base.id = p.instanceId();
      base.name = p.name();
      emit(InputEvent::PadConnect(p.instanceId(), p.name(), p.family()));
    }
    for (int b = 0; b < kPadButtonCount; ++b) {
      auto button = static_cast<PadButton>(b);
      Transitions(
          base.held[b], p.GetButtonDown(button), p.GetButtonUp(button), p.GetButton(button),
          [&] { emit(InputEvent::PadDown(p.instanceId(), button)); },
          [&] { emit(InputEvent::PadUp(p.instanceId(), button)); });
      base.held[b] = p.GetButton(button);
    }
    for (int a = 0; a < kPadAxisCount; ++a) {
      float v = p.GetAxis(static_cast<PadAxis>(a));
      if (v != base.axes[a]) emit(InputEvent::PadAxisMove(p.instanceId(), static_cast<PadAxis>(a), v));
      base.axes[a] = v;
    }
    nextPads_.push_back(std::move(base));
  }
  // pads_ had to stay intact during the loop, as it is searched for each pad's old state. Pads
  // that are gone were not copied over and drop out here.
  pads_.swap(nextPads_);

  for (int k = 1; k < kKeyCount; ++k) {
    auto key = static_cast<Key>(k);
    Transitions(
        keys_[k], in.GetKeyDown(key), in.GetKeyUp(key), in.GetKey(key),
        [&] { emit(InputEvent::KeyDown(key)); }, [&] { emit(InputEvent::KeyUp(key)); });
    keys_[k] = in.GetKey(key);
  }

  // Written before the buttons, so on replay a press finds the pointer already at this frame's
  // position.
  if (in.pointerPosition() != pointer_) {
    pointer_ = in.pointerPosition();
    emit(InputEvent::PointerMove(pointer_.x, pointer_.y));
  }
  for (int b = 0; b < kPointerButtonCount; ++b) {
    auto button = static_cast<PointerButton>(b);
    Transitions(
        pointerButtons_[b], in.GetPointerButtonDown(button), in.GetPointerButtonUp(button),
        in.GetPointerButton(button), [&] { emit(InputEvent::PointerDown(button)); },
        [&] { emit(InputEvent::PointerUp(button)); });
    pointerButtons_[b] = in.GetPointerButton(button);
  }

  for (const Touch& t : in.touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        emit(InputEvent::TouchBegin(t.id, t.position.x, t.position.y));
        break;
      case TouchPhase::Moved:
        emit(InputEvent::TouchMove(t.id, t.position.x, t.position.y));
        break;
      case TouchPhase::Ended:
        emit(InputEvent::TouchEnd(t.id, t.position.x, t.position.y));
        break;
      case TouchPhase::Canceled:
        emit(InputEvent::TouchCancel(t.id, t.position.x, t.position.y));
        break;
      case TouchPhase::Stationary:
        break;
    }
  }

  Transitions(
      focus_, in.focusGained(), in.focusLost(), in.hasFocus(), [&] { emit(InputEvent::FocusGained()); },
      [&] { emit(InputEvent::FocusLost()); });
  focus_ = in.hasFocus();
  if (in.quitRequested()) emit(InputEvent::Quit());

  if (wrote_) out_.flush();
  // Counts frames without lines too, so the numbers in the script match the calls to Capture.
  ++frame_;
}

}  // namespace engine
