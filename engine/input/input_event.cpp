/*
 * Builds the value objects that carry one input happening each. The public factories start from a
 * default event through Make, MakeTouch or MakePad, fill in just the fields their type uses, and
 * return it by value. They keep no state and check no arguments, so ranges and ids are the
 * caller's concern.
 */
#include "engine/input/input_event.h"

#include <utility>

namespace engine {
namespace {
// Fields that a type doesn't use keep their defaults. The defaulted operator== compares those too,
// so two KeyUp events for the same key are equal only because nothing else was set.
InputEvent Make(InputEvent::Type t) {
  InputEvent e;
  e.type = t;
  return e;
}
InputEvent MakeTouch(InputEvent::Type t, int64_t id, float x, float y) {
  InputEvent e = Make(t);
  e.touchId = id;
  e.x = x;
  e.y = y;
  return e;
}
InputEvent MakePad(InputEvent::Type t, int32_t padId) {
  InputEvent e = Make(t);
  e.padId = padId;
  return e;
}
}  // namespace

InputEvent InputEvent::KeyDown(Key k) {
  InputEvent e = Make(Type::KeyDown);
  e.key = k;
  return e;
}
InputEvent InputEvent::KeyUp(Key k) {
  InputEvent e = Make(Type::KeyUp);
  e.key = k;
  return e;
}
InputEvent InputEvent::PointerMove(float x, float y) {
  InputEvent e = Make(Type::PointerMove);
  e.x = x;
  e.y = y;
  return e;
}
InputEvent InputEvent::PointerDown(PointerButton b) {
  InputEvent e = Make(Type::PointerDown);
  e.pointerButton = b;
  return e;
}
InputEvent InputEvent::PointerUp(PointerButton b) {
  InputEvent e = Make(Type::PointerUp);
  e.pointerButton = b;
  return e;
}
InputEvent InputEvent::TouchBegin(int64_t id, float x, float y) {
  return MakeTouch(Type::TouchBegin, id, x, y);
}
InputEvent InputEvent::TouchMove(int64_t id, float x, float y) {
  return MakeTouch(Type::TouchMove, id, x, y);
}
InputEvent InputEvent::TouchEnd(int64_t id, float x, float y) {
  return MakeTouch(Type::TouchEnd, id, x, y);
}
InputEvent InputEvent::TouchCancel(int64_t id, float x, float y) {
  return MakeTouch(Type::TouchCancel, id, x, y);
}
InputEvent InputEvent::FocusGained() {
  return Make(Type::FocusGained);
}
InputEvent InputEvent::FocusLost() {
  return Make(Type::FocusLost);
}
InputEvent InputEvent::Quit() {
  return Make(Type::Quit);
}
InputEvent InputEvent::PadConnect(int32_t padId, std::string name, PadFamily family) {
  InputEvent e = MakePad(Type::PadConnect, padId);
  // The name was taken by value, so it can be moved into the event without a second copy.
  e.name = std::move(name);
  e.padFamily = family;
  return e;
}
InputEvent InputEvent::PadDisconnect(int32_t padId) {
  return MakePad(Type::PadDisconnect, padId);
}
InputEvent InputEvent::PadDown(int32_t padId, PadButton b) {
  InputEvent e = MakePad(Type::PadDown, padId);
  e.padButton = b;
  return e;
}
InputEvent InputEvent::PadUp(int32_t padId, PadButton b) {
  InputEvent e = MakePad(Type::PadUp, padId);
  e.padButton = b;
  return e;
}
InputEvent InputEvent::PadAxisMove(int32_t padId, PadAxis axis, float value) {
  // The value is stored as given, without clamping: 2 on LeftX would make an event whose script
  // line the parser refuses as out of range.
  InputEvent e = MakePad(Type::PadAxisMove, padId);
  e.padAxis = axis;
  e.value = value;
  return e;
}

}  // namespace engine
