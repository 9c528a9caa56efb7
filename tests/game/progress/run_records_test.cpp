// Kept level runs: the record's text form read back exactly, damaged and foreign records
// refused with a reason, the best run's file set aside when unreadable, and stale runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "game/progress/run_record.h"
#include "game/progress/run_records.h"
#include "support/temp_data_folder.h"

namespace gbtest {
namespace {

using game::GhostSample;
using game::RunRecord;

// Builds the run that the tests below write, store and compare. Its values are tied to the
// literals in the damage cases: "G-1", 12.25, 700, "Silver" and the hash are searched for in the
// written text, so a change here must be made there too.
RunRecord SampleRun(const std::string& level = "G-1", float time = 12.25f) {
  RunRecord r;
  r.gameVersion = "0.2.0";
  r.level = level;
  r.scenes = {level, level + "-2"};
  r.startScene = "GreenOverWorld";
  r.contentHash = 0x0123456789abcdefull;
  r.seed = 7;
  r.sensitivity = 1.25f;
  r.time = time;
  r.splits = {6.125f};
  r.frames = 700;
  r.gems = 3;
  r.medal = "Silver";
  r.gemsInLevel = 13;
  r.foundBefore = {"g1-gem-1"};
  r.held = "0 down RightArrow\n";
  r.input = "11 up RightArrow\n76 down Space\n77 up Space\n";
  // Positions that a short decimal form would not give back exactly.
  r.ghost = {GhostSample{}, GhostSample{-9.5f, -5.40000010f, 0, true}, GhostSample{0.1f / 3, 1e-7f, 1, true}};
  return r;
}

// Floats are compared with plain ==, so a value that comes back off by one bit fails. A field
// added to RunRecord must be added here as well, or the round trip no longer checks it.
bool SameRun(const RunRecord& a, const RunRecord& b) {
  return a.gameVersion == b.gameVersion && a.level == b.level && a.scenes == b.scenes &&
         a.newGame == b.newGame && a.startScene == b.startScene && a.contentHash == b.contentHash &&
         a.seed == b.seed && a.sensitivity == b.sensitivity && a.time == b.time && a.splits == b.splits &&
         a.frames == b.frames && a.gems == b.gems && a.medal == b.medal && a.gemsInLevel == b.gemsInLevel &&
         a.foundBefore == b.foundBefore && a.held == b.held && a.input == b.input && a.ghost == b.ghost;
}

TEST(RunRecordTest, ReadsBackWhatItWroteBitForBit) {
  for (bool newGame : {false, true}) {
    RunRecord r = SampleRun();
    r.newGame = newGame;
    std::string why;
    // The reason comes back through the second argument; the assertion after it prints that reason
    // and stops before an empty result is dereferenced.
    std::optional<RunRecord> back = game::ReadRunRecord(game::WriteRunRecord(r), why);
    ASSERT_TRUE(back) << why;
    EXPECT_TRUE(SameRun(*back, r));
  }
}

// Each case changes the written text; the record is refused and the reason names what.
TEST(RunRecordTest, RefusesDamagedAndForeignRecordsWithAReason) {
  const std::string good = game::WriteRunRecord(SampleRun());
  // Changes the first match only. A text that is not found fails the test here, so a change in the
  // writer's spacing or key names cannot quietly leave a case undamaged.
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string t = good;
    const size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  // Each case but the first two alters one value and leaves the rest well formed, so the refusal
  // must come from that value. For example, the hash shrinks from 16 digits to 4.
  const struct {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "not a run record"},
      {"empty", "", "not a run record"},
      {"another program's", replaced("\"gravball\"", "\"other\""), "not a gravball run record"},
      {"a newer format", replaced("\"format\": 1", "\"format\": 2"), "format 2"},
      {"no level id", replaced("\"level\": \"G-1\"", "\"level\": \"../x\""), "\"level\""},
      {"a hash too short", replaced("0123456789abcdef", "0123"), "\"contentHash\""},
      {"a negative time", replaced("\"time\": 12.25", "\"time\": -1"), "\"time\""},
      {"no frames", replaced("\"frames\": 700", "\"frames\": 0"), "\"frames\""},
      {"a ghost in no segment", replaced("1.0000000116860974e-07,1]", "1.0000000116860974e-07,5]"),
       "\"ghost\""},
      {"an unknown start", replaced("\"entrance\"", "\"door\""), "\"start\""},
      {"an unknown medal", replaced("\"Silver\"", "\"Tin\""), "\"medal\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(game::ReadRunRecord(c.text, why));
    // Only a part of the reason is matched, so its wording may change as long as it still names
    // the format or the key.
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

TEST(RunRecordsTest, ABestRunIsKeptPerLevelAndAStaleOneIsToldApart) {
  TempDataFolder folder;
  // Stands in for hashing the level's scenes: this one gives the hash SampleRun carries, the next
  // gives 42, which makes the same stored record stale.
  auto sameContent = [](const std::vector<std::string>&) { return 0x0123456789abcdefull; };
  auto changedContent = [](const std::vector<std::string>&) { return uint64_t{42}; };
  EXPECT_FALSE(game::RunRecords::Load("G-1", sameContent)) << "none yet";
  ASSERT_TRUE(game::RunRecords::Store(SampleRun("G-1"), false));
  std::optional<game::BestRun> best = game::RunRecords::Load("G-1", sameContent);
  ASSERT_TRUE(best);
  EXPECT_FALSE(best->stale);
  EXPECT_TRUE(SameRun(best->record, SampleRun("G-1")));
  EXPECT_FALSE(game::RunRecords::Load("G-2", sameContent)) << "one file per level";

  // A stale run is still returned with its record, only flagged, so callers must look at the flag.
  best = game::RunRecords::Load("G-1", changedContent);
  ASSERT_TRUE(best);
  EXPECT_TRUE(best->stale) << "recorded on content that has changed since";
  // A new run of the changed level replaces the stale one, which is moved aside first.
  ASSERT_TRUE(game::RunRecords::Store(SampleRun("G-1", 20), true));
  // The new run takes 20 against the old 12.25, so a slower time does replace a stale one.
  EXPECT_EQ(game::RunRecords::Load("G-1", changedContent)->record.time, 20);
  int aside = 0;
  // The end of the name varies, so files are counted by prefix: rfind from position 0 is a
  // starts-with test that adds 0 or 1.
  for (const auto& e : std::filesystem::directory_iterator(folder.path()))
    aside += e.path().filename().string().rfind("best-G-1.json.stale-", 0) == 0;
  EXPECT_EQ(aside, 1);
}

TEST(RunRecordsTest, ADamagedOrMisfiledBestRunIsSetAsideAndTheLevelHasNone) {
  // The second text is a valid record, refused only because its level, B-2, differs from the G-1
  // in the file name.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"not JSON", "{\"format\": 1, \"ga"},
      {"another level's record under this name", game::WriteRunRecord(SampleRun("B-2"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps the count of set-aside files at one.
    TempDataFolder folder;
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the load.
    std::ofstream(folder.path() / "best-G-1.json", std::ios::binary) << c.text;
    engine::LogCapture log;
    // The hash given here does not decide the outcome: a mismatch alone would return a stale run,
    // not none.
    EXPECT_FALSE(game::RunRecords::Load("G-1", [](const std::vector<std::string>&) { return uint64_t{0}; }));
    EXPECT_EQ(log.CountPrefix("best-G-1.json: "), 1) << "one line says why and where it went";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "best-G-1.json"));
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
      aside += e.path().filename().string().rfind("best-G-1.json.unreadable-", 0) == 0;
    EXPECT_EQ(aside, 1) << "kept under a name of its own";
    // The level plays on: its next best run is stored as if it had none.
    EXPECT_TRUE(game::RunRecords::Store(SampleRun("G-1"), false));
  }
  EXPECT_EQ(game::RunRecords::FileName("../G-1"), "") << "an id that is not a plain name names no file";
}

}  // namespace
}  // namespace gbtest
