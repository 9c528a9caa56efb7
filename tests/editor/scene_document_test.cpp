// Editing a scene headless: opening shipped levels, the edits, undo, the check and saving.
#include "editor/scene_document.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_components.h"
#include "engine/scene/content_check.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_plan.h"
#include "game/game_components.h"
#include "game/level/content_rules.h"
#include "support/shipped_content.h"

namespace {

namespace fs = std::filesystem;
using editor::ObjectPath;
using editor::SceneDocument;

// The tests that need the component types call this themselves, so it can run more than once in
// one process.
void RegisterAll() {
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
}

// Binary mode keeps line ends untranslated, which the byte for byte comparisons below depend on.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A copy of the shipped content in a fresh folder, removed afterwards.
class ContentCopy {
 public:
  ContentCopy() {
    std::string pattern = (fs::temp_directory_path() / "gravball-editor-XXXXXX").string();
    // mkdtemp replaces the X's in the string's own buffer, so the pattern holds the real folder
    // name afterwards. A gtest ASSERT returns from its function and cannot be used in a
    // constructor, hence the abort.
    if (!mkdtemp(pattern.data())) std::abort();
    // The content goes one level below the temporary folder, so the destructor has to remove the
    // parent of root_, not root_ itself.
    root_ = fs::path(pattern) / "assets";
    fs::copy(gbtest::ShippedAssets(), root_, fs::copy_options::recursive);
  }
  ~ContentCopy() {
    std::error_code ec;
    // The overload with an error code reports a failed removal there instead of throwing out of a
    // destructor.
    fs::remove_all(root_.parent_path(), ec);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// getline drops the line ends, and a newline at the very end adds no empty last line, so two texts
// that differ only in that newline give the same lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The lines of `after` that are not in `before` at the same place (both of one length).
std::vector<std::string> ChangedLines(const std::string& before, const std::string& after) {
  // Lines are compared by index. An inserted line shifts those after it, and they are then
  // reported as well, so callers that insert look for one line in the result, while a count is
  // only meaningful when no line was added or removed.
  std::vector<std::string> a = Lines(before), b = Lines(after), out;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) out.push_back(b[i]);
  // Extra lines at the end of `after` count as changed; lines that only `before` has at its end
  // are not reported.
  for (size_t i = a.size(); i < b.size(); ++i) out.push_back(b[i]);
  return out;
}

// The objects of a checked plan as "path @ x,y rot r": what building would make.
std::vector<std::string> PlanSummary(const engine::ScenePlan& plan) {
  // Two equal summaries mean the same names, parents, places, turns, scales and number of
  // components in the same order. The values inside the components are not part of it.
  std::vector<std::string> out;
  for (const engine::NodePlan& n : plan.nodes) {
    std::string path = n.name;
    // Walks up the parents and puts each name in front, so a node "C" under "B" under "A" becomes
    // "A/B/C". A negative parent index marks a root and ends the walk.
    for (int p = n.parent; p >= 0; p = plan.nodes[p].parent) path = plan.nodes[p].name + "/" + path;
    std::ostringstream s;
    s << path << " @ " << n.position.x << "," << n.position.y << " rot " << n.rotation << " scale "
      << n.scale.x << "," << n.scale.y << " comps " << n.components.size();
    out.push_back(s.str());
  }
  return out;
}

TEST(SceneDocumentTest, EveryShippedSceneSavesBackToTheSameBytes) {
  RegisterAll();
  ContentCopy copy;
  engine::SceneFiles files(copy.root());
  std::vector<std::string> problems;
  const std::vector<std::string> scenes = files.ReadBuildList(problems);
  ASSERT_GT(scenes.size(), 20u);
  for (const std::string& name : scenes) {
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Open(files, name, error)) << error;
    const fs::path file = copy.root() / "scenes" / (name + ".json");
    const std::string original = ReadAll(file);
    EXPECT_FALSE(doc.dirty()) << name;
    // Moving an object there and back leaves no trace either.
    const ObjectPath first{static_cast<int>(doc.Count({})) - 1};
    // The path leads to the last top-level object, at index Count - 1. An object without a
    // position of its own is skipped, and that scene is then only opened and saved.
    if (auto p = doc.AuthoredPosition(first)) {
      doc.SetPosition(first, {p->x + 1, p->y});
      doc.Undo();
    }
    // The save runs even though nothing is changed any more, so the comparison after it covers the
    // writing as well as the undo.
    ASSERT_TRUE(doc.Save(error)) << error;
    EXPECT_EQ(ReadAll(file), original) << name;
  }
}

TEST(SceneDocumentTest, EditsPassTheCheckAndTheSavedFileLoads) {
  RegisterAll();
  ContentCopy copy;
  engine::SceneFiles files(copy.root());
  SceneDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Open(files, "B-2", error)) << error;
  const std::string before = doc.Text();
  const ObjectPath slab = doc.Place("breakingPlatform", {-2.5f, -3.25f});
  ASSERT_TRUE(doc.Exists(slab));
  EXPECT_EQ(doc.NameOf(slab), "breakingPlatform");
  const ObjectPath sticky = doc.Place("stickySurface", {6, 2});
  EXPECT_TRUE(doc.SetRotation(sticky, 90));
  EXPECT_TRUE(doc.SetScale(sticky, {2, 1}));
  const ObjectPath copyOfSlab = doc.Duplicate(slab, {0, 1});
  EXPECT_EQ(doc.NameOf(copyOfSlab), "breakingPlatform 2");
  // The offset is added to the original's position: -3.25 + 1 = -2.25. These values are exact in
  // binary, so comparing with == works.
  EXPECT_EQ(doc.AuthoredPosition(copyOfSlab)->y, -2.25f);
  EXPECT_TRUE(doc.dirty());
  // gtest evaluates the streamed part only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(doc.Check(files).empty()) << doc.Check(files).front();
  // The new objects are written as instances with what they change, in the files' order.
  const std::vector<std::string> added = ChangedLines(before, doc.Text());
  // The position is given as x and y and written with a third value of 0. The search is for a
  // whole line, because the lines after the insertion may be listed as changed too.
  EXPECT_NE(
      std::find(added.begin(), added.end(),
                "    {\"template\": \"breakingPlatform\", \"name\": \"breakingPlatform\", \"transform\": "
                "{\"position\": [-2.5, -3.25, 0]}},"),
      added.end())
      << doc.Text();
  ASSERT_TRUE(doc.Save(error)) << error;
  EXPECT_FALSE(doc.dirty());

