// Progress that cannot be kept is told, not lost in silence: with a data folder that
// cannot take files the shipped menus show the player one notice naming the folder and
// the reason, the log has it at warning level, and it is not shown again in the run.
#include "game/progress/save_problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/settings.h"
#include "game/ui/save_problem_notice.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

// The lines logged at warning level while it lives.
struct WarningLines {
  WarningLines() {
    id = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Warning) lines.emplace_back(line);
    });
  }
  ~WarningLines() { engine::Log::RemoveSink(id); }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  int id;
  std::vector<std::string> lines;
};

bool NoticeUp(const SaveProblemNotice& n) {
  return n.panel.Get() && n.panel.Get()->activeInHierarchy();
}

TEST(SaveProblemTest, AnUnwritableFolderIsToldOnceInTheGame) {
  GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
  gbtest::TempDataFolder folder;
  // A folder whose parent is a file: it cannot be made, even by root.
  std::ofstream(folder.path() / "file") << "x";
  const std::string data = (folder.path() / "file" / "data").string();
  engine::DataFolder::Override(data);
  const std::string expected = "Progress cannot be saved: " + data + ": cannot create it: Not a directory";
  {
    WarningLines warnings;
    gbtest::CoreFixture f(gbtest::ShippedContent());
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("G-1"));
    f.Step(5);
    auto* notice = f.engine.FindComponent<SaveProblemNotice>(true);
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->label.Get(), nullptr);
    EXPECT_TRUE(NoticeUp(*notice));
    EXPECT_EQ(notice->label.Get()->text, expected);
    EXPECT_EQ(SaveProblem::Text(), expected);
    EXPECT_EQ(warnings.Count(expected), 1);

    // It goes after its time, and a later failure (a setting, a save) neither shows it
    // again nor changes what was told.
    f.Step(static_cast<int>(notice->seconds * 60) + 10);
    EXPECT_FALSE(NoticeUp(*notice));
    ASSERT_TRUE(Settings::instance);
    Settings::instance->set_musicVolume(0.3f);
    GameSaveManager& saves = *GameManager::instance->gameSaveManager;
    saves.gameSave->lastOverWorld = "GreenOverWorld";
    EXPECT_FALSE(saves.Save());
    f.Step(5);
    EXPECT_FALSE(NoticeUp(*notice));
    EXPECT_EQ(SaveProblem::Text(), expected);
    EXPECT_EQ(warnings.Count(expected), 1);
    // Every failed write is still logged at warning level, with what it failed to do.
    bool saveLine = false, settingLine = false;
    for (const auto& line : warnings.lines) {
      saveLine |= line.rfind("Save failed: cannot save \"gameSave1\": cannot create folder", 0) == 0;
      settingLine |= line.rfind("Settings: could not store \"musicVolume\" (cannot save", 0) == 0;
    }
    EXPECT_TRUE(saveLine);
    EXPECT_TRUE(settingLine);
  }
  GameSaveManager::SetTarget(GameSaveManager::BuildTarget());
}

TEST(SaveProblemTest, AWritableFolderShowsNothing) {
  GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
  gbtest::TempDataFolder folder;
  {
    gbtest::CoreFixture f(gbtest::ShippedContent());
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("G-1"));
    f.Step(5);
    GameSaveManager& saves = *GameManager::instance->gameSaveManager;
    saves.gameSave->lastOverWorld = "GreenOverWorld";
    ASSERT_TRUE(saves.Save());
    f.Step(5);
    auto* notice = f.engine.FindComponent<SaveProblemNotice>(true);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(NoticeUp(*notice));
    EXPECT_FALSE(SaveProblem::Any());
  }
  // The write check leaves nothing behind but the save itself.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"gameSave1"});
  GameSaveManager::SetTarget(GameSaveManager::BuildTarget());
}

}  // namespace
}  // namespace game
