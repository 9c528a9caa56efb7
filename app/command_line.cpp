/*
 * Turns the program's arguments into an Options value in one left-to-right pass, then turns down
 * combinations that do not go together. Text values go straight into their fields; numbers pass
 * through a parser with a range check first. The first problem found writes one message to `error`
 * and ends the parse with nullopt, so the caller gets either complete options or none. A repeated
 * option overwrites its earlier value. Files, folders and scene names are taken as text and not
 * looked up here.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdlib>

namespace app {
namespace {
// Both bounds are inclusive and the number must use up the whole string. from_chars skips no
// spaces and takes no plus sign, so "", " 5", "+5" and "12x" all fail, and a number too large for
// long long comes back as an error code. `out` may hold a value even when the result is false.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}
// strtod also reads leading spaces, exponents, "inf" and "nan", so the caller has to check the
// range. For an empty string `end` equals the start, which is also the end of the text; hence the
// separate empty test.
bool ParseDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size();
}
}  // namespace

// The README's "The program" section shows this text as it is; a test compares the two.
const char* Usage() {
  return "usage: gravball [OPTION]...\n"
         "Plays gravball in a window, or runs it headless for tests and replays.\n"
         "\n"
         "  --scene NAME         open scene NAME (default: the first of the build list)\n"
         "  --edit NAME          open scene NAME in the level editor (a new level if it is\n"
         "                       not on the build list)\n"
         "  --fullscreen         play full screen\n"
         "  --record FILE        write what is played in the window to an input script\n"
         "  --replay FILE        play a level run kept by the time trials (a best-LEVEL.json\n"
         "                       of the data folder) and print its time and world hash\n"
         "  --headless           run without window or sound device (needs --scene or\n"
         "                       --replay)\n"
         "  --frames N           frames to run headless, to draw for --screenshot, or to\n"
         "                       play in the window before quitting (default: until closed)\n"
         "  --input FILE         play the input script FILE (headless, --screenshot, or\n"
         "                       shown in the window at the real frame rate)\n"
         "                       or, with --edit, a script of editor commands\n"
         "  --seed S             the run's random seed, a whole number (default 1)\n"
         "  --dt SECONDS         frame time of a headless run (default 1/60)\n"
         "  --screenshot FILE    draw off screen and write the last frame to FILE (PNG)\n"
         "  --size WxH           the screenshot's size in pixels (default 1280x720)\n"
         "  --check              check every shipped scene and template, print problems\n"
         "  --data-dir DIR       where saves and settings live (or GRAVBALL_DATA_DIR)\n"
         "  --assets DIR         the content folder (or GRAVBALL_ASSETS_DIR)\n"
         "  --pad-mappings FILE  extra SDL game-controller mappings, read at start\n"
         "  --timings            print how long each step of the start took (ms)\n"
         "  --version            print the version and exit\n"
         "  -h, --help           print this help and exit\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    // "--option=value" is the same as "--option value".
    std::string a = args[i];
    std::optional<std::string> inlineValue;
    if (a.rfind("--", 0) == 0) {
      // Only the first '=' splits, so "--input=a=b" gives the option "--input" and the value
      // "a=b".
      if (size_t eq = a.find('='); eq != std::string::npos) {
        inlineValue = a.substr(eq + 1);
        a.resize(eq);
      }
    }
    // Fetches the current option's value: the inline one if there is one, otherwise the next
    // argument. In the second case it moves the loop's own `i` forward, so that the value is not
    // read as an option on the next pass. The next argument is taken as it stands, even if it
    // begins with dashes.
    auto value = [&](std::string& out) -> bool {
      if (inlineValue) {
        out = *inlineValue;
        inlineValue.reset();
        return true;
      }
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    // This has to come before the flag branches, which do not look at inlineValue: without it
    // "--check=0" would turn the check on.
    if (inlineValue && (a == "--headless" || a == "--check" || a == "--fullscreen" || a == "--help" ||
                        a == "--version" || a == "--timings")) {
      error = a + " takes no value, got '" + a + "=" + *inlineValue + "'";
      return std::nullopt;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--timings") {
      o.timings = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--edit") {
      if (!value(o.editScene)) return std::nullopt;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // The upper bound also keeps the cast to int below from overflowing.
      if (!ParseInt(v, 0, 100000000, n)) {
        error = "--frames needs a whole number of frames, got '" + v + "'";
        return std::nullopt;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      // The number is parsed as signed, so the largest seed accepted is INT64_MAX, not the largest
      // uint64_t.
      if (!ParseInt(v, 0, INT64_MAX, n)) {
        error = "--seed needs a non-negative whole number, got '" + v + "'";
        return std::nullopt;
      }
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--dt") {
      if (!value(v)) return std::nullopt;
      // Written as a negated "in range" test so that "nan" is refused too: both comparisons are
      // false for it. 0 is refused, 1 is accepted.
      if (!ParseDouble(v, o.dt) || !(o.dt > 0 && o.dt <= 1)) {
        error = "--dt needs seconds between 0 and 1, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      // For "640x480" `x` is 3, giving "640" and "480". "640x480x2" fails because its second part,
      // "480x2", is not a whole number. Each side must be from 16 to 8192.
      auto x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), 16, 8192, w) ||
          !ParseInt(v.substr(x + 1), 16, 8192, h)) {
        error = "--size needs WIDTHxHEIGHT in pixels, got '" + v + "'";
        return std::nullopt;
      }
      o.screenshotWidth = static_cast<int>(w);
      o.screenshotHeight = static_cast<int>(h);
    } else if (a == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else if (a == "--replay") {
      if (!value(o.replayFile)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.recordFile)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotFile)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return std::nullopt;
    } else if (a == "--pad-mappings") {
      if (!value(o.padMappings)) return std::nullopt;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // The combination rules run after the loop, so the order of the options does not matter. An
  // empty string stands for "not given" in all of them.
  if (!o.editScene.empty() && (o.headless || o.check || !o.screenshotFile.empty())) {
    error = "--edit opens a window: it goes with neither --headless, --check nor --screenshot";
    return std::nullopt;
  }
  // With --help this rule is skipped, so the help can still be shown.
  if (!o.help && !o.replayFile.empty() &&
      (!o.scene.empty() || !o.inputFile.empty() || !o.recordFile.empty())) {
    error = "--replay plays its own level and input: no --scene, --input or --record with it";
    return std::nullopt;
  }
  // A replay file names its own level, so it stands in for --scene here.
  if (o.headless && o.scene.empty() && o.replayFile.empty()) {
    error = "--headless needs --scene NAME (or --replay FILE)";
    return std::nullopt;
  }
  if (o.headless && !o.recordFile.empty()) {
    error = "--record works in window mode only; a headless run replays with --input";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