  // What --check runs passes on the saved content, and the scene loads with the objects.
  std::vector<std::string> problems = engine::CheckContent(copy.root());
  // A new SceneFiles over the folder reads what was saved, independent of the one the document was
  // opened and checked with.
  engine::SceneFiles fresh(copy.root());
  std::vector<std::string> listProblems;
  game::CheckGameContent(fresh, fresh.ReadBuildList(listProblems), problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  engine::EngineConfig config;
  config.headless = true;
  config.assetsRoot = copy.root();
  engine::Engine e(config);
  ASSERT_TRUE(engine::InstallSceneFiles(e, copy.root()));
  ASSERT_TRUE(e.scenes().LoadSceneNow("B-2"));
  EXPECT_NE(e.Find("breakingPlatform 2"), nullptr);
  EXPECT_NE(e.Find("stickySurface"), nullptr);
}

TEST(SceneDocumentTest, AMoveChangesOneLine) {
  RegisterAll();
  // The shipped folder is used directly because this test never saves. A test that calls Save on a
  // shipped scene needs a ContentCopy, or it would write into the real content.
  engine::SceneFiles files(gbtest::ShippedAssets());
  SceneDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Open(files, "B-2", error)) << error;
  const std::string before = doc.Text();
  // "Gem 1" sits among the file's objects with a position of its own.
  ObjectPath gem;
  for (const ObjectPath& p : doc.AllObjects())
    if (doc.NameOf(p) == "Gem 1") gem = p;
  // The path stays empty when no object has the name, so this stops the test before it edits with
  // a path that found nothing.
  ASSERT_FALSE(gem.empty());
  ASSERT_TRUE(doc.SetPosition(gem, {-7.75f, -5.5f}));
  const std::vector<std::string> changed = ChangedLines(before, doc.Text());
  ASSERT_EQ(changed.size(), 1u) << doc.Text();
  EXPECT_EQ(changed[0],
            "    {\"template\": \"collectable\", \"name\": \"Gem 1\", \"transform\": {\"position\": [-7.75, "
            "-5.5, 0]},");
  // ChangedLines does not report lines lost from the end, so the line counts are compared as well.
  EXPECT_EQ(Lines(doc.Text()).size(), Lines(before).size());
}

