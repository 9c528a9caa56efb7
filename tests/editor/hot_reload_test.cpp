// A scene or template changed on disk while the scene runs: loaded again when sound,
// left alone with the check's problems when not.
#include "editor/hot_reload.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "engine/engine_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_manager.h"

namespace {

namespace fs = std::filesystem;

class HotReloadTest : public ::testing::Test {
 protected:
  HotReloadTest() {
    engine::RegisterEngineComponents();
    std::string pattern = (fs::temp_directory_path() / "gravball-reload-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    fs::create_directories(root_ / "scenes");
    fs::create_directories(root_ / "templates");
    Write("scenes/index.json", R"({"format": 1, "scenes": ["A", "B"]})");
    Write("scenes/A.json", R"({"format": 1, "objects": [{"name": "One"}, {"template": "t"}]})");
    Write("scenes/B.json", R"({"format": 1, "objects": [{"name": "Other"}]})");
    Write("templates/t.json", R"({"format": 1, "object": {"name": "Piece"}})");
  }
  ~HotReloadTest() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Writes a file with a modification time later than any before it (file systems keep
  // times coarser than the writes of a test).
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name) << text;
    stamp_ += std::chrono::seconds(2);
    fs::last_write_time(root_ / name, stamp_);
  }
  fs::path root_;
  fs::file_time_type stamp_ = fs::file_time_type::clock::now();
};

TEST_F(HotReloadTest, AChangedSceneOrTemplateReloadsWhenSoundAndNotWhenBroken) {
  engine::EngineConfig config;
  config.headless = true;
  engine::Engine e(config);
  ASSERT_TRUE(engine::InstallSceneFiles(e, root_));
  ASSERT_TRUE(e.scenes().LoadSceneNow("A"));
  editor::HotReload reload(root_);
  EXPECT_TRUE(reload.Poll(e).changed.empty()) << "nothing changed yet";

  Write("scenes/A.json", R"({"format": 1, "objects": [{"name": "Two"}, {"template": "t"}]})");
  auto r = reload.Poll(e);
  EXPECT_EQ(r.changed, std::vector<std::string>{"scenes/A.json"});
  EXPECT_TRUE(r.reloaded);
  EXPECT_TRUE(r.problems.empty());
  e.Frame(1.0f / 60);  // loads happen at the frame's end
  EXPECT_NE(e.Find("Two"), nullptr);
  EXPECT_EQ(e.Find("One"), nullptr);

  // A template changed: its new form is read, not the one kept.
  Write("templates/t.json", R"({"format": 1, "object": {"name": "New Piece"}})");
  EXPECT_TRUE(reload.Poll(e).reloaded);
  e.Frame(1.0f / 60);
  EXPECT_NE(e.Find("New Piece"), nullptr);

  // A broken file is not loaded: the scene plays on as it was, and the problems say why.
  Write("scenes/A.json", R"({"format": 1, "objects": [{"name": "Three", "tag": 5}]})");
  r = reload.Poll(e);
  EXPECT_FALSE(r.reloaded);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("A.json: object \"Three\": field \"tag\""), std::string::npos)
      << r.problems[0];
  e.Frame(1.0f / 60);
  EXPECT_NE(e.Find("Two"), nullptr);
  Write("scenes/A.json", R"({"format": 1, "objects": [{"name": "Four"})");  // does not parse
  r = reload.Poll(e);
  EXPECT_FALSE(r.reloaded);
  ASSERT_FALSE(r.problems.empty());
  EXPECT_NE(r.problems[0].find("bad JSON"), std::string::npos) << r.problems[0];

  // Another scene's file is only noted.
  Write("scenes/B.json", R"({"format": 1, "objects": [{"name": "Else"}]})");
  r = reload.Poll(e);
  EXPECT_EQ(r.changed, std::vector<std::string>{"scenes/B.json"});
  EXPECT_FALSE(r.reloaded);
  EXPECT_TRUE(r.problems.empty());
}

}  // namespace
