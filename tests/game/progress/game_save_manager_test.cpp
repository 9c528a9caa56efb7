// The save manager on each target, over a fresh data folder per test, driven by the
// engine's frame loop where time matters.
#include "game/progress/game_save_manager.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform/base64.h"
#include "engine/platform/log.h"
#include "engine/platform/preference_store.h"
#include "failing_write_steps.h"
#include "game/progress/preference_serializer.h"
#include "game/progress/save_store.h"
#include "game/progress/zindle_debug.h"
#include "save_test_bytes.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

using Target = GameSaveManager::SaveTarget;

// The fixture for the save manager's tests. NewRun stands for starting the game again: the engine
// is replaced, while the data folder lasts for the whole test, so a record saved in one run can be
// looked for in the next.
class GameSaveManagerTest : public ::testing::Test {
 protected:
  // A new run: a new engine and a save manager created on a new game manager object.
  GameSaveManager* NewRun(Target target) {
    engine::PreferenceStore::Instance().Reload();
    // The engine before it is destroyed here, so a manager pointer from an earlier NewRun must not
    // be used any more.
    run = std::make_unique<engine::Engine>();
    // The target belongs to the running engine, so it is set after the engine is made; and it is
    // set before the manager is added, because adding the component already loads the record.
    GameSaveManager::SetTarget(target);
    return run->CreateObject("GameManager")->AddComponent<GameSaveManager>();
  }

  // An unlocked level's stats; each collectable's name serves as both its key and its value.
  static std::shared_ptr<LevelStats> Level(std::string id, float time, std::vector<std::string> collected) {
    auto s = std::make_shared<LevelStats>(std::move(id));
    s->bestTime = time;
    s->isUnlocked = true;
    for (auto& c : collected) s->levelCollectables.Add(c, c);
    return s;
  }

  // What the application's save store holds under `key` (a file, or on web builds a
  // preference), so that the tests run unchanged with either back end.
  static std::vector<uint8_t> Stored(std::string_view key) {
    std::vector<uint8_t> bytes;
    std::string error;
    SaveStore::Default().backend().Read(key, bytes, error);
    return bytes;
  }
  static void Store(std::string_view key, const std::vector<uint8_t>& bytes) {
    // A failed ASSERT leaves only this function: the calling test goes on.
    ASSERT_TRUE(SaveStore::Default().backend().Write(key, bytes));
  }
  // The key named in the set-aside log line.
  static std::string AsideKey(const engine::LogCapture& log) {
    // The first line with "kept as " counts. The key starts 8 characters further on, the length of
    // that phrase, and ends before the next comma: "kept as K, ..." gives "K". With no such line
    // the result is empty.
    for (const std::string& line : log.Lines())
      if (auto at = line.find("kept as "); at != std::string::npos) {
        std::string rest = line.substr(at + 8);
        return rest.substr(0, rest.find(','));
      }
    return {};
  }

  // Declared before the engine, so that it is destroyed after it: the folder is still there while
  // the engine shuts down.
  gbtest::TempDataFolder folder;
  std::unique_ptr<engine::Engine> run;
};

TEST_F(GameSaveManagerTest, FirstRunStartsEmptyAndWritesNothing) {
  for (Target t : {Target::OtherPlatforms, Target::TVOS, Target::Editor}) {
    GameSaveManager* m = NewRun(t);
    ASSERT_NE(m->gameSave, nullptr);
    EXPECT_TRUE(m->gameSave->levelStats.Empty());
    EXPECT_FALSE(m->gameSave->lastOverWorld);
    // 300 frames are 5 s, well past the 2 s after which tvOS flushes, so a write put off by the
    // load would show up too.
    run->RunFrames(300);
  }
  EXPECT_TRUE(folder.Files().empty());  // nothing is written until the first save
}

TEST_F(GameSaveManagerTest, SaveThenLoadInANewRun) {
  GameSaveManager* m = NewRun(Target::OtherPlatforms);
  m->gameSave->levelStats.Add("G-1", Level("G-1", 12.5f, {"abc"}));
  m->gameSave->lastOverWorld = "GreenOverWorld";
  ASSERT_TRUE(m->Save());
  // Compared byte for byte, which pins the stored format and not just that it can be read back.
  EXPECT_EQ(Stored("gameSave1"), gbtest::WorkedRecord());
  // A change through a live reference is part of the next save.
  (*m->gameSave->levelStats.Find("G-1"))->bestTime = 9;
  ASSERT_TRUE(m->Save());

  GameSaveManager* next = NewRun(Target::OtherPlatforms);
  ASSERT_EQ(next->gameSave->levelStats.Count(), 1u);
  EXPECT_EQ((*next->gameSave->levelStats.Find("G-1"))->bestTime, 9);
  EXPECT_EQ(next->gameSave->lastOverWorld, "GreenOverWorld");

  // The editor target starts empty although the record saved above is still stored.
  GameSaveManager* editor = NewRun(Target::Editor);
  EXPECT_TRUE(editor->gameSave->levelStats.Empty());
}