TEST(SceneDocumentTest, UndoAndRedoWalkHundredsOfStepsBackToTheSamePlan) {
  RegisterAll();
  engine::SceneFiles files(gbtest::ShippedAssets());
  SceneDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Open(files, "G-1", error)) << error;
  std::vector<std::string> problems;
  // Checks a text as if it were the scene's file and sums up the resulting plan. Problems pile up
  // in the shared list over the calls, and a refused text gives a marker that no real plan
  // produces.
  auto plan = [&](const std::string& text) {
    files.AddSceneSource("G-1", text);
    auto p = files.CheckScene("G-1", problems);
    return p ? PlanSummary(*p) : std::vector<std::string>{"refused"};
  };
  const std::string original = doc.Text();
  const auto originalPlan = plan(original);
  // 250 steps: places, moves, turns, duplicates and deletes.
  std::vector<std::string> texts{original};
  ObjectPath last;
  for (int i = 0; i < 250; ++i) {
    // Each case must be exactly one undo step, as the count after the loop requires. The move
    // always changes something, since y goes from 0 to 1.25 even where x stays the same, and the
    // angle i is never 0 in its case. One round of five places one object, copies it and deletes
    // the copy, so 250 steps leave 50 new platforms.
    switch (i % 5) {
      case 0:
        last = doc.Place("breakingPlatform", {static_cast<float>(i % 20) - 10, 0});
        break;
      case 1:
        doc.SetPosition(last, {0.5f * static_cast<float>(i % 7), 1.25f});
        break;
      case 2:
        doc.SetRotation(last, static_cast<float>(i));
        break;
      case 3:
        last = doc.Duplicate(last);
        break;
      case 4:
        doc.Delete(last);
        // The path of the deleted object no longer names it, so `last` is set to the object now at
        // the end of the top level.
        last = {static_cast<int>(doc.Count({})) - 1};
        break;
    }
    // texts[n] is the text after n steps, with the original at index 0, so undoing step i must
    // bring back texts[i - 1].
    texts.push_back(doc.Text());
  }
  ASSERT_EQ(doc.undoCount(), 250u);
  const auto editedPlan = plan(doc.Text());
  // The list also holds what checking the original reported. An empty list here rules out that the
  // plans compared later are equal only because both were refused.
  EXPECT_TRUE(problems.empty()) << problems.front();
  for (int i = 250; i > 0; --i) {
    ASSERT_TRUE(doc.Undo());
    ASSERT_EQ(doc.Text(), texts[static_cast<size_t>(i) - 1]) << "after undoing step " << i;
  }
  // With all 250 steps taken back there is nothing left to undo, which is reported by false and
  // leaves the text alone.
  EXPECT_FALSE(doc.Undo());
  EXPECT_EQ(doc.Text(), original);
  EXPECT_EQ(plan(doc.Text()), originalPlan);
  // Being dirty depends on where the document stands in its history: back at the opened state it
  // counts as unchanged, although 250 edits were made.
  EXPECT_FALSE(doc.dirty());
  for (int i = 0; i < 250; ++i) ASSERT_TRUE(doc.Redo());
  EXPECT_FALSE(doc.Redo());
  EXPECT_EQ(plan(doc.Text()), editedPlan);
  // A new change after undoing drops what could be redone.
  doc.Undo();
  // The Undo just before leaves one step that could be redone, so a count of 0 shows that this
  // edit dropped it.
  doc.SetName({0}, "Renamed");
  EXPECT_EQ(doc.redoCount(), 0u);
}

TEST(SceneDocumentTest, AGestureIsOneUndoStep) {
  SceneDocument doc;
  std::string error;
  ASSERT_TRUE(doc.OpenText("T", "T.json", R"({"format": 1, "objects": [{"name": "A"}]})", error));
  doc.BeginGesture();
  // The 30 moves end at 0.25 * 30 = 7.5, the only position that shows in the text, and one Undo
  // removes the whole transform that the first move added.
  for (int i = 1; i <= 30; ++i) doc.SetPosition({0}, {0.25f * static_cast<float>(i), 0});
  doc.EndGesture();
  EXPECT_EQ(doc.undoCount(), 1u);
  EXPECT_EQ(doc.Text(),
            R"({"format": 1, "objects": [{"name": "A", "transform": {"position": [7.5, 0, 0]}}]})");
  doc.Undo();
  EXPECT_EQ(doc.Text(), R"({"format": 1, "objects": [{"name": "A"}]})");
}

