// The save store over files in a fresh data folder per test, and over the preference
// store (the web back end).
#include <gtest/gtest.h>

#include "engine/platform/base64.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/preference_store.h"
#include "failing_write_steps.h"
#include "game/progress/file_save_backend.h"
#include "game/progress/game_save.h"
#include "game/progress/preference_save_backend.h"
#include "game/progress/save_file.h"
#include "game/progress/save_store.h"
#include "game/progress/save_type_registry.h"
#include "save_test_bytes.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

using gbtest::Concat;
using gbtest::FailingSteps;
using gbtest::Hex;

// Each collected name serves as both key and value, the form the byte layouts in these tests
// expect.
std::shared_ptr<LevelStats> Level(std::string id, float time, bool unlocked,
                                  std::vector<std::string> collected) {
  auto s = std::make_shared<LevelStats>(std::move(id));
  s->bestTime = time;
  s->isUnlocked = unlocked;
  for (auto& c : collected) s->levelCollectables.Add(c, c);
  return s;
}

// Keys each level by its own id, so key and id agree, and keeps the order of the arguments. The
// pointers must not be null. The levels are shared with the caller and not copied.
GameSave Record(std::string hub, std::vector<std::shared_ptr<LevelStats>> levels) {
  GameSave s;
  for (auto& l : levels) s.levelStats.Add(l->id, l);
  s.lastOverWorld = std::move(hub);
  return s;
}

void ExpectSameRecord(const GameSave& a, const GameSave& b) {
  EXPECT_EQ(a.lastOverWorld, b.lastOverWorld);
  // Ends only this helper when the counts differ, which keeps At(i) in range for the second
  // record; the calling test runs on. Entries are compared by position, so a changed order counts
  // as a difference.
  ASSERT_EQ(a.levelStats.Count(), b.levelStats.Count());
  for (size_t i = 0; i < a.levelStats.Count(); ++i) {
    const auto& ea = a.levelStats.At(i);
    const auto& eb = b.levelStats.At(i);
    SCOPED_TRACE(ea.key);
    EXPECT_EQ(ea.key, eb.key);
    EXPECT_EQ(ea.value->id, eb.value->id);
    EXPECT_EQ(ea.value->bestTime, eb.value->bestTime);
    EXPECT_EQ(ea.value->isUnlocked, eb.value->isUnlocked);
    EXPECT_TRUE(ea.value->levelCollectables == eb.value->levelCollectables);
  }
}

class SaveStoreFiles : public ::testing::Test {
 protected:
  // Declared before the store, so the fresh folder is in place when the back end is built and is
  // removed only after the store is gone.
  gbtest::TempDataFolder folder;
  SaveStore store{std::make_unique<FileSaveBackend>()};
};

TEST_F(SaveStoreFiles, FilesHoldExactlyTheWorkedBytes) {
  ASSERT_TRUE(store.Save(0.9f, "musicVolume"));
  ASSERT_TRUE(store.Save(true, "buttonIcons"));
  ASSERT_TRUE(store.Save(Record("GreenOverWorld", {Level("G-1", 12.5f, true, {"abc"})}), "gameSave1"));
  EXPECT_EQ(folder.Read("musicVolume"), gbtest::WorkedFloat());
  EXPECT_EQ(folder.Read("buttonIcons"), gbtest::WorkedBool());
  EXPECT_EQ(folder.Read("gameSave1"), gbtest::WorkedRecord());
  // The new content is 33 bytes over a file of 60, so an exact match shows that nothing of the
  // longer file remains behind it.
  ASSERT_TRUE(store.Save(Record("GreenOverWorld", {}), "gameSave1"));
  EXPECT_EQ(folder.Read("gameSave1"), gbtest::WorkedEmptyRecord());
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"buttonIcons", "gameSave1", "musicVolume"}));
}

TEST_F(SaveStoreFiles, RoundTrips) {
  std::vector<std::string> many;
  for (int i = 0; i < 40; ++i) many.push_back("collectable-" + std::to_string(i));
  // Covers a hub name that is empty but present, which can be saved unlike a none value, levels
  // without collectables, and keys given out of sorted order.
  const GameSave records[] = {
      Record("", {}),
      Record("BlueOverWorld", {Level("G-1", 0, false, {})}),
      Record("RedOverWorld", {Level("B-3", 93.25f, true, many), Level("G-1", 1e-3f, false, {"z", "a"}),
                              Level("W-2", 0, true, {})}),
  };
  for (const GameSave& r : records) {
    ASSERT_TRUE(store.Save(r, "gameSave1"));
    LoadResult<GameSave> back = store.Load<GameSave>("gameSave1");
    ASSERT_TRUE(back) << back.error;
    ExpectSameRecord(r, *back);
  }
  // Exact comparison is right here, since the four bytes of the float are stored and read back
  // without any conversion.
  for (float f : {0.0f, -1.5f, 1e30f}) {
    ASSERT_TRUE(store.Save(f, "sensitivity"));
    EXPECT_EQ(*store.Load<float>("sensitivity"), f);
  }
  ASSERT_TRUE(store.Save(false, "fullscreen"));
  EXPECT_FALSE(*store.Load<bool>("fullscreen"));
}