TEST_F(GameSaveManagerTest, FailedSaveIsReportedAndLeavesTheStoredRecord) {
  Store("gameSave1", gbtest::WorkedRecord());
  GameSaveManager* m = NewRun(Target::OtherPlatforms);
  // On this target a record without lastOverWorld is refused, whereas tvOS stores it (see
  // TVOSRecordComesBackInANewRun).
  m->gameSave = std::make_shared<GameSave>();  // lastOverWorld none
  engine::LogCapture log;
  SaveResult r = m->Save();
  EXPECT_FALSE(r);
  EXPECT_EQ(log.CountPrefix("Save failed: "), 1);
  EXPECT_EQ(Stored("gameSave1"), gbtest::WorkedRecord());
}

TEST_F(GameSaveManagerTest, UnreadableRecordIsSetAsideAndAFreshOneUsed) {
  std::vector<uint8_t> flipped = gbtest::WorkedRecord();
  flipped[8] ^= 0x10;  // a bit of the kind id
  std::vector<uint8_t> truncated = gbtest::WorkedRecord();
  // The cut falls before the hub's name at byte 45, so the record ends too early.
  truncated.resize(40);
  // Bit 7 flipped in a string, so that it is no longer UTF-8: the level's key ("G-1" at
  // byte 18), the key and its entry's id together (bytes 18 and 23), the hub's name (45).
  auto notUtf8 = [](std::initializer_list<size_t> at) {
    std::vector<uint8_t> b = gbtest::WorkedRecord();
    // For example, "G" (0x47) becomes 0xC7, which in UTF-8 opens a two-byte character, but the "-"
    // after it (0x2D) cannot continue one. Flipping bytes 18 and 23 together keeps the key and the
    // entry's id equal, so comparing the two could not reject that record.
    for (size_t i : at) b[i] ^= 0x80;
    return b;
  };
  // The empty record is a case of its own: it is set aside like a damaged one, not taken for a
  // first run.
  const std::vector<uint8_t> cases[] = {truncated, flipped,       gbtest::WorkedFloat(), gbtest::Hex("42 00"),
                                        {},        notUtf8({18}), notUtf8({18, 23}),     notUtf8({45})};
  for (const auto& bytes : cases) {
    // A folder for each case, so that no record, fresh or set aside, is left over from the case
    // before.
    gbtest::TempDataFolder each;
    engine::PreferenceStore::Instance().Reload();
    Store("gameSave1", bytes);
    engine::LogCapture log;
    GameSaveManager* m = NewRun(Target::OtherPlatforms);
    EXPECT_TRUE(m->gameSave->levelStats.Empty());
    EXPECT_EQ(log.CountPrefix("Save record gameSave1 could not be read"), 1);
    const std::string aside = AsideKey(log);
    EXPECT_TRUE(aside.starts_with("gameSave1.unreadable-")) << aside;
    EXPECT_EQ(Stored(aside), bytes);
    // The record is moved, not copied: its old key is free for the save below, which must leave
    // the one set aside as it was.
    EXPECT_FALSE(SaveStore::Default().Exists("gameSave1"));

    m->gameSave->lastOverWorld = "GreenOverWorld";
    ASSERT_TRUE(m->Save());
    EXPECT_EQ(Stored("gameSave1"), gbtest::WorkedEmptyRecord());
    EXPECT_EQ(Stored(aside), bytes);
  }
}

TEST_F(GameSaveManagerTest, UnreadableRecordThatCannotBeMovedIsNeverSavedOver) {
  const std::vector<uint8_t> junk = gbtest::Hex("42 42 42");
  Store("gameSave1", junk);
  gbtest::FailingSteps failing(gbtest::FailingSteps::Step::Rename);
  // The failing steps are in place only while NewRun loads. The save below runs with working
  // steps, so its failure comes from the manager's guard and not from the disk. Resetting them
  // also keeps the pointer from outliving the local object.
  engine::DataFolder::SetWriteStepsForTesting(&failing);
  GameSaveManager* m = NewRun(Target::OtherPlatforms);
  engine::DataFolder::SetWriteStepsForTesting(nullptr);
  EXPECT_TRUE(m->gameSave->levelStats.Empty());
  m->gameSave->lastOverWorld = "GreenOverWorld";
  EXPECT_FALSE(m->Save());
  EXPECT_EQ(Stored("gameSave1"), junk);
  // A later load that can move it aside lifts the guard.
  m->LoadAllOtherPlatforms();
  // Set again because the load has put a new record in place, and without a hub the save would
  // fail for that reason instead.
  m->gameSave->lastOverWorld = "GreenOverWorld";
  EXPECT_TRUE(m->Save());
}

