/*
 * Converts a RunRecord to JSON text and back. Writing formats the fields one by one and checks
 * nothing; reading parses the whole text, then tests field after field and stops at the first that
 * is wrong, so a caller gets a complete record or a single reason. Scenes have to be read before
 * the ghost, whose segment numbers are checked against them. A new field needs an entry in the
 * writer's table and a check in the reader, and must be optional there if older records are still
 * to load.
 */
#include "game/progress/run_record.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

namespace game {

namespace {

using nlohmann::json;

// Bounds that no real run comes near; they keep a damaged or hostile file from asking
// for unbounded memory or time. A run of 3 hours at 60 frames a second is 648,000 frames.
constexpr int kMaxFrames = 648000;
constexpr size_t kMaxScenes = 64;
constexpr size_t kMaxSplits = 64;
constexpr size_t kMaxNames = 1024;
// 8 << 20 is 8,388,608 bytes, applied to `held` and `input` separately.
constexpr size_t kMaxScriptBytes = 8u << 20;
constexpr size_t kMaxNameBytes = 256;

// Zero padding yields the exact length ParseHex demands: 255 becomes fourteen zeros and "ff". The
// 17th char holds the terminator.
std::string Hex(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, v);
  return text;
}

// Accepts just what Hex writes, so capital digits are refused. `out` is left alone on failure.
bool ParseHex(const std::string& text, uint64_t& out) {
  if (text.size() != 16) return false;
  uint64_t v = 0;
  for (char c : text) {
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    // Each digit shifts in 4 bits, and 16 digits fill the 64 exactly. For a text ending in "1f"
    // after zeros, v goes from 1 to 16 + 15 = 31.
    v = (v << 4) | static_cast<uint64_t>(d);
  }
  out = v;
  return true;
}

bool FiniteIn(double v, double lo, double hi) {
  return std::isfinite(v) && v >= lo && v <= hi;
}

}  // namespace