TEST_F(SaveStoreFiles, SavingTwiceKeepsOneEntry) {
  ASSERT_TRUE(store.Save(Record("GreenOverWorld", {Level("G-1", 5, true, {"a"})}), "gameSave1"));
  const GameSave second = Record("BlueOverWorld", {Level("B-1", 7, false, {})});
  ASSERT_TRUE(store.Save(second, "gameSave1"));
  std::vector<uint8_t> bytes = folder.Read("gameSave1");
  // The untagged entry is replaced, not added to; a second one would make it matter which of the
  // two a load finds.
  EXPECT_EQ(SaveFile::ListEntries(bytes).size(), 1u);
  ExpectSameRecord(second, *store.Load<GameSave>("gameSave1"));
}

TEST_F(SaveStoreFiles, EntriesWithOtherTagsAreKeptInOrder) {
  const auto& types = SaveTypeRegistry::Instance();
  float f = 2;
  bool b = false;
  std::vector<uint8_t> tagA = SaveFile::EncodeEntry("a", *types.Find(typeid(float)), &f);
  std::vector<uint8_t> tagB = SaveFile::EncodeEntry("b", *types.Find(typeid(bool)), &b);
  folder.Write("gameSave1", Concat(Concat(tagA, gbtest::WorkedRecord()), tagB));
  const GameSave next = Record("PurpleOverWorld", {});
  ASSERT_TRUE(store.Save(next, "gameSave1"));
  // The file held a, the untagged entry, then b. Saving drops the old untagged entry, writes the
  // new one first and puts the others after it with bytes and order unchanged, giving untagged, a,
  // b.
  EXPECT_EQ(folder.Read("gameSave1"),
            Concat(Concat(SaveFile::EncodeEntry("", *types.Find(typeid(GameSave)), &next), tagA), tagB));
  ExpectSameRecord(next, *store.Load<GameSave>("gameSave1"));
}

TEST_F(SaveStoreFiles, InvalidFileIsKeptAsideWhenSavedOver) {
  const std::vector<uint8_t> junk = Hex("13 37 00 01");
  folder.Write("gameSave1", junk);
  // Has to exist before the save, so that it catches the message logged while the old content is
  // set aside.
  engine::LogCapture log;
  ASSERT_TRUE(store.Save(Record("GreenOverWorld", {}), "gameSave1"));
  EXPECT_EQ(folder.Read("gameSave1"), gbtest::WorkedEmptyRecord());
  std::vector<std::string> files = folder.Files();
  // Fatal, because files[1] is used next. The listing is in name order, and the set-aside name
  // extends "gameSave1", so it comes second.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(files[1].starts_with("gameSave1.unreadable-")) << files[1];
  EXPECT_EQ(folder.Read(files[1]), junk);
  EXPECT_EQ(log.CountPrefix("Save store: \"gameSave1\" held invalid data"), 1);
}

TEST_F(SaveStoreFiles, ExistsAndDelete) {
  EXPECT_FALSE(store.Exists("gameSave1"));
  EXPECT_EQ(store.Load<GameSave>("gameSave1").status, LoadStatus::Missing);
  EXPECT_TRUE(store.Delete("gameSave1"));  // missing key: no failure, nothing changes
  EXPECT_TRUE(folder.Files().empty());
  ASSERT_TRUE(store.Save(Record("GreenOverWorld", {}), "gameSave1"));
  ASSERT_TRUE(store.Save(0.5f, "sfxVolume"));
  EXPECT_TRUE(store.Exists("gameSave1"));
  EXPECT_TRUE(store.Delete("gameSave1"));
  EXPECT_FALSE(store.Exists("gameSave1"));
  // Deleting one key leaves the file of another untouched.
  EXPECT_EQ(*store.Load<float>("sfxVolume"), 0.5f);
}

