/*
 * Feeds the engine from SDL: Create starts the game-controller subsystem and loads optional pad
 * mappings, then each Poll empties SDL's queue, shows every event to the observer and passes it to
 * Translate. Translate appends zero, one or two InputEvents for it, keeping the queue's order.
 * Pads are opened and closed by Translate as SDL announces them, and controllers_ holds the open
 * handles, keyed by instance id, that Rumble looks up and the destructor closes. The helpers at
 * the top map SDL's scancodes, axis values, touch positions and controller types to the engine's
 * own.
 */
#include "engine/input/sdl_input_source.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/base/math.h"
#include "engine/platform/input_file.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

struct ScancodeKey {
  SDL_Scancode scancode;
  Key key;
};

// Scancodes name physical key positions, not the letters printed on them, so Key::Q is the key
// where a US layout has Q, whatever layout the user has chosen. Row order does not matter, because
// ScancodeTable indexes the rows by scancode.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_B, Key::B},
    {SDL_SCANCODE_C, Key::C},
    {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_E, Key::E},
    {SDL_SCANCODE_F, Key::F},
    {SDL_SCANCODE_G, Key::G},
    {SDL_SCANCODE_H, Key::H},
    {SDL_SCANCODE_I, Key::I},
    {SDL_SCANCODE_J, Key::J},
    {SDL_SCANCODE_K, Key::K},
    {SDL_SCANCODE_L, Key::L},
    {SDL_SCANCODE_M, Key::M},
    {SDL_SCANCODE_N, Key::N},
    {SDL_SCANCODE_O, Key::O},
    {SDL_SCANCODE_P, Key::P},
    {SDL_SCANCODE_Q, Key::Q},
    {SDL_SCANCODE_R, Key::R},
    {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_T, Key::T},
    {SDL_SCANCODE_U, Key::U},
    {SDL_SCANCODE_V, Key::V},
    {SDL_SCANCODE_W, Key::W},
    {SDL_SCANCODE_X, Key::X},
    {SDL_SCANCODE_Y, Key::Y},
    {SDL_SCANCODE_Z, Key::Z},
    {SDL_SCANCODE_0, Key::Digit0},
    {SDL_SCANCODE_1, Key::Digit1},
    {SDL_SCANCODE_2, Key::Digit2},
    {SDL_SCANCODE_3, Key::Digit3},
    {SDL_SCANCODE_4, Key::Digit4},
    {SDL_SCANCODE_5, Key::Digit5},
    {SDL_SCANCODE_6, Key::Digit6},
    {SDL_SCANCODE_7, Key::Digit7},
    {SDL_SCANCODE_8, Key::Digit8},
    {SDL_SCANCODE_9, Key::Digit9},
    {SDL_SCANCODE_F1, Key::F1},
    {SDL_SCANCODE_F2, Key::F2},
    {SDL_SCANCODE_F3, Key::F3},
    {SDL_SCANCODE_F4, Key::F4},
    {SDL_SCANCODE_F5, Key::F5},
    {SDL_SCANCODE_F6, Key::F6},
    {SDL_SCANCODE_F7, Key::F7},
    {SDL_SCANCODE_F8, Key::F8},
    {SDL_SCANCODE_F9, Key::F9},
    {SDL_SCANCODE_F10, Key::F10},
    {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_CAPSLOCK, Key::CapsLock},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_LGUI, Key::LeftMeta},
    {SDL_SCANCODE_RGUI, Key::RightMeta},
    {SDL_SCANCODE_LEFT, Key::LeftArrow},
    {SDL_SCANCODE_RIGHT, Key::RightArrow},
    {SDL_SCANCODE_UP, Key::UpArrow},
    {SDL_SCANCODE_DOWN, Key::DownArrow},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Quote},
    {SDL_SCANCODE_GRAVE, Key::Backquote},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_KP_0, Key::Keypad0},
    {SDL_SCANCODE_KP_1, Key::Keypad1},
    {SDL_SCANCODE_KP_2, Key::Keypad2},
    {SDL_SCANCODE_KP_3, Key::Keypad3},
    {SDL_SCANCODE_KP_4, Key::Keypad4},
    {SDL_SCANCODE_KP_5, Key::Keypad5},
    {SDL_SCANCODE_KP_6, Key::Keypad6},
    {SDL_SCANCODE_KP_7, Key::Keypad7},
    {SDL_SCANCODE_KP_8, Key::Keypad8},
    {SDL_SCANCODE_KP_9, Key::Keypad9},
    {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
    {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus},
    {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
    {SDL_SCANCODE_KP_MULTIPLY, Key::KeypadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, Key::KeypadDivide},
    {SDL_SCANCODE_KP_PERIOD, Key::KeypadPeriod},
    {SDL_SCANCODE_PRINTSCREEN, Key::PrintScreen},
    {SDL_SCANCODE_SCROLLLOCK, Key::ScrollLock},
    {SDL_SCANCODE_PAUSE, Key::Pause},
    {SDL_SCANCODE_NUMLOCKCLEAR, Key::NumLock},
    {SDL_SCANCODE_APPLICATION, Key::Menu},
};
// Compares counts, so adding a Key without adding a row here stops the build.
static_assert(std::size(kScancodeKeys) == kKeyCount - 1, "every Key except None maps to one scancode");

// Spreads the short list into an array with one slot per scancode, so a look-up is a single index.
// It is built on the first call and shared afterwards; slots without a row stay Key::None.
const std::array<Key, SDL_NUM_SCANCODES>& ScancodeTable() {
  static const std::array<Key, SDL_NUM_SCANCODES> table = [] {
    std::array<Key, SDL_NUM_SCANCODES> t{};
    t.fill(Key::None);
    for (const ScancodeKey& sk : kScancodeKeys) t[sk.scancode] = sk.key;
    return t;
  }();
  return table;
}

// The range of a Sint16 is lopsided, so each side has its own divisor: 32767 gives exactly 1 and
// -32768 exactly -1. With 32767 for both, the far negative end would fall slightly below -1.
float NormalizeAxis(Sint16 v) {
  return v >= 0 ? v / 32767.0f : v / 32768.0f;
}

// Touch positions come normalised to the window; the engine reports pixels.
Vec2 TouchPixels(const SDL_TouchFingerEvent& f) {
  // The event names its window by id; when that finds none, the window with keyboard focus stands
  // in. For an 800 by 600 window, a touch at (0.25, 0.5) becomes (200, 300).
  SDL_Window* w = SDL_GetWindowFromID(f.windowID);
  if (!w) w = SDL_GetKeyboardFocus();
  // With no window at all the size stays 1 by 1, so the normalised position comes back unchanged.
  int width = 1, height = 1;
  if (w) SDL_GetWindowSize(w, &width, &height);
  return {f.x * static_cast<float>(width), f.y * static_cast<float>(height)};
}

// Unknown and Other differ: Unknown means SDL could not tell the type, Other that SDL knows it but
// PadFamily is not given a value for it here.
PadFamily FamilyOf(SDL_GameController* gc) {
  switch (SDL_GameControllerGetType(gc)) {
    case SDL_CONTROLLER_TYPE_XBOX360:
      return PadFamily::Xbox360;
    case SDL_CONTROLLER_TYPE_XBOXONE:
      return PadFamily::XboxOne;
    case SDL_CONTROLLER_TYPE_PS3:
      return PadFamily::PS3;
    case SDL_CONTROLLER_TYPE_PS4:
      return PadFamily::PS4;
    case SDL_CONTROLLER_TYPE_PS5:
      return PadFamily::PS5;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
      return PadFamily::SwitchPro;
    case SDL_CONTROLLER_TYPE_UNKNOWN:
      return PadFamily::Unknown;
    default:
      return PadFamily::Other;
  }
}

}  // namespace