TEST_F(GameSaveManagerTest, TVOSFlushesOnce2sAfterTheLastOfThreeSaves) {
  GameSaveManager* m = NewRun(Target::TVOS);
  m->gameSave->lastOverWorld = "GreenOverWorld";
  engine::PreferenceStore& prefs = engine::PreferenceStore::Instance();
  engine::LogCapture log;
  m->Save();
  run->RunFrames(60);  // 1 s
  m->Save();
  run->RunFrames(60);  // 2 s: the first save's flush would be due now
  m->Save();
  // The first save's 2 s are over, yet nothing is flushed: each save starts the wait anew. The
  // third came at 2 s, so the flush is due at 4 s, between the checks at 230 frames (3.83 s) and
  // 250 frames (4.17 s).
  EXPECT_EQ(prefs.flushCount(), 0);
  EXPECT_TRUE(prefs.HasKey("gameSave1"));  // in memory
  run->RunFrames(110);                     // 3.83 s
  EXPECT_EQ(prefs.flushCount(), 0);
  EXPECT_TRUE(folder.Files().empty());
  run->RunFrames(20);  // 4.17 s
  EXPECT_EQ(prefs.flushCount(), 1);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"preferences"});
  // Another 10 s, in which a flush left over from the first two saves would show.
  run->RunFrames(600);
  EXPECT_EQ(prefs.flushCount(), 1);
  EXPECT_EQ(log.Count("SaveGame"), 3);
}

TEST_F(GameSaveManagerTest, TVOSFlushWaitsOnGameTime) {
  GameSaveManager* m = NewRun(Target::TVOS);
  m->gameSave->lastOverWorld = "GreenOverWorld";
  m->Save();
  run->time().SetTimeScale(0);  // paused
  // 600 frames would be 10 s of unpaused time, five times the wait.
  run->RunFrames(600);
  EXPECT_EQ(engine::PreferenceStore::Instance().flushCount(), 0);
  run->time().SetTimeScale(1);
  // 130 frames are 2.17 s, just past the wait, which starts to run down only now.
  run->RunFrames(130);
  EXPECT_EQ(engine::PreferenceStore::Instance().flushCount(), 1);
}

TEST_F(GameSaveManagerTest, TVOSRecordComesBackInANewRun) {
  // Built by hand instead of with NewRun, because the log lines checked below need a ZindleDebug
  // object.
  run = std::make_unique<engine::Engine>();
  GameSaveManager::SetTarget(Target::TVOS);
  run->CreateObject("Debug")->AddComponent<ZindleDebug>();
  GameSaveManager* m = run->CreateObject("GameManager")->AddComponent<GameSaveManager>();
  m->gameSave->levelStats.Add("B-2", Level("B-2", 3.5f, {"x", "y"}));
  m->gameSave->levelStats.Add("G-1", Level("G-1", 0, {}));
  // lastOverWorld stays none: on tvOS such a record is stored and used unchanged.
  m->Save();
  run->RunFrames(130);
  ASSERT_EQ(engine::PreferenceStore::Instance().flushCount(), 1);

  // Drops what is only in memory, so that Load has to read what the flush stored.
  engine::PreferenceStore::Instance().Reload();
  engine::LogCapture log;
  m->Load();
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"LoadTVOS", "Loading!" + std::string(48, '.'), "Should Work!"}));
  const GameSave& s = *m->gameSave;
  EXPECT_FALSE(s.lastOverWorld);
  ASSERT_EQ(s.levelStats.Count(), 2u);
  EXPECT_EQ(s.levelStats.At(0).key, "B-2");
  const LevelStats& b2 = *s.levelStats.At(0).value;
  EXPECT_EQ(b2.bestTime, 3.5f);
  EXPECT_TRUE(b2.isUnlocked);
  EXPECT_EQ(b2.levelCollectables.Count(), 2u);
  EXPECT_TRUE(s.levelStats.At(1).value->levelCollectables.Empty());
}