// The key becomes a file name, so anything that could lead out of the folder is refused before a
// file is touched. The key with a zero byte needs the explicit length 10, as the literal would
// otherwise end after "game". "x..y" has no separator and is still refused.
TEST_F(SaveStoreFiles, KeysThatAreNotPlainNamesAreRefused) {
  const std::string keys[] = {
      "",    ".", "..", "../gameSave1", "sub/gameSave1", "a\\b", "/tmp/x", std::string("game\0Save1", 10),
      "x..y"};
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store.Save(1.0f, key));
    // Refused is kept apart from Missing, so a caller can tell a bad key from a save that is not
    // there.
    EXPECT_EQ(store.Load<float>(key).status, LoadStatus::Refused);
    EXPECT_FALSE(store.Exists(key));
    EXPECT_FALSE(store.Delete(key));
  }
  EXPECT_TRUE(folder.Files().empty());
  // Where "../gameSave1" would have ended up if the key had been joined to the folder path.
  EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "gameSave1"));
}

TEST_F(SaveStoreFiles, KindMismatchAndInvalidFirstBytesFailCleanly) {
  ASSERT_TRUE(store.Save(0.9f, "musicVolume"));
  LoadResult<GameSave> wrong = store.Load<GameSave>("musicVolume");
  EXPECT_EQ(wrong.status, LoadStatus::Unreadable);
  EXPECT_NE(wrong.error.find("kind mismatch"), std::string::npos) << wrong.error;
  EXPECT_EQ(folder.Read("musicVolume"), gbtest::WorkedFloat());  // nothing changed

  // An empty file and a lone 00 are valid lists without entries, yet loading them gives Unreadable
  // and not Missing, because the file exists but holds no record.
  for (const auto& data : {Hex(""), Hex("00"), Hex("7D 00"), Hex("FF FF FF FF"), Hex("01")}) {
    folder.Write("gameSave1", data);
    LoadResult<GameSave> r = store.Load<GameSave>("gameSave1");
    EXPECT_EQ(r.status, LoadStatus::Unreadable);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(folder.Read("gameSave1"), data);
  }
}

TEST_F(SaveStoreFiles, FailedWriteAtAnyStepLeavesTheOldFile) {
  const GameSave old = Record("GreenOverWorld", {Level("G-1", 12.5f, true, {"abc"})});
  std::vector<std::string> many;
  for (int i = 0; i < 200; ++i) many.push_back("c" + std::to_string(i));
  const GameSave next = Record("RedOverWorld", {Level("R-1", 3, true, many)});
  using S = FailingSteps::Step;
  for (S step : {S::CreateFolder, S::CreateTemp, S::Write, S::SyncFile, S::Close, S::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    // Each round needs working steps first, to put the old record back as the starting point.
    engine::DataFolder::SetWriteStepsForTesting(nullptr);
    ASSERT_TRUE(store.Save(old, "gameSave1"));
    FailingSteps failing(step);
    engine::DataFolder::SetWriteStepsForTesting(&failing);
    SaveResult r = store.Save(next, "gameSave1");
    // The real steps are restored before any check, so the reads below are not affected and the
    // hook does not point at the local object once the round ends. No fatal assertion stands
    // between setting and clearing it, since one would return early and leave it set.
    engine::DataFolder::SetWriteStepsForTesting(nullptr);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("gameSave1"), std::string::npos) << r.error;
    EXPECT_EQ(folder.Read("gameSave1"), gbtest::WorkedRecord());
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"gameSave1"});  // no temporary file left
    ExpectSameRecord(old, *store.Load<GameSave>("gameSave1"));
  }
  // Once the rename is done the new file is complete; a failing folder flush is still
  // reported, since the rename may not survive a power cut.
  FailingSteps failing(S::SyncFolder);
  engine::DataFolder::SetWriteStepsForTesting(&failing);
  EXPECT_FALSE(store.Save(next, "gameSave1"));
  engine::DataFolder::SetWriteStepsForTesting(nullptr);
  ExpectSameRecord(next, *store.Load<GameSave>("gameSave1"));
}

// A none hub makes encoding throw; the store reports that as a failed result, and the file keeps
// its 33 bytes.
TEST_F(SaveStoreFiles, NoneHubFailsBeforeAnythingIsStored) {
  ASSERT_TRUE(store.Save(Record("GreenOverWorld", {}), "gameSave1"));
  GameSave fresh;  // lastOverWorld is none
  SaveResult r = store.Save(fresh, "gameSave1");
  EXPECT_FALSE(r);
  EXPECT_EQ(folder.Read("gameSave1"), gbtest::WorkedEmptyRecord());
}

