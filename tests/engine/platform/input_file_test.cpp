// Files handed to the program from outside are read only when they are regular files of a
// sane size: devices, pipes, folders and oversized files are refused with a message that
// names them, by the reader itself and by each of its users (input scripts, scene files,
// the data folder).
#include "engine/platform/input_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_file.h"
#include "support/temp_data_folder.h"

namespace gbtest {
namespace {

using engine::InputFileStatus;

// A sparse file of `bytes` bytes: as large as asked, without writing them.
void MakeSparse(const std::filesystem::path& p, off_t bytes) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  // Growing a file this way leaves a hole that reads as zeros. The ASSERT macros return from the
  // enclosing function, which must therefore return void, and a failure here ends only this helper
  // and not its caller.
  ASSERT_EQ(::ftruncate(fd, bytes), 0);
  ::close(fd);
}

// Lays out one path of each kind for the tests: a five-byte file, a folder, a file one byte over
// the limit and a named pipe. The folder member is constructed before the constructor body runs,
// so dir() is usable there.
class InputFileTest : public ::testing::Test {
 protected:
  InputFileTest() {
    std::filesystem::create_directories(dir() / "sub");
    std::ofstream(dir() / "small.txt") << "hello";
    MakeSparse(dir() / "huge.bin", static_cast<off_t>(engine::kMaxInputFileBytes) + 1);
    ::mkfifo((dir() / "pipe").c_str(), 0600);
  }
  std::filesystem::path dir() const { return folder.path(); }
  TempDataFolder folder;
};

TEST_F(InputFileTest, OnlyRegularFilesUpToTheLimitAreRead) {
  // Devices and pipes usually report a size of 0, so a size check alone would let them through.
  // Reading /dev/zero would never end, and a plain blocking open of the pipe would wait for a
  // writer that never comes.
  struct Case {
    std::string path;
    InputFileStatus status;
    std::string error;  // exact
  } cases[] = {
      {(dir() / "small.txt").string(), InputFileStatus::Ok, ""},
      {(dir() / "none.txt").string(), InputFileStatus::Missing,
       (dir() / "none.txt").string() + ": no such file"},
      {(dir() / "sub").string(), InputFileStatus::Refused, (dir() / "sub").string() + ": not a regular file"},
      {"/dev/zero", InputFileStatus::Refused, "/dev/zero: not a regular file"},
      {"/dev/urandom", InputFileStatus::Refused, "/dev/urandom: not a regular file"},
      {(dir() / "pipe").string(), InputFileStatus::Refused,
       (dir() / "pipe").string() + ": not a regular file"},
      {(dir() / "huge.bin").string(), InputFileStatus::Refused,
       (dir() / "huge.bin").string() + ": 67108865 bytes, more than the 64 MiB a file may have"},
  };
  for (const Case& c : cases) {
    // Filled beforehand to show that a missing or refused file clears the text instead of leaving
    // the caller with old content.
    std::string text = "old", error;
    EXPECT_EQ(engine::ReadInputFile(c.path, text, error), c.status) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
    EXPECT_EQ(text, c.status == InputFileStatus::Ok ? "hello" : "") << c.path;
    // The check without reading has to reach the same verdict as the reader for each row.
    EXPECT_EQ(engine::CheckInputFile(c.path, error), c.status == InputFileStatus::Ok) << c.path;
  }
  std::string text, error;
  // The last argument replaces the default limit. With 4, the five bytes of "hello" are one too
  // many, and the message gives the limit in bytes instead of MiB.
  EXPECT_EQ(engine::ReadInputFile((dir() / "small.txt").string(), text, error, 4), InputFileStatus::Refused);
  EXPECT_EQ(error, (dir() / "small.txt").string() + ": 5 bytes, more than the 4 bytes a file may have");
}

TEST_F(InputFileTest, InputScriptsRefuseDevicesFoldersAndHugeFiles) {
  for (std::string path : {std::string("/dev/zero"), std::string("/dev/urandom"), (dir() / "sub").string(),
                           (dir() / "huge.bin").string()}) {
    engine::InputScriptResult r = engine::InputScript::LoadFile(path);
    // Exactly one error: the script loader stops at the refusal and does not go on to report parse
    // errors.
    ASSERT_EQ(r.errors.size(), 1u) << path;
    EXPECT_TRUE(r.errors[0].message.starts_with("input script " + path + ": ")) << r.errors[0].message;
  }
}

TEST_F(InputFileTest, SceneFilesAndDataFolderFilesOverTheLimitAreRefusedUnread) {
  std::filesystem::create_directories(dir() / "assets" / "scenes");
  // The index lists "Big", so the scene is known by name and its size is the reason left for
  // refusing it.
  std::ofstream(dir() / "assets" / "scenes" / "index.json") << R"({"format": 1, "scenes": ["Big"]})";
  MakeSparse(dir() / "assets" / "scenes" / "Big.json", 100 * 1000 * 1000);
  engine::SceneFiles files(dir() / "assets");
  std::vector<std::string> problems;
  EXPECT_EQ(files.CheckScene("Big", problems), nullptr);
  ASSERT_EQ(problems.size(), 1u);
  // Had the file been read, its zeros would have given a JSON error. The exact text shows that the
  // size was tested first.
  EXPECT_EQ(problems[0], (dir() / "assets" / "scenes" / "Big.json").generic_string() +
                             ": 100000000 bytes, more than the 64 MiB a file may have");

  // A save grown past the limit, or a folder where a save should be, is a failed read.
  MakeSparse(dir() / "gameSave1", static_cast<off_t>(engine::kMaxInputFileBytes) + 1);
  std::filesystem::create_directories(dir() / "musicVolume");
  std::vector<uint8_t> bytes;
  std::string error;
  // Failed and not Missing, so a caller can tell a save it cannot read from one that was never
  // written.
  EXPECT_EQ(engine::DataFolder::ReadFile("gameSave1", bytes, &error), engine::DataFolder::ReadStatus::Failed);
  EXPECT_TRUE(error.ends_with("more than the 64 MiB a file may have")) << error;
  EXPECT_EQ(engine::DataFolder::ReadFile("musicVolume", bytes, &error),
            engine::DataFolder::ReadStatus::Failed);
  EXPECT_TRUE(error.ends_with("not a regular file")) << error;
  // No bytes are handed out after the two failed reads.
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace gbtest