TEST_F(GameSaveManagerTest, TVOSMissingOrBrokenRecordGivesAnEmptyOne) {
  run = std::make_unique<engine::Engine>();
  run->CreateObject("Debug")->AddComponent<ZindleDebug>();
  GameSaveManager::SetTarget(Target::TVOS);
  // Capturing starts before the manager is added, since the load that logs the missing key happens
  // inside AddComponent.
  engine::LogCapture log;
  GameSaveManager* m = run->CreateObject("GameManager")->AddComponent<GameSaveManager>();
  EXPECT_EQ(log.Count("Player Prefs does not have key!"), 1);
  EXPECT_TRUE(m->gameSave->levelStats.Empty());

  // Three ways to be broken: text that is not Base64, Base64 of the other platforms' record, and a
  // record serialized the tvOS way but holding a LevelStats instead of a GameSave.
  for (std::string text : {std::string("%%%"), engine::Base64::Encode(gbtest::WorkedRecord()),
                           engine::Base64::Encode(PreferenceSerializer::ToArray(LevelStats("G-1")))}) {
    SCOPED_TRACE(text);
    engine::PreferenceStore::Instance().SetString("gameSave1", text);
    log.Clear();
    m->Load();
    EXPECT_EQ(log.CountPrefix("Error: "), 1);
    EXPECT_EQ(log.CountPrefix("Save record gameSave1 could not be read"), 1);
    EXPECT_TRUE(m->gameSave->levelStats.Empty());
    EXPECT_FALSE(engine::PreferenceStore::Instance().HasKey("gameSave1"));  // kept under another key
  }
}

TEST_F(GameSaveManagerTest, LogLinesAreDroppedWithoutADebugObject) {
  GameSaveManager* m = NewRun(Target::TVOS);
  engine::LogCapture log;
  m->Load();
  // "LoadTVOS" does not go through ZindleDebug; the line about the missing key does, and is lost.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"LoadTVOS"});
}

TEST_F(GameSaveManagerTest, DeleteRemovesOnlyTheTVOSCopy) {
#if defined(GRAVBALL_SAVE_WEB)
  GTEST_SKIP() << "web builds keep the store's entry under the same preference key";
#endif
  GameSaveManager* m = NewRun(Target::OtherPlatforms);
  m->gameSave->levelStats.Add("G-1", Level("G-1", 12.5f, {"abc"}));
  m->gameSave->lastOverWorld = "GreenOverWorld";
  ASSERT_TRUE(m->Save());
  // A second copy under the same key, this time in the preferences, so that Delete has one to
  // remove and one to leave alone.
  PreferenceSerializer::Save("gameSave1", *m->gameSave);
  engine::LogCapture log;
  m->Delete();
  EXPECT_EQ(log.Count("Delete"), 1);
  engine::PreferenceStore::Instance().Reload();
  EXPECT_FALSE(engine::PreferenceStore::Instance().HasKey("gameSave1"));
  EXPECT_TRUE(SaveStore::Default().Exists("gameSave1"));
  m->LoadAllOtherPlatforms();
  EXPECT_EQ(m->gameSave->levelStats.Count(), 1u);
}

TEST(GameSaveManagerBuild, BuildSwitchChoosesTheDefaultTarget) {
#if defined(GRAVBALL_SAVE_TVOS)
  EXPECT_EQ(GameSaveManager::BuildTarget(), GameSaveManager::SaveTarget::TVOS);
#else
  EXPECT_EQ(GameSaveManager::BuildTarget(), GameSaveManager::SaveTarget::OtherPlatforms);
#endif
  {
    // This engine ends with the block, before the next is made, so a target that outlived its run
    // would still be Editor at the last check.
    engine::Engine run;
    EXPECT_EQ(GameSaveManager::target(), GameSaveManager::BuildTarget());
    GameSaveManager::SetTarget(GameSaveManager::SaveTarget::Editor);
    EXPECT_EQ(GameSaveManager::target(), GameSaveManager::SaveTarget::Editor);
  }
  // The target belongs to the run: the next one starts from the build's choice again.
  engine::Engine next;
  EXPECT_EQ(GameSaveManager::target(), GameSaveManager::BuildTarget());
}

TEST(ZindleDebug, FirstOneStaysTheInstanceAcrossScenes) {
  engine::Engine e;
  ZindleDebug* first = e.CreateObject("a")->AddComponent<ZindleDebug>();
  ZindleDebug* second = e.CreateObject("b")->AddComponent<ZindleDebug>();
  EXPECT_EQ(ZindleDebug::instance.Get(), first);
  // Gives a destruction put off to the end of a frame time to happen: the second object must stay
  // alive, though it never becomes the instance.
  e.RunFrames(2);
  EXPECT_FALSE(second->destroyed());
  engine::LogCapture log;
  ZindleDebug::instance->log("hello");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"hello"});
}

}  // namespace
}  // namespace game