TEST(SceneDocumentTest, FieldsOfInstancesGoToOverridesAndBackOut) {
  SceneDocument doc;
  std::string error;
  ASSERT_TRUE(
      doc.OpenText("T", "T.json",
                   "{\"format\": 1, \"objects\": [\n"
                   "  {\"template\": \"movingPlatform\", \"name\": \"P\"},\n"
                   "  {\"name\": \"B\", \"components\": [{\"type\": \"BoxCollider2D\", \"size\": [1, 1]}]}\n"
                   "]}",
                   error));
  // Index -1 with a type name addresses a component that comes from the template, and its value
  // goes under "overrides". Index 0 with no name, as used below, addresses the first component
  // written in the object itself.
  editor::FieldPlace over{-1, "MovingPlatformController"};
  ASSERT_TRUE(doc.SetField({0}, over, "speed", 3.5));
  ASSERT_TRUE(doc.SetField({1}, editor::FieldPlace{0, {}}, "friction", 0.5, {"size", "friction"}));
  // The key list decides the place: isTrigger is listed before size and is written in front of it,
  // while friction went behind it.
  ASSERT_TRUE(
      doc.SetField({1}, editor::FieldPlace{0, {}}, "isTrigger", true, {"isTrigger", "size", "friction"}));
  EXPECT_EQ(
      doc.Text(),
      "{\"format\": 1, \"objects\": [\n"
      "  {\"template\": \"movingPlatform\", \"name\": \"P\", \"overrides\": {\"MovingPlatformController\": "
      "{\"speed\": 3.5}}},\n"
      "  {\"name\": \"B\", \"components\": [{\"type\": \"BoxCollider2D\", \"isTrigger\": true, \"size\": [1, "
      "1], \"friction\": 0.5}]}\n"
      "]}");
  // Null takes the value back to the template's, and an empty override goes.
  ASSERT_TRUE(doc.SetField({0}, over, "speed", nullptr));
  // Index 1 is the second line, which holds the first object. With its only field gone, the
  // component's entry and then the whole "overrides" member disappear.
  EXPECT_EQ(Lines(doc.Text())[1], "  {\"template\": \"movingPlatform\", \"name\": \"P\"},");
  // A path that names nothing changes nothing.
  const std::string now = doc.Text();
  // There is no sixth object, no fourth child of the first object and no tenth object. Each call
  // returns false, and the text is compared once after all three.
  EXPECT_FALSE(doc.SetField({5}, over, "speed", 1));
  EXPECT_FALSE(doc.SetPosition({0, 3}, {1, 1}));
  EXPECT_FALSE(doc.Delete({9}));
  EXPECT_EQ(doc.Text(), now);
}

TEST(SceneDocumentTest, GemsGetFreshIdsAndTheGameRulesSeeTheNewCount) {
  RegisterAll();
  engine::SceneFiles files(gbtest::ShippedAssets());
  SceneDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Open(files, "B-2", error)) << error;
  const ObjectPath gem = doc.Place("collectable", {1, 1}, {}, {""});
  const ObjectPath twin = doc.Duplicate(gem);
  const std::string text = doc.Text();
  // An id is made of the scene's name, the template's name and a running number. Duplicate does
  // not copy the id of its source but takes the next number.
  EXPECT_NE(text.find("{\"UniqueId\": {\"uniqueId\": \"B-2-collectable-1\"}}"), std::string::npos) << text;
  EXPECT_NE(text.find("{\"UniqueId\": {\"uniqueId\": \"B-2-collectable-2\"}}"), std::string::npos) << text;
  // The level is sound on its own, but its hub's entrance now counts one gem too few.
  const std::vector<std::string> problems = doc.Check(files);
  ASSERT_FALSE(problems.empty());
  for (const std::string& p : problems) EXPECT_NE(p.find("maxCollectables"), std::string::npos) << p;
  // The problem is reported against the hub's file, not against B-2, so Check has to look at
  // scenes other than the open one.
  EXPECT_NE(problems.front().find(files.ScenePath("BlueOverWorld")), std::string::npos) << problems.front();
  (void)twin;
}