TEST_F(SaveStoreFiles, UnreadableFileIsNeverWrittenOver) {
  // A "file" that cannot be read (here a folder of that name) makes saves fail.
  std::filesystem::create_directory(folder.path() / "gameSave1");
  // Exists is false for something that is no ordinary file, so a false answer does not mean that a
  // save under the key will work.
  EXPECT_FALSE(store.Exists("gameSave1"));
  EXPECT_FALSE(store.Save(Record("GreenOverWorld", {}), "gameSave1"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "gameSave1"));
}

TEST(SaveStoreWeb, KeepsTheSameBytesAsBase64Preferences) {
  gbtest::TempDataFolder folder;
  engine::PreferenceStore prefs("preferences");
  // The back end works on this very preference object, which is why the test can look at it
  // directly. It is declared before the store and so outlives it.
  SaveStore store(std::make_unique<PreferenceSaveBackend>(prefs));
  ASSERT_TRUE(store.Save(0.9f, "musicVolume"));
  const GameSave record = Record("GreenOverWorld", {Level("G-1", 12.5f, true, {"abc"})});
  ASSERT_TRUE(store.Save(record, "gameSave1"));
  EXPECT_EQ(prefs.GetString("musicVolume"), engine::Base64::Encode(gbtest::WorkedFloat()));
  EXPECT_EQ(prefs.GetString("gameSave1"), engine::Base64::Encode(gbtest::WorkedRecord()));
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"preferences"});  // one file; saves are flushed

  prefs.Reload();  // a new run
  EXPECT_TRUE(store.Exists("gameSave1"));
  EXPECT_EQ(*store.Load<float>("musicVolume"), 0.9f);
  ExpectSameRecord(record, *store.Load<GameSave>("gameSave1"));
  // The float is intact but of another kind than asked for, which counts as Unreadable just as it
  // does with files.
  EXPECT_EQ(store.Load<bool>("musicVolume").status, LoadStatus::Unreadable);

  ASSERT_TRUE(store.Delete("gameSave1"));
  // The second call meets a missing key and still succeeds. The reload after it shows that the
  // removal reached storage and not only memory.
  ASSERT_TRUE(store.Delete("gameSave1"));
  prefs.Reload();
  EXPECT_FALSE(store.Exists("gameSave1"));
  EXPECT_TRUE(store.Exists("musicVolume"));

  prefs.SetString("gameSave1", "not base64!");
  EXPECT_EQ(store.Load<GameSave>("gameSave1").status, LoadStatus::Unreadable);
  std::string aside;
  // Moves the stored text as it is, without decoding it, so content that is not base64 survives
  // under the new key, whose name comes back through the argument.
  ASSERT_TRUE(store.SetAside("gameSave1", &aside));
  EXPECT_TRUE(aside.starts_with("gameSave1.unreadable-"));
  EXPECT_FALSE(store.Exists("gameSave1"));
  EXPECT_EQ(prefs.GetString(aside), "not base64!");
}

// A save changes the preferences in memory and then flushes them to a file. If the flush fails,
// the change in memory has to be taken back, or the game would go on with a value that is gone at
// the next start.
TEST(SaveStoreWeb, FailedFlushLeavesMemoryAndStorageAsTheyWere) {
  gbtest::TempDataFolder folder;
  engine::PreferenceStore prefs("preferences");
  SaveStore store(std::make_unique<PreferenceSaveBackend>(prefs));
  ASSERT_TRUE(store.Save(true, "fullscreen"));
  FailingSteps failing(FailingSteps::Step::Rename);
  engine::DataFolder::SetWriteStepsForTesting(&failing);
  EXPECT_FALSE(store.Save(false, "fullscreen"));
  // The other case to undo: a key that did not exist before has to disappear again, not fall back
  // to an older value.
  EXPECT_FALSE(store.Save(1.0f, "sfxVolume"));
  engine::DataFolder::SetWriteStepsForTesting(nullptr);
  EXPECT_TRUE(*store.Load<bool>("fullscreen"));
  EXPECT_FALSE(store.Exists("sfxVolume"));
  // Up to here the checks read memory; after the reload the same value has to come from the file.
  prefs.Reload();
  EXPECT_TRUE(*store.Load<bool>("fullscreen"));
}

TEST(SaveStoreDefault, BuildSwitchChoosesTheBackEnd) {
#if defined(GRAVBALL_SAVE_WEB)
  EXPECT_NE(dynamic_cast<PreferenceSaveBackend*>(&SaveStore::Default().backend()), nullptr);
#else
  // The pointer form of dynamic_cast gives null for another type, so the check fails instead of
  // throwing. One of the two branches is compiled, so each build tests its own choice.
  EXPECT_NE(dynamic_cast<FileSaveBackend*>(&SaveStore::Default().backend()), nullptr);
#endif
}

}  // namespace
}  // namespace game