// The range check must come before the look-up, since the table has exactly SDL_NUM_SCANCODES
// slots and the argument is a plain int.
Key KeyFromSdlScancode(int scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return Key::None;
  return ScancodeTable()[static_cast<size_t>(scancode)];
}

// Only a failed subsystem start makes this return nullptr. Every problem with the mapping file
// still yields a working source, with padMappingsRead_ left at 0.
std::unique_ptr<SdlInputSource> SdlInputSource::Create(const std::string& padMappingFile) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("input: SDL game-controller subsystem failed to start: ") + SDL_GetError());
    return nullptr;
  }
  // Made only after the subsystem has started, because the destructor shuts it down again and the
  // two calls must balance. The constructor is private, which rules out std::make_unique.
  std::unique_ptr<SdlInputSource> source(new SdlInputSource());
  if (!padMappingFile.empty()) {
    std::error_code ec;
    std::string why;
    // The error_code overload reports a failed check as false instead of throwing, so a path that
    // cannot be examined is treated like a missing file.
    if (!std::filesystem::exists(padMappingFile, ec)) {
      Log::Debug("input: no pad mapping file at " + padMappingFile);
    } else if (!CheckInputFile(padMappingFile, why)) {
      Log::Warning("input: pad mapping file " + why + "; ignored");
    } else {
      // SDL returns the number of mappings added, or -1 on failure, hence the three outcomes
      // below.
      int n = SDL_GameControllerAddMappingsFromFile(padMappingFile.c_str());
      if (n < 0) {
        Log::Warning("input: pad mapping file " + padMappingFile + " could not be read (" + SDL_GetError() +
                     "); ignored");
      } else if (n == 0) {
        Log::Warning("input: pad mapping file " + padMappingFile + " holds no usable mapping; ignored");
      } else {
        source->padMappingsRead_ = n;
        Log::Info("input: " + std::to_string(n) + " pad mappings read from " + padMappingFile);
      }
    }
  }
  return source;
}