TEST(SceneDocumentTest, APieceCopiedFromAnotherSceneGetsThisScenesIds) {
  RegisterAll();
  engine::SceneFiles files(gbtest::ShippedAssets());
  SceneDocument from, to;
  std::string error;
  ASSERT_TRUE(from.Open(files, "B-2", error)) << error;
  ASSERT_TRUE(to.Open(files, "B-3", error)) << error;
  const ObjectPath gem = from.Place("collectable", {1, 1}, {}, {""});
  // The copy is plain text and still carries the id from B-2. Replacing it is the work of Paste,
  // not of CopyText.
  const std::string copied = from.CopyText(gem);
  ASSERT_NE(copied.find("\"B-2-collectable-1\""), std::string::npos) << copied;
  // Pasted twice here: each copy gets an id of its own, named after this scene, never
  // the id it had there (ids are unique over the whole game).
  ASSERT_FALSE(to.Paste(copied, {}, error).empty()) << error;
  ASSERT_FALSE(to.Paste(copied, {}, error).empty()) << error;
  const std::string text = to.Text();
  EXPECT_EQ(text.find("\"B-2-collectable-1\""), std::string::npos) << text;
  EXPECT_NE(text.find("{\"UniqueId\": {\"uniqueId\": \"B-3-collectable-1\"}}"), std::string::npos) << text;
  EXPECT_NE(text.find("{\"UniqueId\": {\"uniqueId\": \"B-3-collectable-2\"}}"), std::string::npos) << text;
}

TEST(SceneDocumentTest, ProblemsNameTheFileAsTheCheckDoes) {
  RegisterAll();
  engine::SceneFiles files(gbtest::ShippedAssets());
  SceneDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Open(files, "B-2", error)) << error;
  ObjectPath start;
  for (const ObjectPath& p : doc.AllObjects())
    if (doc.NameOf(p) == "Start") start = p;
  ASSERT_TRUE(doc.SetField(start, editor::FieldPlace{0, {}}, "spawnIn", "noSuchTemplate"));
  const std::vector<std::string> problems = doc.Check(files);
  ASSERT_EQ(problems.size(), 1u);
  // rfind with position 0 finds the text only at the very start, so this tests a prefix and leaves
  // the wording after the field's name open. The path is compared with forward slashes.
  EXPECT_EQ(problems[0].rfind((gbtest::ShippedAssets() / "scenes" / "B-2.json").generic_string() +
                                  ": object \"Start\": component \"StartController\": field \"spawnIn\": ",
                              0),
            0u)
      << problems[0];
}

TEST(SceneDocumentTest, ABrokenFileOpensWithTheParsersMessage) {
  SceneDocument doc;
  std::string error;
  EXPECT_FALSE(
      doc.OpenText("T", "scenes/T.json", "{\"format\": 1, \"objects\": [\n  {\"name\": \"A\"\n]}", error));
  EXPECT_EQ(error, "scenes/T.json: line 3, column 1: expected ',' or '}'");
  // This text is valid JSON, so it passes the parser and is refused for its root, with no line or
  // column in the message.
  EXPECT_FALSE(doc.OpenText("T", "scenes/T.json", "[1]", error));
  EXPECT_EQ(error, "scenes/T.json: expected a JSON object");
  engine::SceneFiles files(gbtest::ShippedAssets());
  EXPECT_FALSE(doc.Open(files, "../etc/passwd", error));
  EXPECT_FALSE(doc.Open(files, "NotOnTheList", error));
  EXPECT_EQ(error, "\"NotOnTheList\" is not a scene on the build list");
}

TEST(SceneDocumentTest, ASaveThatCannotReplaceTheFileKeepsTheLevelOpenAndSaysWhy) {
  ContentCopy copy;
  SceneDocument doc;
  std::string error;
  // A folder where the file should be: the rename over it fails, as on a full or
  // read-only disk the write before it would.
  const fs::path file = copy.root() / "scenes" / "T.json";
  // The temporary file can still be written next to this folder, so the save gets as far as the
  // rename and fails only there.
  fs::create_directory(file);
  ASSERT_TRUE(doc.OpenText("T", file, R"({"format": 1, "objects": []})", error));
  doc.Place("portal", {0, 0});
  EXPECT_FALSE(doc.Save(error));
  // Only the start of the message is compared, because the reason after it comes from the system.
  EXPECT_EQ(error.rfind(file.string() + ": cannot replace the file: ", 0), 0u) << error;
  EXPECT_TRUE(doc.dirty());
  EXPECT_TRUE(fs::is_directory(file));
  // Nothing is left beside it.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(copy.root() / "scenes"))
    if (e.path().filename().string().rfind("T.json", 0) == 0) ++entries;
  // The folder T.json itself is the one entry. A leftover temporary file whose name begins the
  // same way would make it two.
  EXPECT_EQ(entries, 1);
}