// The id becomes part of a file name, so dots, slashes and spaces are ruled out. The explicit
// ranges keep the answer independent of the locale, unlike std::isalnum.
bool IsRecordableLevelId(std::string_view level) {
  if (level.empty() || level.size() > 32) return false;
  for (char c : level)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

std::string WriteRunRecord(const RunRecord& r) {
  // The ghost as [x, y, segment] triples, hidden frames as 0, so that a run of a minute
  // stays a few tens of kilobytes. Floats print with the digits that read back exactly.
  json ghost = json::array();
  // A hidden frame loses its position and segment here and reads back as a default GhostSample,
  // but it still takes a place, so the sample indices stay in step.
  for (const GhostSample& g : r.ghost)
    ghost.push_back(g.shown ? json::array({g.x, g.y, g.segment}) : json(0));
  // An array of pairs keeps the fields in this order; a json object would sort them by key.
  const std::pair<const char*, json> fields[] = {
      {"format", RunRecord::kFormat},
      {"game", "gravball"},
      {"version", r.gameVersion},
      {"level", r.level},
      {"scenes", r.scenes},
      {"start", r.newGame ? "newGame" : "entrance"},
      {"startScene", r.startScene},
      {"contentHash", Hex(r.contentHash)},
      {"seed", r.seed},
      {"sensitivity", r.sensitivity},
      {"time", r.time},
      {"splits", r.splits},
      {"frames", r.frames},
      {"gems", r.gems},
      {"gemsInLevel", r.gemsInLevel},
      {"medal", r.medal},
      {"foundBefore", r.foundBefore},
      {"held", r.held},
      {"input", r.input},
      {"ghost", ghost},
  };
  std::string out = "{\n";
  for (size_t i = 0; i < std::size(fields); ++i) {
    out += "  \"";
    out += fields[i].first;
    out += "\": ";
    out += fields[i].second.dump();
    out += i + 1 < std::size(fields) ? ",\n" : "\n";
  }
  out += "}\n";
  return out;
}

std::optional<RunRecord> ReadRunRecord(std::string_view text, std::string& why) {
  // With exceptions off, malformed text gives a discarded value, which the next test catches.
  json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    why = "not a run record (not a JSON object)";
    return std::nullopt;
  }
  auto fail = [&why](const std::string& what) {
    why = what;
    return std::nullopt;
  };
  // `contains` has to come first in these tests: `operator[]` on a non-const object inserts a null
  // for a key that is missing.
  if (!j.contains("game") || j["game"] != "gravball") return fail("not a gravball run record");
  if (!j.contains("format") || !j["format"].is_number_integer()) return fail("field \"format\": missing");
  if (j["format"] != RunRecord::kFormat)
    return fail("format " + j["format"].dump() + " is not this program's (" +
                std::to_string(RunRecord::kFormat) + ")");

  RunRecord r;
  auto str = [&](const char* key, std::string& out, size_t max) {
    if (!j.contains(key) || !j[key].is_string()) return false;
    out = j[key].get<std::string>();
    return out.size() <= max;
  };
  auto names = [&](const char* key, std::vector<std::string>& out, size_t max) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() > max) return false;
    for (const json& n : j[key]) {
      if (!n.is_string() || n.get_ref<const std::string&>().size() > kMaxNameBytes) return false;
      out.push_back(n.get<std::string>());
    }
    return true;
  };
  // Whole numbers pass too, since they are read as doubles. Fields that must be whole add their
  // own floor test, by which 3.5 is refused and 3.0 accepted.
  auto number = [&](const char* key, double lo, double hi, double& out) {
    if (!j.contains(key) || !j[key].is_number()) return false;
    out = j[key].get<double>();
    return FiniteIn(out, lo, hi);
  };
  std::string hash;
  double v = 0;
  if (!str("version", r.gameVersion, kMaxNameBytes))
    return fail("field \"version\": missing or not a short text");
  if (!str("level", r.level, kMaxNameBytes) || !IsRecordableLevelId(r.level))
    return fail("field \"level\": missing or not a level id");
  if (!names("scenes", r.scenes, kMaxScenes) || r.scenes.empty())
    return fail("field \"scenes\": missing, empty or not a list of names");
  std::string start;
  if (!str("start", start, 16) || (start != "newGame" && start != "entrance"))
    return fail("field \"start\": neither \"newGame\" nor \"entrance\"");
  r.newGame = start == "newGame";
  if (!str("startScene", r.startScene, kMaxNameBytes)) return fail("field \"startScene\": missing");
  if (!str("contentHash", hash, 16) || !ParseHex(hash, r.contentHash))
    return fail("field \"contentHash\": not 16 hexadecimal digits");
  // Read as an unsigned integer and not through `number`, because a double cannot hold every whole
  // number above 2^53. Negative and fractional seeds are refused.
  if (!j.contains("seed") || !j["seed"].is_number_unsigned())
    return fail("field \"seed\": not a whole number");
  r.seed = j["seed"].get<uint64_t>();
  if (!number("sensitivity", 0.01, 100, v)) return fail("field \"sensitivity\": missing or out of range");
  r.sensitivity = static_cast<float>(v);
  if (!number("time", 0, 1e7, v)) return fail("field \"time\": missing or out of range");
  r.time = static_cast<float>(v);
  if (!j.contains("splits") || !j["splits"].is_array() || j["splits"].size() > kMaxSplits)
    return fail("field \"splits\": missing or not a list of times");
  for (const json& s : j["splits"]) {
    if (!s.is_number() || !FiniteIn(s.get<double>(), 0, 1e7))
      return fail("field \"splits\": not a list of times");
    r.splits.push_back(s.get<float>());
  }
  // The range is checked before the cast, so the value is known to fit an int.
  if (!number("frames", 1, kMaxFrames, v) || v != std::floor(v))
    return fail("field \"frames\": out of range");
  r.frames = static_cast<int>(v);
  if (!number("gems", 0, 100000, v) || v != std::floor(v)) return fail("field \"gems\": out of range");
  r.gems = static_cast<int>(v);
  // Optional: without it gemsInLevel keeps its 0, meaning not known.
  if (j.contains("gemsInLevel")) {
    if (!number("gemsInLevel", 0, 100000, v) || v != std::floor(v))
      return fail("field \"gemsInLevel\": out of range");
    r.gemsInLevel = static_cast<int>(v);
  }
  // The medal came in after the first records were written: a record without one has none.
  if ((j.contains("medal") && !str("medal", r.medal, 16)) ||
      !(r.medal.empty() || r.medal == "Gold" || r.medal == "Silver" || r.medal == "Bronze"))
    return fail("field \"medal\": not a medal");
  if (!names("foundBefore", r.foundBefore, kMaxNames))
    return fail("field \"foundBefore\": not a list of ids");
  if (!str("held", r.held, kMaxScriptBytes)) return fail("field \"held\": missing or too long");
  if (!str("input", r.input, kMaxScriptBytes)) return fail("field \"input\": missing or too long");
  if (!j.contains("ghost") || !j["ghost"].is_array() || j["ghost"].size() > static_cast<size_t>(kMaxFrames))
    return fail("field \"ghost\": missing or too long");
  // The size has already been held to kMaxFrames, which bounds this allocation.
  r.ghost.reserve(j["ghost"].size());
  for (const json& g : j["ghost"]) {
    // Starts out hidden, so a plain 0 needs no further work and is pushed as it is.
    GhostSample s;
    if (g.is_array() && g.size() == 3 && g[0].is_number() && g[1].is_number() && g[2].is_number_integer()) {
      const double x = g[0].get<double>(), y = g[1].get<double>();
      const int64_t seg = g[2].get<int64_t>();
      // With two scenes, segments 0 and 1 pass and 2 fails. An unsigned number too large for
      // int64_t turns negative and fails as well.
      if (!FiniteIn(x, -1e6, 1e6) || !FiniteIn(y, -1e6, 1e6) || seg < 0 ||
          seg >= static_cast<int64_t>(r.scenes.size()))
        return fail("field \"ghost\": a sample out of range");
      s = GhostSample{static_cast<float>(x), static_cast<float>(y), static_cast<int>(seg), true};
    } else if (!(g.is_number_integer() && g == 0)) {
      return fail("field \"ghost\": a sample is neither [x, y, segment] nor 0");
    }
    r.ghost.push_back(s);
  }
  return r;
}

}  // namespace game
