/*
 * Checks that scripted input, as text or as a recording, drives an Input to the same state that
 * the original events did. Text goes through InputScript::Parse into entries of frame and event,
 * ScriptInputSource hands those to an Input, and each BeginFrame plays one frame. In the other
 * direction an InputRecorder, or an Input that records to a file, turns played frames back into
 * such text. The recording tests share ReplayFrames for the events and Snapshot for the
 * comparison, so both ends of the round trip see identical input. Files go into the test temp
 * directory and are removed after use.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ios>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/input/script_input_source.h"

namespace engine {
namespace {

using E = InputEvent;

TEST(InputScriptParse, ReadsEveryEventKind) {
  // The text mixes layouts that must not change the result: a comment line, a blank line, a
  // trailing comment, a CRLF ending, leading spaces, and "Space" beside "space" for the same key.
  const char* text =
      "# a replay\n"
      "\n"
      "0 pad 0 connect \"Xbox One Controller\"   # plugged in first\n"
      "0 down Space\r\n"
      "2 up space\n"
      "  3 pointer move 10.5 -2\n"
      "3 pointer down Left\n"
      "4 pointer up right\n"
      "5 touch 9 begin 1 2\n"
      "5 touch 9 move 3 4\n"
      "6 touch 9 end 5 6\n"
      "6 touch 9 begin 7 8\n"
      "7 touch 9 cancel 7 8\n"
      "8 focus lost\n"
      "8 focus gained\n"
      "9 pad 0 down A\n"
      "9 pad 0 up DPadLeft\n"
      "9 pad 0 axis LeftX -0.75\n"
      "9 pad 0 axis TriggerRight 1\n"
      "10 pad 0 disconnect\n"
      "10 pad 1 connect \"Wireless Controller\" PS5\n"
      "11 quit\n";
  InputScriptResult r = InputScript::Parse(text, "replay.txt");
  // The message is only evaluated when the assertion fails, so errors[0] is not read from an empty
  // list on success.
  ASSERT_TRUE(r.ok()) << r.errors[0].message;
  const std::vector<InputScriptEntry> expected = {
      {0, E::PadConnect(0, "Xbox One Controller")},
      {0, E::KeyDown(Key::Space)},
      {2, E::KeyUp(Key::Space)},
      {3, E::PointerMove(10.5f, -2)},
      {3, E::PointerDown(PointerButton::Left)},
      {4, E::PointerUp(PointerButton::Right)},
      {5, E::TouchBegin(9, 1, 2)},
      {5, E::TouchMove(9, 3, 4)},
      {6, E::TouchEnd(9, 5, 6)},
      {6, E::TouchBegin(9, 7, 8)},
      {7, E::TouchCancel(9, 7, 8)},
      {8, E::FocusLost()},
      {8, E::FocusGained()},
      {9, E::PadDown(0, PadButton::A)},
      {9, E::PadUp(0, PadButton::DPadLeft)},
      {9, E::PadAxisMove(0, PadAxis::LeftX, -0.75f)},
      {9, E::PadAxisMove(0, PadAxis::TriggerRight, 1)},
      {10, E::PadDisconnect(0)},
      {10, E::PadConnect(1, "Wireless Controller", PadFamily::PS5)},
      {11, E::Quit()},
  };
  // Vector equality also compares order, so events of one frame must keep the order of their
  // lines.
  EXPECT_EQ(r.script.entries(), expected);
  // Frames count from 0 and the last event is at frame 11, which makes 12 frames.
  EXPECT_EQ(r.script.frameCount(), 12);
}

struct BadLine {
  const char* text;
  int line;
  // Compared whole, unlike the message. It is empty when the line ends before the expected word,
  // as in "0 down".
  const char* token;
  const char* message;  // what the message must contain
};

TEST(InputScriptParse, ErrorsNameTheLineAndTheToken) {
  // Several cases need earlier lines to set up state, because the parser follows which pads are
  // connected and which touches are down. "2 pad 1 axis LeftX 0" is well formed by itself and
  // fails only because frame 1 disconnected pad 1.
  const std::vector<BadLine> cases = {
      {"0 down Spaec\n", 1, "Spaec", "test.txt:1: unknown key \"Spaec\""},
      {"# ok\n\nx down Space\n", 3, "x", "bad frame number"},
      {"-1 down Space\n", 1, "-1", "bad frame number"},
      {"99999999999 down Space\n", 1, "99999999999", "bad frame number"},
      {"5 down A\n3 up A\n", 2, "3", "comes before frame 5"},
      {"0 down\n", 1, "", "missing key name after \"down\""},
      {"0\n", 1, "", "missing event"},
      {"0 down Space Return\n", 1, "Return", "unexpected"},
      {"0 jump\n", 1, "jump", "unknown event"},
      {"0 pad 0 connect \"Xbox\n", 1, "\"Xbox", "name without closing quote"},
      {"0 pad 0 connect \"X\\qY\"\n", 1, "\\q", "bad escape"},
      {"0 pad 0 connect Xbox\n", 1, "Xbox", "must be in double quotes"},
      {"0 pad 0 connect \"P\"\n1 pad 0 connect \"Q\"\n", 2, "0", "pad is already connected"},
      {"0 pad 1 down A\n", 1, "1", "pad is not connected"},
      {"0 pad 1 connect \"P\"\n1 pad 1 disconnect\n2 pad 1 axis LeftX 0\n", 3, "1", "pad is not connected"},
      {"0 pad -2 disconnect\n", 1, "-2", "bad pad id"},
      {"0 pad 0 connect \"P\"\n0 pad 0 down Z\n", 2, "Z", "unknown pad button"},
      {"0 pad 0 connect \"P\"\n0 pad 0 axis Wheel 0\n", 2, "Wheel", "unknown pad axis"},
      {"0 pad 0 connect \"P\"\n0 pad 0 axis LeftX 1.5\n", 2, "1.5", "out of range -1..1"},
      {"0 pad 0 connect \"P\"\n0 pad 0 axis TriggerLeft -0.5\n", 2, "-0.5", "out of range 0..1"},
      {"0 pad 0 connect \"P\"\n0 pad 0 axis LeftY nan\n", 2, "nan", "bad axis value"},
      {"0 pad 0 connect \"P\"\n0 pad 0 axis LeftY\n", 2, "", "missing axis value"},
      {"0 pad 0 wiggle\n", 1, "wiggle", "expected connect, disconnect, down, up or axis"},
      {"0 pad 0 connect \"P\" Gamecube\n", 1, "Gamecube", "unknown pad family"},
      {"0 pad 0 connect \"P\" PS4 extra\n", 1, "extra", "unexpected"},
      {"0 touch 1 move 0 0\n", 1, "1", "touch is not down"},
      {"0 touch 1 begin 0 0\n1 touch 1 begin 0 0\n", 2, "1", "touch is already down"},
      {"0 touch 1 begin 0 zero\n", 1, "zero", "bad y position"},
      {"0 touch one begin 0 0\n", 1, "one", "bad touch id"},
      {"0 touch 1 press 0 0\n", 1, "press", "expected begin, move, end or cancel"},
      {"0 pointer move 1\n", 1, "", "missing y position"},
      {"0 pointer down Thumb\n", 1, "Thumb", "unknown pointer button"},
      {"0 focus maybe\n", 1, "maybe", "expected lost or gained"},
      {"0 \"down\" Space\n", 1, "down", "found a quoted name"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.text);
    InputScriptResult r = InputScript::Parse(c.text, "test.txt");
    // Stops here on a wrong count, since the checks below read errors[0].
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].line, c.line);
    EXPECT_EQ(r.errors[0].token, c.token);
    EXPECT_NE(r.errors[0].message.find(c.message), std::string::npos) << r.errors[0].message;
    // rfind with position 0 can only match at the very start, so this tests for a prefix such as
    // "test.txt:3: ".
    EXPECT_EQ(r.errors[0].message.rfind("test.txt:" + std::to_string(c.line) + ": ", 0), 0u)
        << r.errors[0].message;
    EXPECT_TRUE(r.script.entries().empty());  // a script with errors is refused whole
  }
}

TEST(InputScriptParse, CollectsErrorsAndSurvivesGarbage) {
  InputScriptResult r = InputScript::Parse("0 down Q\n1 down Nope\n2 up Q\n3 pad 4 up A\n", "s");
  ASSERT_EQ(r.errors.size(), 2u);
  EXPECT_EQ(r.errors[0].line, 2);
  EXPECT_EQ(r.errors[1].line, 4);

  std::string garbage;
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) garbage += static_cast<char>(rng() & 0xff);
  InputScriptResult g = InputScript::Parse(garbage, "garbage");
  EXPECT_FALSE(g.ok());
  EXPECT_LE(g.errors.size(), 51u);  // stops reading after a bounded number of errors

  // A key name of 10 MB is named by a prefix and its length, not repeated whole.
  InputScriptResult big = InputScript::Parse("0 down " + std::string(10'000'000, 'K') + "\n", "big");
  ASSERT_EQ(big.errors.size(), 1u);
  EXPECT_LT(big.errors[0].message.size(), 200u);
  EXPECT_NE(big.errors[0].message.find("\"" + std::string(40, 'K') + "...\" (10000000 bytes)"),
            std::string::npos)
      << big.errors[0].message.substr(0, 200);
}

TEST(InputScriptFormat, WrittenLinesReadBackExactly) {
  InputScript s;
  // The name holds the characters that could break a quoted word or a line: quotes, a backslash, a
  // tab and a hash. The id is the largest 32-bit int. This connect has to come before the axis
  // event below, because the parser refuses an axis on a pad that is not connected.
  s.Add(0, E::PadConnect(2147483647, "Odd \"name\" \\ with\ttab # and hash"));
  // One third has no finite decimal form, so the text needs enough digits to read back as the same
  // float.
  s.Add(0, E::PadAxisMove(2147483647, PadAxis::RightY, -1.0f / 3.0f));
  // The id is negative and too large for 32 bits, so it survives only if touch ids stay 64 bits
  // wide through writing and reading.
  s.Add(1, E::TouchBegin(-9000000000LL, 0.1f, 1e-7f));
  s.Add(1, E::PointerMove(1919.5f, 1079.25f));
  s.Add(2, E::KeyDown(Key::KeypadEnter));
  s.Add(1, E::KeyDown(Key::Digit7));  // added late: sorted in after frame 1's events
  s.Add(2, E::PadConnect(3, "Pro Controller", PadFamily::SwitchPro));
  const std::string text = s.ToText();
  EXPECT_NE(text.find("0 pad 2147483647 connect \"Odd \\\"name\\\" \\\\ with\\x09tab # and hash\""),
            std::string::npos)
      << text;
  // The Digit7 press was added after the frame 2 press but must be written before it, as the
  // parser refuses a frame number lower than the one before.
  EXPECT_NE(text.find("1 down Digit7\n2 down KeypadEnter\n"), std::string::npos) << text;
  InputScriptResult r = InputScript::Parse(text);
  ASSERT_TRUE(r.ok()) << r.errors[0].message;
  EXPECT_EQ(r.script.entries(), s.entries());
}

TEST(InputScriptFile, LoadAndPlayAtTheirFrames) {
  const std::string path = ::testing::TempDir() + "input_script_play.txt";
  {
    // The inner scope destroys the stream, which flushes and closes the file before it is loaded.
    std::ofstream f(path);
    f << "0 pad 4 connect \"PS3 Controller\"\n2 down Return\n2 pad 4 down Start\n3 up Return\n";
  }
  std::vector<InputScriptError> errors;
  auto source = ScriptInputSource::FromFile(path, errors);
  ASSERT_NE(source, nullptr);
  // Ownership moves into the Input below, so this plain pointer is what remains for asking
  // finished(). It is valid as long as the Input keeps the source.
  ScriptInputSource* player = source.get();
  Input in;
  in.SetSource(std::move(source));
  in.BeginFrame();  // frame 0
  ASSERT_EQ(in.pads().size(), 1u);
  EXPECT_EQ(in.pads()[0].name(), "PS3 Controller");
  in.BeginFrame();  // frame 1
  EXPECT_FALSE(in.GetKey(Key::Return));
  in.BeginFrame();  // frame 2
  EXPECT_TRUE(in.GetKeyDown(Key::Return));
  EXPECT_TRUE(in.pads()[0].GetButtonDown(PadButton::Start));
  // The release at frame 3 is still to come; the source counts as finished once that last frame
  // has been played.
  EXPECT_FALSE(player->finished());
  in.BeginFrame();  // frame 3
  EXPECT_TRUE(in.GetKeyUp(Key::Return));
  EXPECT_TRUE(player->finished());
  std::remove(path.c_str());

  errors.clear();
  // The file was removed just above, so loading gives null and one error that names the path.
  EXPECT_EQ(ScriptInputSource::FromFile(path, errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find(path), std::string::npos);
  EXPECT_NE(errors[0].message.find("cannot open"), std::string::npos);
}

// Everything a frame's state holds, exactly (floats in hex), for comparing two runs.
std::string Snapshot(const Input& in) {
  std::ostringstream o;
  // Hex floats print the exact value. The default six digits would let two slightly different
  // floats look equal.
  o << std::hexfloat;
  // Key value 0 is left out, while the loops over buttons and axes start at 0.
  for (int k = 1; k < kKeyCount; ++k) {
    auto key = static_cast<Key>(k);
    // Any of the three flags brings a key in, so a key that only has an up flag this frame is
    // compared too.
    if (in.GetKey(key) || in.GetKeyDown(key) || in.GetKeyUp(key))
      o << KeyName(key) << in.GetKey(key) << in.GetKeyDown(key) << in.GetKeyUp(key) << ' ';
  }
  o << "any" << in.anyKeyDown() << " ptr " << in.pointerPosition().x << ',' << in.pointerPosition().y;
  for (int b = 0; b < kPointerButtonCount; ++b) {
    auto pb = static_cast<PointerButton>(b);
    o << ' ' << in.GetPointerButton(pb) << in.GetPointerButtonDown(pb) << in.GetPointerButtonUp(pb);
  }
  o << " touches";
  // Touches are written in the order the Input lists them, so a replay that lists them differently
  // counts as different.
  for (const Touch& t : in.touches())
    o << ' ' << t.id << ':' << TouchPhaseName(t.phase) << '@' << t.position.x << ',' << t.position.y;
  o << " focus" << in.hasFocus() << in.focusGained() << in.focusLost() << " quit" << in.quitRequested();
  for (const Pad& p : in.pads()) {
    o << " pad" << p.instanceId() << '"' << p.name() << '"' << PadFamilyName(p.family())
      << p.connectedThisFrame();
    for (int b = 0; b < kPadButtonCount; ++b) {
      auto pb = static_cast<PadButton>(b);
      o << p.GetButton(pb) << p.GetButtonDown(pb) << p.GetButtonUp(pb);
    }
    for (int a = 0; a < kPadAxisCount; ++a) o << ' ' << p.GetAxis(static_cast<PadAxis>(a));
  }
  return o.str();
}

// Frames of raw events with the awkward cases spelled out, then a long random stretch.
std::vector<std::vector<InputEvent>> ReplayFrames() {
  // A row's position is its frame number, and the replay test searches the recording for lines of
  // frames 0, 3 and 5. Inserting or moving rows breaks those searches. The rows need not be valid
  // script: "Plugged twice" connects a pad that is already connected, which the parser refuses, so
  // the recorder cannot simply copy raw events.
  std::vector<std::vector<InputEvent>> frames = {
      {E::PadConnect(0, "Xbox 360 Controller"), E::KeyDown(Key::W), E::KeyUp(Key::W)},  // tap
      {E::KeyDown(Key::A), E::PadDown(0, PadButton::A), E::PadAxisMove(0, PadAxis::LeftX, 0.123456789f)},
      {E::KeyUp(Key::A), E::KeyDown(Key::A), E::PadUp(0, PadButton::A), E::PadDown(0, PadButton::A)},
      {E::KeyUp(Key::A), E::KeyDown(Key::A), E::KeyUp(Key::A)},  // release, press, release
      {E::KeyDown(Key::S), E::KeyUp(Key::S), E::KeyDown(Key::S), E::PadDown(0, PadButton::X),
       E::PadUp(0, PadButton::X), E::PadDown(0, PadButton::X)},  // press, release, press
      {E::PadDisconnect(0), E::PadConnect(0, "Replugged"), E::PadDown(0, PadButton::B)},  // same id
      {E::PadConnect(0, "Plugged twice")},
      {E::TouchBegin(1, 5, 5), E::TouchEnd(1, 6, 6), E::TouchBegin(1, 7, 7)},  // tap, then again
      {E::FocusLost(), E::FocusGained(), E::Quit(), E::PointerMove(3, 4),
       E::PointerDown(PointerButton::Middle)},
      {E::PadConnect(5, "Wireless Controller", PadFamily::PS4), E::PadDown(5, PadButton::Start),
       E::PadDisconnect(5)},
      {},
  };
  // A fixed seed makes each call return the same frames, so both recording tests replay the same
  // stretch.
  std::mt19937 rng(12345);
  // Gives 0 to n - 1; n must be above 0, as the remainder by zero is undefined.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Dividing by 7 gives values from 0 to about 2857, mostly without a short decimal form, which
  // tests that written floats read back exactly.
  auto coord = [&] { return static_cast<float>(pick(20000)) / 7.0f; };
  // W, A and S are not in this list, so the random stretch adds no lines for the keys that the
  // text searches look for.
  const Key keys[] = {Key::Space, Key::Return, Key::R, Key::Escape, Key::LeftAlt, Key::UpArrow};
  for (int f = 0; f < 400; ++f) {
    std::vector<InputEvent> ev;
    int n = pick(6);
    for (int i = 0; i < n; ++i) {
      // Only three ids each, so events often hit a pad or touch that is already present, or one
      // that is absent. Such events would be refused as script lines, yet the recording must still
      // parse.
      int32_t pad = pick(3);
      int64_t touch = pick(3);
      switch (pick(13)) {
        case 0:
          ev.push_back(E::KeyDown(keys[pick(6)]));
          break;
        case 1:
          ev.push_back(E::KeyUp(keys[pick(6)]));
          break;
        case 2:
          ev.push_back(E::PadConnect(pad, "Pad " + std::to_string(pad)));
          break;
        case 3:
          ev.push_back(E::PadDisconnect(pad));
          break;
        case 4:
          ev.push_back(E::PadDown(pad, static_cast<PadButton>(pick(kPadButtonCount))));
          break;
        case 5:
          ev.push_back(E::PadUp(pad, static_cast<PadButton>(pick(kPadButtonCount))));
          break;
        case 6:
          // Values run from -1 to 1 in steps of 0.001 for whichever axis is picked. The parser
          // takes only 0 to 1 for a trigger, so a negative trigger value must not reach the
          // recording as it is.
          ev.push_back(
              E::PadAxisMove(pad, static_cast<PadAxis>(pick(kPadAxisCount)), pick(2001) / 1000.0f - 1));
          break;
        case 7:
          ev.push_back(E::TouchBegin(touch, coord(), coord()));
          break;
        case 8:
          ev.push_back(E::TouchMove(touch, coord(), coord()));
          break;
        case 9:
          // pick(4) is nonzero three times in four, so most of these end the touch and about a
          // quarter cancel it.
          ev.push_back(pick(4) ? E::TouchEnd(touch, coord(), coord()) : E::TouchCancel(touch, 1, 1));
          break;
        case 10:
          ev.push_back(pick(2) ? E::FocusLost() : E::FocusGained());
          break;
        case 11:
          ev.push_back(E::PointerMove(coord(), coord()));
          break;
        case 12: {
          auto b = static_cast<PointerButton>(pick(kPointerButtonCount));
          ev.push_back(pick(2) ? E::PointerDown(b) : E::PointerUp(b));
          break;
        }
      }
    }
    frames.push_back(std::move(ev));
  }
  return frames;
}

TEST(InputRecording, ReplayReproducesEveryFrame) {
  const auto frames = ReplayFrames();
  Input live;
  std::ostringstream recorded;
  InputRecorder recorder(recorded);
  std::vector<std::string> liveStates;
  for (const auto& events : frames) {
    // The order matters: inject the events, let BeginFrame apply them, then capture and snapshot
    // before the next BeginFrame replaces that frame's state.
    for (const InputEvent& e : events) live.Inject(e);
    live.BeginFrame();
    recorder.Capture(live);
    liveStates.push_back(Snapshot(live));
  }
  // The recording holds the awkward cases as lines, not just end states.
  const std::string text = recorded.str();
  EXPECT_NE(text.find("0 down W\n0 up W\n"), std::string::npos) << text;
  EXPECT_NE(text.find("3 up A\n3 down A\n3 up A\n"), std::string::npos) << text;
  EXPECT_NE(text.find("5 pad 0 disconnect\n5 pad 0 connect \"Replugged\"\n5 pad 0 down B\n"),
            std::string::npos)
      << text;

  InputScriptResult r = InputScript::Parse(text, "recording");
  ASSERT_TRUE(r.ok()) << r.errors[0].message;
  Input replay;
  replay.SetSource(std::make_unique<ScriptInputSource>(std::move(r.script)));
  for (size_t f = 0; f < frames.size(); ++f) {
    replay.BeginFrame();
    // Stops at the first difference, because held keys, pads and touches carry over and would make
    // later frames differ as well.
    ASSERT_EQ(Snapshot(replay), liveStates[f]) << "frame " << f;
  }
}

TEST(InputRecording, RecordsToAFileThatReplaysTheSame) {
  const std::string path = ::testing::TempDir() + "input_recording.txt";
  const auto frames = ReplayFrames();
  std::vector<std::string> liveStates;
  {
    Input live;
    // Recording starts before the first BeginFrame, so frame 0 of the file matches liveStates[0].
    ASSERT_TRUE(live.StartRecording(path));
    for (const auto& events : frames) {
      for (const InputEvent& e : events) live.Inject(e);
      live.BeginFrame();
      liveStates.push_back(Snapshot(live));
    }
  }  // closing the Input closes the file
  std::vector<InputScriptError> errors;
  auto source = ScriptInputSource::FromFile(path, errors);
  ASSERT_NE(source, nullptr) << errors[0].message;
  Input replay;
  replay.SetSource(std::move(source));
  for (size_t f = 0; f < frames.size(); ++f) {
    replay.BeginFrame();
    ASSERT_EQ(Snapshot(replay), liveStates[f]) << "frame " << f;
  }
  std::remove(path.c_str());

  Input in;
  // The directories do not exist, so the start fails, and the Input must not count as recording
  // afterwards.
  EXPECT_FALSE(in.StartRecording(::testing::TempDir() + "no/such/dir/rec.txt"));
  EXPECT_FALSE(in.recording());
  // A recording that cannot be written when it ends is a failure, with the reason.
  if (std::filesystem::exists("/dev/full")) {
    ASSERT_TRUE(in.StartRecording("/dev/full"));
    // Gives the recorder a line to write, so that there is output which can fail.
    in.Inject(InputEvent::KeyDown(Key::Space));
    in.BeginFrame();
    FileResult r = in.StopRecording();
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("/dev/full"), std::string::npos) << r.error;
    // The recording is over even though stopping it reported a failure.
    EXPECT_FALSE(in.recording());
  }
}

}  // namespace
}  // namespace engine
