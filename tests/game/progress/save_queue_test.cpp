// The game's saves with background writes on, as the program runs them: arriving in a hub
// saves the record and the options store a setting, and no flush of either is made on the
// main thread; the record read back at once, and from the disk after quitting's wait, is
// the one saved; a write that fails later is logged as a failed save and noted.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/save_problem.h"
#include "game/progress/save_store.h"
#include "game/progress/settings.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

class ThreadSyncs : public engine::FileWriteSteps {
 public:
  bool failFlushes = false;
  bool SyncFile(int fd) override {
    Count();
    if (failFlushes) {
      errno = ENOSPC;
      return false;
    }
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
  int Elsewhere(std::thread::id id) {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& [t, count] : syncs_)
      if (t != id) n += count;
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

class SaveQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
    engine::DataFolder::SetWriteStepsForTesting(&steps);
    engine::DataFolder::SetBackgroundWrites(true);
  }
  void TearDown() override {
    engine::DataFolder::SetBackgroundWrites(false);
    engine::DataFolder::SetWriteStepsForTesting(nullptr);
    GameSaveManager::SetTarget(GameSaveManager::BuildTarget());
  }
  gbtest::TempDataFolder folder;
  ThreadSyncs steps;
  const std::thread::id main = std::this_thread::get_id();
};

TEST_F(SaveQueueTest, HubArrivalAndASettingAreFlushedOffTheMainThreadAndReadBackWhole) {
  gbtest::CoreFixture f(gbtest::ShippedContent());
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("GreenOverWorld"));
  f.Step(60);
  ASSERT_NE(Settings::instance.Get(), nullptr);
  Settings::instance->set_musicVolume(0.25f);
  // Read back at once: the queued record, whether or not the thread has written it yet.
  LoadResult<GameSave> now = SaveStore::Default().Load<GameSave>("gameSave1");
  ASSERT_TRUE(now) << now.error;
  EXPECT_EQ(now.value->lastOverWorld, std::optional<std::string>("GreenOverWorld"));

  engine::DataFolder::WaitForWrites();  // what quitting does
  EXPECT_EQ(steps.On(main), 0) << "a save waited for the disk on the main thread";
  EXPECT_GE(steps.Elsewhere(main), 4) << "the record and the setting, each file and folder";
  engine::DataFolder::SetBackgroundWrites(false);  // reads below come from the disk alone
  LoadResult<GameSave> stored = SaveStore::Default().Load<GameSave>("gameSave1");
  ASSERT_TRUE(stored) << stored.error;
  EXPECT_EQ(stored.value->lastOverWorld, std::optional<std::string>("GreenOverWorld"));
  LoadResult<float> volume = SaveStore::Default().Load<float>("musicVolume");
  ASSERT_TRUE(volume) << volume.error;
  EXPECT_EQ(*volume.value, 0.25f);
}

TEST_F(SaveQueueTest, AWriteThatFailsOnTheThreadIsLoggedAsAFailedSaveAndNoted) {
  gbtest::CoreFixture f(gbtest::ShippedContent());
  std::vector<std::string> lines;
  const int sink =
      engine::Log::AddSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  steps.failFlushes = true;
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("GreenOverWorld"));
  f.Step(60);
  engine::DataFolder::WaitForWrites();
  engine::Log::RemoveSink(sink);
  bool logged = false;
  for (const std::string& l : lines) logged = logged || l.rfind("Save failed: cannot flush", 0) == 0;
  EXPECT_TRUE(logged);
  EXPECT_NE(SaveProblem::Text().find("cannot flush"), std::string::npos) << SaveProblem::Text();
  for (const std::string& file : folder.Files())
    EXPECT_TRUE(file.rfind("gameSave1", 0) != 0) << file << ": nothing of the failed save is left";
}

}  // namespace
}  // namespace game
