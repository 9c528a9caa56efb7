// Background writes: the main thread hands the bytes over and goes on; the writer thread
// makes every flush, in order; reads see what is queued; a failure reaches the handler on
// the main thread; a write killed at any point leaves the old file or the new one whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/data_folder.h"
#include "support/temp_data_folder.h"

namespace engine {
namespace {

// The real steps, counting the flushes (file and folder) made on each thread.
class CountingSteps : public FileWriteSteps {
 public:
  bool SyncFile(int fd) override {
    Count();
    return FileWriteSteps::SyncFile(fd);
  }
  bool SyncFolder(const std::string& folder) override {
    Count();
    return FileWriteSteps::SyncFolder(folder);
  }
  int On(std::thread::id id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return syncs_[id];
  }
  int Total() {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& [id, count] : syncs_) n += count;
    return n;
  }

 private:
  void Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++syncs_[std::this_thread::get_id()];
  }
  std::mutex mutex_;
  std::map<std::thread::id, int> syncs_;
};

// The real steps, but for one flush of a file, which fails.
class FailingFlush : public FileWriteSteps {
 public:
  int failAt = -1;  // the n-th flush (from 0) fails
  bool SyncFile(int fd) override {
    if (flushes_++ == failAt) {
      errno = EIO;
      return false;
    }
    return FileWriteSteps::SyncFile(fd);
  }

 private:
  int flushes_ = 0;  // only the writer thread flushes
};

std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

struct BackgroundOn {
  BackgroundOn() { DataFolder::SetBackgroundWrites(true); }
  ~BackgroundOn() { DataFolder::SetBackgroundWrites(false); }
};

TEST(BackgroundWrites, NoFlushOnTheMainThreadAndEveryWriteLandsInOrder) {
  gbtest::TempDataFolder folder;
  CountingSteps steps;
  DataFolder::SetWriteStepsForTesting(&steps);
  {
    BackgroundOn on;
    for (int i = 0; i < 20; ++i) {
      ASSERT_TRUE(DataFolder::WriteFile("gameSave1", Bytes("save " + std::to_string(i))));
      ASSERT_TRUE(DataFolder::WriteFile("musicVolume", Bytes("volume " + std::to_string(i))));
      // What was handed over is what a read sees, queued or written.
      std::vector<uint8_t> read;
      ASSERT_EQ(DataFolder::ReadFile("gameSave1", read), DataFolder::ReadStatus::Ok);
      EXPECT_EQ(read, Bytes("save " + std::to_string(i)));
      EXPECT_TRUE(DataFolder::Exists("musicVolume"));
    }
    DataFolder::WaitForWrites();  // what quitting does
    EXPECT_EQ(steps.On(std::this_thread::get_id()), 0) << "a flush was made on the main thread";
    EXPECT_EQ(steps.Total(), 2 * 40) << "each write flushes its file and its folder";
    EXPECT_EQ(folder.Read("gameSave1"), Bytes("save 19"));
    EXPECT_EQ(folder.Read("musicVolume"), Bytes("volume 19"));
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"gameSave1", "musicVolume"}))
        << "no temporary file left";
  }
  // Off again: writes are made before WriteFile returns, on the calling thread.
  ASSERT_TRUE(DataFolder::WriteFile("gameSave1", Bytes("now")));
  EXPECT_EQ(steps.On(std::this_thread::get_id()), 2);
  EXPECT_EQ(folder.Read("gameSave1"), Bytes("now"));
}

TEST(BackgroundWrites, AFailedWriteReachesTheHandlerOnTheMainThreadAndKeepsTheOldFile) {
  gbtest::TempDataFolder folder;
  folder.Write("gameSave1", Bytes("old"));
  FailingFlush steps;
  steps.failAt = 1;  // the second write
  DataFolder::SetWriteStepsForTesting(&steps);
  std::vector<std::pair<std::string, std::string>> heard;
  std::vector<std::thread::id> heardOn;
  DataFolder::SetWriteFailureHandler([&](const std::string& name, const std::string& error) {
    heard.emplace_back(name, error);
    heardOn.push_back(std::this_thread::get_id());
  });
  {
    BackgroundOn on;
    ASSERT_TRUE(DataFolder::WriteFile("musicVolume", Bytes("1")));
    ASSERT_TRUE(DataFolder::WriteFile("gameSave1", Bytes("new"))) << "handed over: the failure comes later";
    DataFolder::WaitForWrites();
  }
  DataFolder::SetWriteFailureHandler(nullptr);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, "gameSave1");
  EXPECT_NE(heard[0].second.find("cannot flush"), std::string::npos) << heard[0].second;
  EXPECT_EQ(heardOn[0], std::this_thread::get_id());
  EXPECT_EQ(folder.Read("gameSave1"), Bytes("old"));
  EXPECT_EQ(folder.Read("musicVolume"), Bytes("1"));
}

// A process killed while its writer thread writes the save again and again leaves one
// of the two records whole, never a mix, a short file or none.
TEST(BackgroundWrites, AProcessKilledMidWriteLeavesTheOldOrTheNewRecordWhole) {
  gbtest::TempDataFolder folder;
  const std::vector<uint8_t> a(64 * 1024, 'a'), b(48 * 1024, 'b');
  folder.Write("gameSave1", a);
  for (int run = 0; run < 12; ++run) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      DataFolder::SetBackgroundWrites(true);
      for (int i = 0;; ++i) {
        (void)DataFolder::WriteFile("gameSave1", i % 2 ? a : b);
        if (i == 0) {
          DataFolder::WaitForWrites();
          (void)!::write(ready[1], "x", 1);  // writing has begun: kill me from now on
        }
      }
    }
    char x;
    ASSERT_EQ(::read(ready[0], &x, 1), 1);
    ::usleep(static_cast<useconds_t>(500 + 1500 * run));  // somewhere in a later write
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    const std::vector<uint8_t> left = folder.Read("gameSave1");
    EXPECT_TRUE(left == a || left == b) << "run " << run << ": " << left.size() << " bytes";
    folder.Write("gameSave1", a);
  }
  DataFolder::RemoveStaleTempFiles();
}

}  // namespace
}  // namespace engine
