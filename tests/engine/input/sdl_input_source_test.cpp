// The SDL event source against SDL itself: synthetic events pushed into SDL's queue and a
// virtual game pad, so no display or real device is needed.
#include "engine/input/sdl_input_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "engine/input/input.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

// Sets the scancode and leaves the keycode zero, so a source fed by this helper has to read
// physical keys. SDL_PushEvent copies the event into SDL's queue, which is why a local may be
// passed; nothing reaches Input until the next BeginFrame drains that queue.
void PushKey(Uint32 type, SDL_Scancode sc, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat ? 1 : 0;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void PushWindow(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

class SdlInputSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleMuted(true);
    source_ = in_.UseSdlEvents();
    ASSERT_NE(source_, nullptr);
    in_.BeginFrame();  // drain whatever SDL had queued at start
  }
  void TearDown() override { Log::SetConsoleMuted(false); }
  Input in_;
  SdlInputSource* source_ = nullptr;
};

TEST_F(SdlInputSourceTest, KeysFocusAndQuit) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT);
  in_.BeginFrame();
  EXPECT_TRUE(in_.GetKeyDown(Key::Space));
  EXPECT_TRUE(in_.GetKeyDown(Key::LeftAlt));

  // Release and press fall into one frame on purpose. Both edges must be reported, while the held
  // state follows the last event: Space was down, goes up, comes down again, so GetKeyUp,
  // GetKeyDown and GetKey are all true.
  PushKey(SDL_KEYUP, SDL_SCANCODE_SPACE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT, /*repeat=*/true);  // auto-repeat: not a press
  // Queued after the key events, yet Space is still expected to be held below: losing focus within
  // a frame does not wipe the presses of that frame.
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  in_.BeginFrame();
  EXPECT_TRUE(in_.GetKeyUp(Key::Space));
  EXPECT_TRUE(in_.GetKeyDown(Key::Space));
  EXPECT_TRUE(in_.GetKey(Key::Space));
  EXPECT_FALSE(in_.GetKeyDown(Key::LeftAlt));
  EXPECT_TRUE(in_.focusLost());
  EXPECT_TRUE(in_.quitRequested());
}

TEST_F(SdlInputSourceTest, ObserverSeesEveryEvent) {
  int seen = 0;
  // The lambda holds a reference to the local counter, so no frame may begin once the test body
  // has returned; TearDown polls nothing. Other event types can pass through as well, hence the
  // filter.
  source_->SetEventObserver([&](const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) ++seen;
  });
  PushWindow(SDL_WINDOWEVENT_RESIZED);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  in_.BeginFrame();
  EXPECT_EQ(seen, 2);
}

TEST_F(SdlInputSourceTest, VirtualPadHotPlug) {
  SDL_VirtualJoystickDesc desc;
  // The descriptor is a plain C struct with optional callbacks; any field not set below has to be
  // zero instead of stack garbage.
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // With as many axes and buttons as the controller enums have, the enum values can serve directly
  // as raw indices in the calls further down.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // A neutral name: SDL guesses a different button layout for names it recognises.
  desc.name = "Gravball Virtual Pad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();

  // Real pads on the machine may be listed too; ours is the one plugged in this frame.
  const size_t before = in_.pads().size();
  // Attaching only queues a device event. The pad list grows when this frame handles it, so a
  // count taken after the attach still excludes the new pad.
  in_.BeginFrame();
  ASSERT_EQ(in_.pads().size(), before + 1);
  const Pad& added = in_.pads().back();
  // Copied because the reference points into the pad list, which later frames may change; from
  // here on the pad is looked up by id.
  const int32_t id = added.instanceId();
  EXPECT_EQ(added.name(), "Gravball Virtual Pad");
  EXPECT_TRUE(added.connectedThisFrame());

  // SDL finds only opened joysticks by instance id, so a non-null result also shows that the
  // source opened the pad.
  SDL_Joystick* joy = SDL_JoystickFromInstanceID(id);
  ASSERT_NE(joy, nullptr);
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 1);
  // The raw range is lopsided, -32768 to 32767. Dividing by 32767 alone would give about -1.00003,
  // outside EXPECT_FLOAT_EQ's tolerance, so the low end must come out as exactly -1.
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  in_.BeginFrame();
  ASSERT_NE(in_.FindPad(id), nullptr);
  EXPECT_TRUE(in_.FindPad(id)->GetButtonDown(PadButton::Start));
  EXPECT_TRUE(in_.anyPadButtonDown());
  EXPECT_FLOAT_EQ(in_.FindPad(id)->GetAxis(PadAxis::LeftX), -1.0f);

  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 0);
  in_.BeginFrame();
  EXPECT_TRUE(in_.FindPad(id)->GetButtonUp(PadButton::Start));

  // Detaching takes the device index returned by the attach, not the instance id used for lookups.
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  in_.BeginFrame();
  EXPECT_EQ(in_.FindPad(id), nullptr);
  EXPECT_EQ(in_.pads().size(), before);
}

TEST(SdlInputSourceMappings, MissingFineBrokenLoggedValidRead) {
  LogCapture log;
  // Muting affects the console only; the capture must still receive the lines counted below.
  Log::SetConsoleMuted(true);
  const std::string dir = ::testing::TempDir();
  {
    auto missing = SdlInputSource::Create(dir + "no_such_mappings.txt");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->padMappingsRead(), 0);
    EXPECT_EQ(log.CountPrefix("input: pad mapping file"), 0);
  }
  const std::string broken = dir + "broken_mappings.txt";
  { std::ofstream(broken) << "this is not a mapping\n\x01\x02 nor this,,,\n"; }
  {
    auto source = SdlInputSource::Create(broken);
    ASSERT_NE(source, nullptr);  // a broken file does not stop input
    EXPECT_EQ(source->padMappingsRead(), 0);
    // Two bad lines in the file, but one message for the file as a whole.
    EXPECT_EQ(log.CountPrefix("input: pad mapping file " + broken), 1);
  }
  const std::string good = dir + "good_mappings.txt";
  {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Create opens it.
    std::ofstream(good) << "# user mappings\n"
                           "03000000aaaa0000bbbb000000000000,Gravball Test Pad,a:b0,b:b1,x:b2,y:b3,"
                           "start:b7,leftx:a0,lefty:a1,platform:Linux,\n";
  }
  {
    auto source = SdlInputSource::Create(good);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->padMappingsRead(), 1);
  }
  std::remove(broken.c_str());
  std::remove(good.c_str());
  Log::SetConsoleMuted(false);
}

TEST(SdlInputSourceKeys, EveryKeyHasOneScancode) {
  // A multiset keeps duplicates, so two scancodes mapped to one key show up as a count of 2; a key
  // that no scancode reaches counts 0.
  std::multiset<Key> seen;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    Key k = KeyFromSdlScancode(sc);
    if (k != Key::None) seen.insert(k);
  }
  for (int k = 1; k < kKeyCount; ++k)
    EXPECT_EQ(seen.count(static_cast<Key>(k)), 1u) << KeyName(static_cast<Key>(k));
  EXPECT_EQ(KeyFromSdlScancode(SDL_SCANCODE_KP_ENTER), Key::KeypadEnter);
  EXPECT_EQ(KeyFromSdlScancode(-1), Key::None);
  EXPECT_EQ(KeyFromName("keypadenter"), Key::KeypadEnter);
  EXPECT_EQ(KeyName(Key::LeftArrow), "LeftArrow");
  EXPECT_FALSE(KeyFromName("None").has_value());
}

}  // namespace
}  // namespace engine