// The handles belong to this object and are closed while the subsystem that serves them is still
// running.
SdlInputSource::~SdlInputSource() {
  for (auto& [id, gc] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(gc));
  controllers_.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// An id that is not among the open pads, such as one already unplugged, falls out of the loop and
// gives false.
bool SdlInputSource::Rumble(int32_t padId, float low, float high, uint32_t ms) {
  for (auto& [id, handle] : controllers_) {
    if (id != padId) continue;
    auto* gc = static_cast<SDL_GameController*>(handle);
    if (!SDL_GameControllerHasRumble(gc)) return false;
    // Scales 0..1 to SDL's 16-bit strength: 0.5 becomes 32768 and 1 becomes 65535. The clamp comes
    // first because 1.5 would otherwise scale to 98303 and wrap round to 32767 in the Uint16.
    auto strength = [](float v) {
      return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535));
    };
    return SDL_GameControllerRumble(gc, strength(low), strength(high), ms) == 0;
  }
  return false;
}

// Runs until the queue is empty, so a press and its release that both arrived since the last call
// land in the same frame's list.
void SdlInputSource::Poll(std::vector<InputEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (observer_) observer_(e);
    Translate(e, out);
  }
}

void SdlInputSource::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_QUIT:
      out.push_back(InputEvent::Quit());
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The system repeats key-down events while a key is held; dropping them leaves one KeyDown
      // per real press.
      if (e.key.repeat) break;
      Key k = KeyFromSdlScancode(e.key.keysym.scancode);
      if (k == Key::None) break;
      out.push_back(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
      break;
    }
    case SDL_MOUSEMOTION:
      out.push_back(InputEvent::PointerMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // The side buttons leave the switch before anything is appended, so they produce neither a
      // button event nor a move.
      PointerButton b;
      if (e.button.button == SDL_BUTTON_LEFT)
        b = PointerButton::Left;
      else if (e.button.button == SDL_BUTTON_MIDDLE)
        b = PointerButton::Middle;
      else if (e.button.button == SDL_BUTTON_RIGHT)
        b = PointerButton::Right;
      else
        break;
      // The move goes first so that the pointer already stands where the click happened when the
      // button event is handled.
      out.push_back(InputEvent::PointerMove(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      out.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(b) : InputEvent::PointerUp(b));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vec2 p = TouchPixels(e.tfinger);
      int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        out.push_back(InputEvent::TouchBegin(id, p.x, p.y));
      else if (e.type == SDL_FINGERMOTION)
        out.push_back(InputEvent::TouchMove(id, p.x, p.y));
      else
        out.push_back(InputEvent::TouchEnd(id, p.x, p.y));
      break;
    }
    case SDL_WINDOWEVENT:
      // Other window events, such as a resize, add nothing here; the observer has already seen
      // them in Poll.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.push_back(InputEvent::FocusGained());
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.push_back(InputEvent::FocusLost());
      break;
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is a device index here; everything after this uses the instance id.
      SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
      if (!gc) {
        Log::Warning(std::string("input: a pad was plugged in but could not be opened: ") + SDL_GetError());
        break;
      }
      // Button, axis and removal events carry this instance id, so it is the key under which the
      // pad is stored and reported.
      int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      for (auto& [known, handle] : controllers_) {
        if (known == id) {  // announced twice (attached at start and enumerated): keep one
          // SDL counts opens of the same device, so this close undoes only the extra open above
          // and the stored handle stays usable.
          SDL_GameControllerClose(gc);
          // A break would leave only the loop and go on to store and report the pad a second time.
          return;
        }
      }
      // The handle is kept as void* so that the header needs no SDL controller type; each use
      // casts it back.
      controllers_.emplace_back(id, gc);
      const char* name = SDL_GameControllerName(gc);
      out.push_back(InputEvent::PadConnect(id, name ? name : "Unknown", FamilyOf(gc)));
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // For removal, `which` is already the instance id, unlike in the added event. A pad that was
      // never opened is not in the list, so no disconnect is reported for it.
      int32_t id = e.cdevice.which;
      for (size_t i = 0; i < controllers_.size(); ++i) {
        if (controllers_[i].first == id) {
          SDL_GameControllerClose(static_cast<SDL_GameController*>(controllers_[i].second));
          controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
          out.push_back(InputEvent::PadDisconnect(id));
          // Leaves the loop at once, as the erase has shifted the later entries down; ids are
          // unique in the list, so there is nothing more to find.
          break;
        }
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // The SDL button number is cast straight to PadButton, so the enum must keep SDL's
      // numbering. Numbers from kPadButtonCount up are dropped, which also keeps them out of the
      // bit masks in Pad.
      if (e.cbutton.button < kPadButtonCount) {
        auto b = static_cast<PadButton>(e.cbutton.button);
        out.push_back(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::PadDown(e.cbutton.which, b)
                                                         : InputEvent::PadUp(e.cbutton.which, b));
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      // Axes rely on the same matching of numbers. The dead zone is not applied here: the value
      // passed on is the raw position, only scaled.
      if (e.caxis.axis < kPadAxisCount)
        out.push_back(InputEvent::PadAxisMove(e.caxis.which, static_cast<PadAxis>(e.caxis.axis),
                                              NormalizeAxis(e.caxis.value)));
      break;
    default:
      break;
  }
}

}  // namespace engine
