#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/data_folder.h"
#include "support/temp_data_folder.h"

namespace engine {
namespace {

// (SDL's per-user folder, the last choice, is not asked for here: asking creates it.)
// A write killed midway leaves "<name>.tmp-<pid>-<n>" behind. At start the files of that
// pattern whose writer is gone are removed; live writers' files and other names stay.
TEST(DataFolder, StaleTemporaryFilesOfDeadWritersAreRemoved) {
  gbtest::TempDataFolder folder;
  // A child that has ended gives a pid that was real but has no process. It must also be waited
  // for, since an unreaped child still holds its pid and would look alive.
  pid_t child = ::fork();
  // _exit leaves without running destructors or flushing output buffers copied from the parent, so
  // the child cannot disturb the parent's folder or test output.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // its pid now names no running process
  const std::string dead = std::to_string(child), me = std::to_string(::getpid());
  // The near misses, in order: no suffix, this live process, pid 1, letters in place of a pid,
  // trailing text after the number, no number at all, and a different suffix.
  const std::set<std::string> kept = {"gameSave1",
                                      "gameSave1.tmp-" + me + "-1",
                                      "musicVolume.tmp-1-4",
                                      "notes.tmp-x-1",
                                      "gameSave1.tmp-" + dead + "-2x",
                                      "gameSave1.tmp-" + dead,
                                      "gameSave1.unreadable-20260101T000000Z"};
  const std::set<std::string> stale = {"gameSave1.tmp-" + dead + "-3", "sfxVolume.tmp-" + dead + "-17"};
  for (const auto& n : kept) std::ofstream(folder.path() / n) << "x";
  for (const auto& n : stale) std::ofstream(folder.path() / n) << "x";
  std::filesystem::create_directory(folder.path() / ("buttonIcons.tmp-" + dead + "-1"));

  // Only the two files in the stale set count; the folder made above matches the pattern but is
  // neither removed nor counted.
  EXPECT_EQ(DataFolder::RemoveStaleTempFiles(), 2);
  std::set<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(folder.path()))
    left.insert(e.path().filename().string());
  std::set<std::string> want = kept;
  want.insert("buttonIcons.tmp-" + dead + "-1");  // a folder is not a file of the store's
  EXPECT_EQ(left, want);
}

TEST(DataFolder, OverrideWinsOverTheEnvironment) {
  const char* old = std::getenv("GRAVBALL_DATA_DIR");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  ::setenv("GRAVBALL_DATA_DIR", "/tmp/gravball-env-dir/", 1);
  DataFolder::Override("/tmp/gravball-override");
  EXPECT_EQ(DataFolder::Path(), "/tmp/gravball-override");
  // An empty override means none, so the variable counts again. Its value was set with a trailing
  // slash, which Path drops.
  DataFolder::Override("");
  EXPECT_EQ(DataFolder::Path(), "/tmp/gravball-env-dir");
  if (old)
    ::setenv("GRAVBALL_DATA_DIR", saved.c_str(), 1);
  else
    ::unsetenv("GRAVBALL_DATA_DIR");
}

TEST(DataFolder, PlainNames) {
  for (std::string_view ok :
       {"gameSave1", "musicVolume", "gameSave1.unreadable-20250101T000000Z", "a b", ".hidden"})
    EXPECT_TRUE(DataFolder::IsPlainName(ok)) << ok;
  // "a..b" is refused although it holds no separator, while a single leading dot, as in ".hidden",
  // is accepted above.
  for (std::string_view bad : {"", ".", "..", "../x", "x/..", "a/b", "/abs", "a\\b", "a..b"})
    EXPECT_FALSE(DataFolder::IsPlainName(bad)) << bad;
  // The explicit length keeps the zero byte in the view; without it the view would end after "a".
  EXPECT_FALSE(DataFolder::IsPlainName(std::string_view("a\0b", 3)));
}

TEST(DataFolder, WriteCreatesTheFolderAndReplacesWhole) {
  gbtest::TempDataFolder temp;
  DataFolder::Override((temp.path() / "nested" / "deeper").string());
  std::vector<uint8_t> bytes;
  // Neither folder exists yet, and that reads as Missing rather than as an error.
  EXPECT_EQ(DataFolder::ReadFile("f", bytes), DataFolder::ReadStatus::Missing);
  ASSERT_TRUE(DataFolder::WriteFile("f", std::vector<uint8_t>(1000, 7)));
  // Shorter than the first write on purpose: overwriting in place without truncating would leave
  // 997 old bytes behind.
  ASSERT_TRUE(DataFolder::WriteFile("f", std::vector<uint8_t>{1, 2, 3}));
  ASSERT_EQ(DataFolder::ReadFile("f", bytes), DataFolder::ReadStatus::Ok);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(DataFolder::Exists("f"));
  EXPECT_TRUE(DataFolder::RemoveFile("f"));
  // Removing a file that is already gone counts as success.
  EXPECT_TRUE(DataFolder::RemoveFile("f"));
  EXPECT_FALSE(DataFolder::Exists("f"));
  EXPECT_FALSE(DataFolder::WriteFile("../escape", bytes));
  // From "nested/deeper" the refused name would have landed here.
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "nested" / "escape"));
}

