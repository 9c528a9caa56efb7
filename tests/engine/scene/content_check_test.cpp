/*
 * Writes a small content folder to a temporary directory and runs the content check over it, first
 * sound, then with files damaged or removed, comparing the returned problems with the expected
 * list. The fixture's constructor registers the component types and writes the sound files before
 * a test body starts, so a test states just what it changes. The same folder is also installed
 * into a real engine, which ties the check's verdict to what loading does.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_components.h"
#include "engine/platform/log.h"
#include "engine/scene/content_check.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/template.h"
#include "scene_test_types.h"
#include "support/scene_fixture.h"

namespace gbtest {
namespace {

namespace fs = std::filesystem;

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "  " + l + "\n";
  return out;
}

// A content folder in a fresh temporary directory, removed afterwards.
class ContentFolder {
 public:
  ContentFolder() {
    std::string pattern = (fs::temp_directory_path() / "gravball-content-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and root_ can take the
    // name only after the call.
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
  }
  ~ContentFolder() {
    // The error_code overload reports failure without throwing. An exception leaving a destructor
    // would end the whole test program.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Write(const std::string& relative, const std::string& text) const {
    // An ofstream does not create folders, so the parents come first. The temporary stream is
    // closed at the end of its statement, so the text is on disk when Write returns.
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  // Forward slashes on every platform, to match the paths in the problem messages.
  std::string Path(const std::string& relative) const { return (root_ / relative).generic_string(); }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

class ContentCheckTest : public ::testing::Test {
 protected:
  ContentCheckTest() {
    // crate.json names TestProbe, so the type must be registered before a test runs the check.
    RegisterTestTypes();
    engine::RegisterEngineComponents();
    // Sound content: two scenes, a template using an image, an unused template.
    dir.Write("scenes/index.json", R"({"format": 1, "scenes": ["Menu", "Level 1"]})");
    dir.Write("scenes/Menu.json", SceneFixture::Scene(R"([{"name": "Title"}])"));
    dir.Write("scenes/Level 1.json", SceneFixture::Scene(R"(
      // comments are allowed in content files
      [{"template": "crate", "name": "Crate", "transform": {"position": [1, 0]}}])"));
    dir.Write(
        "templates/crate.json",
        SceneFixture::Template(
            R"({"name": "Box", "components": [{"type": "TestProbe", "image": "images/crate.png", "spawn": "spark"}]})"));
    dir.Write("templates/spark.json", SceneFixture::Template(R"({"name": "Spark"})"));
    dir.Write("images/crate.png", "not really a picture; only its presence is checked");
  }
  ContentFolder dir;
};

TEST_F(ContentCheckTest, SoundContentPassesAndLoadsFromItsFolder) {
  EXPECT_EQ(engine::CheckContent(dir.root()), std::vector<std::string>{});

  engine::EngineConfig config;
  config.assetsRoot = dir.root();
  SceneFixture f(config);
  EXPECT_EQ(f.engine.scenes().buildList(), (std::vector<std::string>{"Menu", "Level 1"}));
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("Level 1"));
  ASSERT_NE(f.Find("Crate"), nullptr);
  EXPECT_EQ(f.Find("Crate")->GetComponent<TestProbe>()->image, "images/crate.png");
  // Index 0 is "Menu", the first entry of the build list. Unlike LoadSceneNow, this load waits for
  // the end of the frame, hence the Step.
  ASSERT_TRUE(f.engine.scenes().LoadScene(0));
  f.Step();
  EXPECT_EQ(f.engine.scenes().activeScene().name, "Menu");
  EXPECT_EQ(f.Find("Crate"), nullptr);

  // Templates are read once: a later change on disk does not reach copies of this run.
  ASSERT_NE(engine::Instantiate(f.engine, engine::TemplateRef{"spark"}, {}), nullptr);
  // This text would not parse if it were read again, so a second successful copy shows that the
  // first reading is reused.
  dir.Write("templates/spark.json", "{ broken");
  EXPECT_NE(engine::Instantiate(f.engine, engine::TemplateRef{"spark"}, {}), nullptr);
}

TEST_F(ContentCheckTest, ABrokenCopyReportsEveryProblemOnce) {
  // Counted from zero, entry 3 looks like a path and entry 4 repeats entry 0.
  dir.Write("scenes/index.json",
            R"({"format": 1, "scenes": ["Menu", "Level 1", "Gone", "../Menu", "Menu"]})");
  dir.Write(
      "scenes/Menu.json",
      SceneFixture::Scene(
          R"([{"name": "Title", "components": [{"type": "TestProbe", "image": "images/title.png"}]}])"));
  dir.Write("templates/crate.json",
            SceneFixture::Template(R"({"name": "Box", "components": [{"type": "Nope"}]})"));
  dir.Write("templates/bad.json", "{\"format\": 1,\n\"object\": {\"name\": }}");
  dir.Write("templates/not..plain.json", SceneFixture::Template(R"({"name": "X"})"));

  std::vector<std::string> problems = engine::CheckContent(dir.root());
  const std::string index = dir.Path("scenes/index.json");
  // Compared by position: problems of the list itself, then the scenes in list order with
  // crate.json right after the scene using it, and last the templates no scene refers to.
  const std::vector<std::string> expected = {
      index + ": scenes[3]: \"../Menu\" is not a plain scene name",
      index + ": scenes[4]: \"Menu\" is listed twice",
      dir.Path("scenes/Menu.json") +
          ": object \"Title\": component \"TestProbe\": field \"image\": missing asset "
          "\"images/title.png\" (" +
          dir.Path("images/title.png") + ")",
      dir.Path("scenes/Level 1.json") +
          ": object \"Crate\": template \"crate\" cannot be used: it has problems",
      dir.Path("templates/crate.json") + ": object \"Box\": component \"Nope\": unknown component type",
      dir.Path("scenes/Gone.json") + ": no such scene file",
      dir.Path("templates/bad.json") + ": bad JSON at line 2, column 20: ...",
      dir.Path("templates/not..plain.json") + ": \"not..plain\" is not a plain template name",
  };
  // Has to stop the test on a mismatch, because the loop indexes problems by the size of expected.
  ASSERT_EQ(problems.size(), expected.size()) << Lines(problems);
  for (size_t i = 0; i < expected.size(); ++i) {
    // A trailing "..." marks a prefix: the three dots are cut off and the parser's own wording is
    // left open.
    if (expected[i].ends_with("..."))
      EXPECT_TRUE(problems[i].starts_with(expected[i].substr(0, expected[i].size() - 3))) << problems[i];
    else
      EXPECT_EQ(problems[i], expected[i]);
  }

  // The engine still installs what it can, and says the list had problems.
  engine::LogCapture log;
  engine::Engine e;
  EXPECT_FALSE(engine::InstallSceneFiles(e, dir.root()));
  // "Gone" stays listed although its file is missing; the path-like name and the repeat are
  // dropped.
  EXPECT_EQ(e.scenes().buildList(), (std::vector<std::string>{"Menu", "Level 1", "Gone"}));
  EXPECT_FALSE(e.scenes().LoadSceneNow("Gone"));
  // The capture was opened before the install, so this single line covers both the install and the
  // failed load.
  EXPECT_EQ(log.Count(dir.Path("scenes/Gone.json") + ": no such scene file"), 1);
}

TEST_F(ContentCheckTest, AMissingFolderOrListIsAProblem) {
  EXPECT_EQ(engine::CheckContent(dir.root() / "nowhere"),
            std::vector<std::string>{(dir.root() / "nowhere").generic_string() + ": no such content folder"});
  fs::remove(dir.root() / "scenes/index.json");
  EXPECT_EQ(engine::CheckContent(dir.root()),
            std::vector<std::string>{dir.Path("scenes/index.json") + ": cannot read the build list"});
}

}  // namespace
}  // namespace gbtest