TEST(SceneDocumentTest, ASaveIntoAMissingFolderFailsAndKeepsTheLevelOpen) {
  SceneDocument doc;
  std::string error;
  // The folder is never created, so the save fails one step earlier than in the test above: the
  // temporary file belongs beside the target and has nowhere to go.
  const fs::path file = fs::temp_directory_path() / "gravball-no-such-folder" / "T.json";
  ASSERT_TRUE(doc.OpenText("T", file, R"({"format": 1, "objects": []})", error));
  doc.Place("portal", {0, 0});
  EXPECT_FALSE(doc.Save(error));
  EXPECT_EQ(error.rfind(file.string() + ": cannot create a temporary file: ", 0), 0u) << error;
  EXPECT_TRUE(doc.dirty());
  EXPECT_TRUE(doc.Exists({0}));
}

TEST(SceneDocumentTest, ANewLevelPassesTheFileCheck) {
  RegisterAll();
  engine::SceneFiles files(gbtest::ShippedAssets());
  SceneDocument doc;
  // The path is only where a save would go. Nothing is saved here, so the shipped folder stays as
  // it is; a new level is dirty from the start because no file holds it yet.
  doc.NewLevel("Practice", gbtest::ShippedAssets() / "scenes" / "Practice.json");
  EXPECT_TRUE(doc.dirty());
  std::vector<std::string> problems;
  // The scene has no file, so its text is handed over under its name before CheckScene can find
  // it.
  files.AddSceneSource("Practice", doc.Text());
  EXPECT_TRUE(files.CheckScene("Practice", problems)) << problems.front();
}

}  // namespace

TEST(BuildListEditTest, ANewSegmentGoesAfterTheOneBeforeItAndTheFileKeepsItsLayout) {
  std::string pattern = (fs::temp_directory_path() / "gravball-build-list-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path index = fs::path(pattern) / "index.json";
  const std::string before =
      "{\n  // The order the game knows its scenes in.\n  \"format\": 1,\n"
      "  \"scenes\": [\"MainMenu\", \"Cave\", \"Cave-2\",\n             \"Hub\"]\n}\n";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(index, std::ios::binary) << before;
  std::string error;
  struct Case {
    std::string name;
    std::vector<std::string> expected;
  };
  // The cases build on each other and must run in this order, each expecting the names added
  // before it. Cave-3 goes behind Cave-2 and not to the end; Lake-2 finds no Lake and goes last;
  // Lake then goes in front of Lake-2. Adding Cave again succeeds and changes nothing.
  const Case cases[] = {
      {"Cave-3", {"MainMenu", "Cave", "Cave-2", "Cave-3", "Hub"}},
      {"Hub-2", {"MainMenu", "Cave", "Cave-2", "Cave-3", "Hub", "Hub-2"}},
      {"Lake-2", {"MainMenu", "Cave", "Cave-2", "Cave-3", "Hub", "Hub-2", "Lake-2"}},
      {"Lake", {"MainMenu", "Cave", "Cave-2", "Cave-3", "Hub", "Hub-2", "Lake", "Lake-2"}},
      {"Cave", {"MainMenu", "Cave", "Cave-2", "Cave-3", "Hub", "Hub-2", "Lake", "Lake-2"}},  // already there
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(editor::AddToBuildList(index, c.name, error)) << c.name << ": " << error;
    EXPECT_EQ(editor::ScenesOfBuildListFile(index), c.expected) << c.name;
  }
  const std::string after = ReadAll(index);
  EXPECT_EQ(after.rfind("{\n  // The order the game knows its scenes in.\n  \"format\": 1,\n", 0), 0u)
      << after;
  // The line break behind Cave-2 survives although Cave-3 was inserted right there, so the new
  // name begins the next line.
  EXPECT_NE(after.find("  \"scenes\": [\"MainMenu\", \"Cave\", \"Cave-2\",\n"), std::string::npos) << after;

  // A list that does not parse is left as it was, and the message names the file.
  std::ofstream(index, std::ios::binary) << "{\"scenes\": [\"A\",";
  EXPECT_FALSE(editor::AddToBuildList(index, "B", error));
  EXPECT_NE(error.find(index.generic_string()), std::string::npos) << error;
  EXPECT_EQ(ReadAll(index), "{\"scenes\": [\"A\",");
  std::error_code ec;
  fs::remove_all(pattern, ec);
}