// Any path, as the command line's output files are written: replaced whole and left
// without a temporary file, a device written in place (never replaced by a file), and a
// full device or a missing folder a failure that says why.
TEST(AtomicWrite, ReplacesWholeOrFailsWithTheReason) {
  gbtest::TempDataFolder temp;
  const std::string path = (temp.path() / "shot.png").string();
  ASSERT_TRUE(WriteFileAtomically(path, std::vector<uint8_t>(5000, 1)));
  ASSERT_TRUE(WriteFileAtomically(path, std::vector<uint8_t>{4, 5}));
  EXPECT_EQ(temp.Read("shot.png"), (std::vector<uint8_t>{4, 5}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1) << "no temporary left";

  FileResult missing = WriteFileAtomically((temp.path() / "no-such" / "x.png").string(), {});
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("no-such/x.png"), std::string::npos) << missing.error;
  EXPECT_NE(missing.error.find(std::strerror(ENOENT)), std::string::npos) << missing.error;
  EXPECT_FALSE(WriteFileAtomically(temp.path().string(), std::vector<uint8_t>{1}));  // a folder

  if (std::filesystem::exists("/dev/full")) {
    FileResult full = WriteFileAtomically("/dev/full", std::vector<uint8_t>(100, 1));
    EXPECT_FALSE(full);
    EXPECT_NE(full.error.find("/dev/full"), std::string::npos) << full.error;
    EXPECT_NE(full.error.find(std::strerror(ENOSPC)), std::string::npos) << full.error;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full")) << "the device is still there";
  }
  EXPECT_TRUE(WriteFileAtomically("/dev/null", std::vector<uint8_t>(100, 1)));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  // A disk that fills up midway: the old file stays as it was, and no temporary is left.
  struct FullDisk : FileWriteSteps {
    long Write(int, const uint8_t*, size_t) override {
      errno = ENOSPC;
      return -1;
    }
  } full;
  DataFolder::SetWriteStepsForTesting(&full);
  FileResult r = WriteFileAtomically(path, std::vector<uint8_t>{9, 9, 9});
  DataFolder::SetWriteStepsForTesting(nullptr);
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find(std::strerror(ENOSPC)), std::string::npos) << r.error;
  EXPECT_EQ(temp.Read("shot.png"), (std::vector<uint8_t>{4, 5}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);
}

TEST(DataFolder, MoveAsideNeverReplaces) {
  gbtest::TempDataFolder temp;
  std::string first, second;
  temp.Write("k", {1});
  ASSERT_TRUE(DataFolder::MoveAside("k", "unreadable", &first));
  temp.Write("k", {2});
  // Both moves usually fall within one second, so a time stamp in whole seconds would not be
  // enough to keep the two names apart.
  ASSERT_TRUE(DataFolder::MoveAside("k", "unreadable", &second));
  EXPECT_TRUE(first.starts_with("k.unreadable-")) << first;
  EXPECT_NE(first, second);
  EXPECT_EQ(temp.Read(first), std::vector<uint8_t>{1});
  EXPECT_EQ(temp.Read(second), std::vector<uint8_t>{2});
  EXPECT_FALSE(DataFolder::Exists("k"));
  EXPECT_FALSE(DataFolder::MoveAside("k", "unreadable", &first));
}

}  // namespace
}  // namespace engine
