/*
 * Loads scenes written as JSON text and checks the objects that get built, the log lines for
 * refused input, and what stays in place when a load fails. The fixture owns a log capture and an
 * engine; tests go through its Load and then look objects up by path. Probe components note their
 * Awake calls in a Journal shared by the tests, which shows which hooks ran. The table tests clear
 * the log before each row, since one capture serves the whole test. Component types and templates
 * have to be registered before a load that names them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/scene_file.h"
#include "scene_test_types.h"
#include "support/scene_fixture.h"

namespace gbtest {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Joins the captured log into one indented block, to be streamed into a failing assertion so that
// the reader sees what was really logged.
std::string Lines(const engine::LogCapture& log) {
  std::string out;
  for (const auto& l : log.Lines()) out += "  " + l + "\n";
  return out;
}

// The order of the members matters: log is declared before f, so it is constructed first and
// destroyed last, and it is already there when the fixture's engine starts and still there when it
// shuts down.
class SceneFileTest : public ::testing::Test {
 protected:
  SceneFileTest() {
    // Runs for every test, so registering the same types repeatedly in one process has to work.
    RegisterTestTypes();
    // The journal outlives a single test, so entries of an earlier one would otherwise break the
    // exact comparisons below.
    Journal().clear();
  }
  // Takes just the JSON array of objects; SceneFixture::Scene puts the file around it. The name
  // also decides the path in messages: "Test" is reported as scenes/Test.json.
  bool Load(std::string_view objects, const std::string& name = "Test") {
    return f.LoadScene(SceneFixture::Scene(objects), name);
  }
  template <class T = TestProbe>
  T* Get(std::string_view path) {
    // Null means either that no object has this path or that it lacks the component, so a test
    // that needs to tell them apart must call Find itself.
    GameObject* o = f.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  engine::LogCapture log;
  SceneFixture f;
};

TEST_F(SceneFileTest, BuildsTheTreeWithTransformsTagsAndActiveFlags) {
  ASSERT_TRUE(Load(R"([
    {"name": "Level", "tag": "Floor", "transform": {"position": [1, 2, 3], "rotation": 90, "scale": [2, 2]},
     "children": [
       {"name": "Off", "active": false, "transform": {"position": [1, 0]},
        "children": [{"name": "Deep", "components": [{"type": "TestProbe"}]}]},
       {"name": "On", "transform": {"scale": 3}, "components": [{"type": "TestProbe", "enabled": false}]}]},
    {"name": "Second"}])"))
      << Lines(log);
  // The scene takes the name given to Load, as the JSON holds none.
  EXPECT_EQ(f.engine.scenes().activeScene().name, "Test");

  GameObject* level = f.Find("Level");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->CompareTag("Floor"));
  EXPECT_EQ(level->transform().localPosition(), (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(level->transform().localRotation(), 90);
  // Two numbers set x and y here, while the single number 3 on "On" further down sets all three
  // axes.
  EXPECT_EQ(level->transform().localScale(), (Vec3{2, 2, 1})) << "a 2D scale leaves z at 1";
  ASSERT_EQ(level->transform().childCount(), 2);
  EXPECT_EQ(level->transform().GetChild(0)->gameObject().name(), "Off");
  EXPECT_EQ(level->transform().GetChild(1)->gameObject().name(), "On");

  GameObject* off = f.Find("Level/Off");
  // World position of a child under a moved, turned and scaled parent. The local (1, 0) is scaled
  // by 2 to (2, 0), turned by 90 to (0, 2) and added to (1, 2), which gives (1, 4). The sine and
  // cosine are not exact in floats, hence the tolerance.
  Vec3 p = off->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5);  // (1, 2) + rotate 90 of (2 * 1, 0)
  EXPECT_NEAR(p.y, 4, 1e-5);
  EXPECT_FALSE(off->activeSelf());
  GameObject* deep = f.Find("Level/Off/Deep");
  // Deep has no "active" key, so its own flag stays true; it is the inactive parent that switches
  // it off in the hierarchy.
  EXPECT_TRUE(deep->activeSelf());
  EXPECT_FALSE(deep->activeInHierarchy());
  EXPECT_TRUE(deep->CompareTag("Untagged"));
  EXPECT_EQ(f.Find("Level/On")->transform().localScale(), (Vec3{3, 3, 3}));
  EXPECT_FALSE(Get("Level/On")->enabled());
  EXPECT_NE(f.Find("Second"), nullptr);

  // Created, whether active or not; enabled only where active and enabled.
  std::vector<std::string> hooks = Journal();
  // Sorting takes the order of creation out of the check. Comparing the whole list still proves
  // that no enable hook was noted for Deep or On.
  std::sort(hooks.begin(), hooks.end());
  EXPECT_EQ(hooks, (std::vector<std::string>{"Deep.Awake", "On.Awake"}));
}

TEST_F(SceneFileTest, FieldValuesOfEveryKindLandBeforeAwake) {
  // Has to come before the load, because a "spawn" value that names an unknown template is
  // refused.
  f.AddTemplate("shot", SceneFixture::Template(R"({"name": "Shot"})"));
  ASSERT_TRUE(Load(R"([
    {"name": "P", "components": [
      {"type": "TestProbe", "speed": 4, "count": 3.0, "on": true, "label": "hi", "offset": {"x": 1, "y": -2},
       "point": [5, 6], "tint": "#ff000080", "mode": "loop", "values": [1, 2.5],
       "target": "Q", "targets": [{"id": "q"}, null, {"path": "P"}], "spawn": "templates/shot"}]},
    {"name": "Q", "id": "q", "components": [
      {"type": "TestProbe", "point": {"x": 1, "y": 2, "z": 3}, "tint": [0.5, 0.25, 1], "mode": 7,
       "spawn": "shot", "speed": -0.5, "next": "Test"}]},
    {"name": "R", "components": [{"type": "TestProbeChild", "label": "inherited"},
                                 {"type": "TestProbeExtra", "label": "own", "extra": 2}]}])"))
      << Lines(log);
  TestProbe* p = Get("P");
  TestProbe* q = Get("Q");
  // Stops here if either is missing, since the lines below dereference both pointers.
  ASSERT_TRUE(p && q);
  EXPECT_FLOAT_EQ(p->speed, 4);
  // speedAtAwake is the value the probe saw during Awake. Comparing it as well as speed shows that
  // the field was set before the hook and not after it.
  EXPECT_FLOAT_EQ(p->speedAtAwake, 4);
  EXPECT_EQ(p->targetAtAwake, f.Find("Q")) << "a reference to a later object is set before Awake";
  // The file says 3.0: a number with a zero fraction is accepted for an int, while 2.5 is refused
  // in the table further down.
  EXPECT_EQ(p->count, 3);
  EXPECT_TRUE(p->on);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->offset, (Vec2{1, -2}));
  EXPECT_EQ(p->point, (Vec3{5, 6, 0}));
  // The last two digits are alpha: 0x80 is 128, so alpha is 128 / 255. Q's colour has three
  // channels and gets alpha 1.
  EXPECT_EQ(p->tint, (Color{1, 0, 0, 128 / 255.0f}));
  // P gives the mode by its name and Q by the number 7, and both must end up as the same enum
  // value.
  EXPECT_EQ(p->mode, ProbeMode::Loop);
  EXPECT_EQ(p->values, (std::vector<float>{1, 2.5f}));
  // The null in the middle keeps its place as an empty reference, so the indexes of the later
  // elements do not shift.
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[0].Get(), f.Find("Q"));
  EXPECT_FALSE(p->targets[1]);
  EXPECT_EQ(p->targets[2].Get(), f.Find("P"));
  // P writes "templates/shot" and Q writes "shot"; both are stored as the plain name.
  EXPECT_EQ(p->spawn.name, "shot");
  EXPECT_EQ(q->point, (Vec3{1, 2, 3}));
  EXPECT_EQ(q->tint, (Color{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(q->mode, ProbeMode::Loop);
  EXPECT_EQ(q->spawn.name, "shot");
  EXPECT_FLOAT_EQ(q->speedAtAwake, -0.5f);
  EXPECT_EQ(q->next, "Test");
  EXPECT_EQ(q->label, "") << "fields not in the file keep their construction values";
  EXPECT_EQ(Get<TestProbeChild>("R")->label, "inherited") << "a subclass has its base's fields";
  EXPECT_EQ(Get<TestProbeExtra>("R")->label, "own");
  EXPECT_EQ(Get<TestProbeExtra>("R")->extra, 2);
}

// Covers an id given as a number (12) and as a string, a path with and without a component type,
// and references to objects that come later in the file.
TEST_F(SceneFileTest, ReferencesFindObjectsAndComponentsByIdPathAndType) {
  ASSERT_TRUE(Load(R"([
    {"name": "Hub", "components": [
      {"type": "TestProbe", "target": {"id": 12}, "partner": "Hub/Inner"},
      {"type": "TestProbe", "partner": {"path": "Hub/Inner", "component": "TestProbeChild"}},
      {"type": "TestProbe", "partner": {"id": "self"}}],
     "children": [{"name": "Inner", "id": 12, "components": [
       {"type": "TestOther"}, {"type": "TestProbe", "label": "first"}, {"type": "TestProbeChild", "label": "child"}]}]},
    {"name": "Self", "id": "self", "components": [{"type": "TestOther"}, {"type": "TestProbeChild", "label": "only"}]}])"))
      << Lines(log);
  auto probes = f.Find("Hub")->GetComponents<TestProbe>();
  // The indexes below rely on GetComponents returning the probes in file order.
  ASSERT_EQ(probes.size(), 3u);
  EXPECT_EQ(probes[0]->target.Get(), f.Find("Hub/Inner"));
  ASSERT_TRUE(probes[0]->partner);
  // Inner holds TestOther, TestProbe and TestProbeChild in that order. TestOther does not fit, so
  // the plain TestProbe wins over the child type behind it.
  EXPECT_EQ(probes[0]->partner->label, "first") << "without a type: the object's first component that fits";
  EXPECT_EQ(probes[1]->partner->label, "child");
  EXPECT_EQ(probes[2]->partner->label, "only") << "a derived type fits a reference to its base";
}

// Reading goes on after a problem, so that one load reports them all; building starts only if
// there were none. The file has faults in a field's type, a field's name, a component type, an
// object key and a reference.
TEST_F(SceneFileTest, EveryProblemOfAFileIsReportedAndNothingIsBuilt) {
  EXPECT_FALSE(Load(R"([
    {"name": "A", "components": [{"type": "TestProbe", "speed": "fast", "nope": 1}, {"type": "Missing"}]},
    {"name": "B", "colour": "red", "components": [{"type": "TestProbe", "target": "A/Ghost"}]}])"));
  // Five problems, five lines. The closing "was not loaded" line has another prefix and is not
  // part of this count.
  EXPECT_EQ(log.CountPrefix("scenes/Test.json: "), 5) << Lines(log);
  EXPECT_EQ(log.Count("scenes/Test.json: object \"A\": component \"TestProbe\": field \"speed\": expected "
                      "float, got string"),
            1);
  EXPECT_EQ(
      log.Count("scenes/Test.json: object \"A\": component \"TestProbe\": field \"nope\": unknown field"), 1);
  EXPECT_EQ(log.Count("scenes/Test.json: object \"A\": component \"Missing\": unknown component type"), 1);
  EXPECT_EQ(log.Count("scenes/Test.json: object \"B\": unknown key \"colour\""), 1);
  EXPECT_EQ(
      log.Count(
          "scenes/Test.json: object \"B\": component \"TestProbe\": field \"target\": dangling reference: "
          "no object \"A/Ghost\" in this file"),
      1);
  EXPECT_EQ(log.Count("Scene 'Test' was not loaded"), 1);
  EXPECT_EQ(f.Find("A"), nullptr);
  // The fixture creates no objects of its own, so zero means that not even the faultless parts of
  // A and B were built.
  EXPECT_EQ(f.engine.objectCount(), 0u);
  EXPECT_TRUE(Journal().empty());
}

// A field value that is refused, and the message after `...field "<field>": `.
struct BadValue {
  // Pasted between the quotes of a JSON key in the probe of Root/Child.
  const char* field;
  // Pasted as it stands after the colon, so a string value must bring its own quotes.
  const char* json;
  // Just the tail of the line; the loop adds the file, object, component and field in front.
  const char* message;
};

TEST_F(SceneFileTest, WrongValuesAreRefusedWithFileObjectAndField) {
  // The template has itself as a child, so it can never be expanded. The "spawn" row that names it
  // expects the refusal.
  f.AddTemplate("loop", SceneFixture::Template(R"({"name": "L", "children": [{"template": "loop"}]})"));
  // Number rows sit just outside what the field can hold. 3000000000 is above the int maximum of
  // 2147483647, 1e60 is above the largest float of about 3.4e38, and 1e-40 is below the smallest
  // normal float of about 1.18e-38. The last kind is refused instead of being rounded to zero.
  const BadValue cases[] = {
      {"offset", R"("a")", "expected vec2, got string"},
      {"offset", "[1]", "expected vec2, got an array of 1 values"},
      {"offset", R"({"x": 1})", "vec2: missing \"y\""},
      {"point", "[1, 2, 3, 4]", "expected vec3, got an array of 4 values"},
      {"count", "2.5", "expected int, got 2.5"},
      {"count", "3000000000", "int 3000000000 is out of range"},
      {"speed", R"("fast")", "expected float, got string"},
      {"speed", "1e60", "number 1e+60 is out of range"},
      {"speed", "-1e-40", "number -1e-40 is too close to zero (0, or at least 1.2e-38 either way)"},
      {"offset", "[0, 1e-45]",
       "vec2 value 2: number 1e-45 is too close to zero (0, or at least 1.2e-38 either way)"},
      {"on", "1", "expected bool, got number"},
      {"label", "5", "expected string, got number"},
      {"tint", "[1, 2, 0]", "color channel 2 is 2, outside 0..1"},
      {"tint", R"("#12345")", "expected color \"#rrggbb\" or \"#rrggbbaa\", got \"#12345\""},
      {"mode", R"("Once")", "expected one of \"once\", \"loop\", got \"Once\""},
      {"mode", "3", "expected one of \"once\", \"loop\", got 3"},
      {"values", R"([1, "x"])", "element 1: expected float, got string"},
      {"values", "2", "expected a list of float, got number"},
      {"target", R"("Root/Nobody")", "dangling reference: no object \"Root/Nobody\" in this file"},
      {"target", R"({"id": "ghost"})", "dangling reference: no object with id \"ghost\" in this file"},
      {"target", R"("Root/Twin")",
       "reference \"Root/Twin\" is ambiguous: 2 objects have that path (give the target an \"id\")"},
      {"target", "5", "expected a reference (a path, {\"path\": ..} or {\"id\": ..}), got number"},
      {"target", R"({"path": "Root", "id": "x"})", "reference: give exactly one of \"path\" and \"id\""},
      {"partner", R"("Root")", "object \"Root\" has no TestProbe component"},
      {"partner", R"({"path": "Root/Child", "component": "TestOther"})",
       "component \"TestOther\" of \"Root/Child\" is not a TestProbe"},
      {"partner", R"({"path": "Root/Child", "component": "Nope"})", "unknown component type \"Nope\""},
      {"spawn", R"("ghost")", "no template \"ghost\" (templates/ghost.json)"},
      {"spawn", R"("../x")", "\"../x\" is not a template name"},
      {"spawn", R"("loop")", "template \"loop\" cannot be used: it has problems"},
      {"image", R"("images/none.png")", "missing asset \"images/none.png\" (images/none.png)"},
      {"image", R"("../etc/passwd")", "asset path \"../etc/passwd\" is not a plain relative path"},
      {"image", R"("/etc/passwd")", "asset path \"/etc/passwd\" is not a plain relative path"},
      {"next", R"("Elsewhere")", "scene \"Elsewhere\" is not on the build list"},
      {"next", R"(["Test"])", "expected scene name, got array"},
      {"nope", "1", "unknown field"},
  };
  for (const BadValue& c : cases) {
    log.Clear();
    // The surroundings serve certain rows. Two objects named Twin make "Root/Twin" ambiguous, Root
    // has no probe for the "partner" row that asks for one, and TestOther gives Child a component
    // of the wrong type. A row of speed and "fast" becomes {"type": "TestProbe", "speed": "fast"}.
    std::string objects = std::string(R"([{"name": "Root", "children": [
        {"name": "Child", "components": [{"type": "TestProbe", ")") +
                          c.field + "\": " + c.json + R"(}, {"type": "TestOther"}]},
        {"name": "Twin"}, {"name": "Twin"}]}])";
    EXPECT_FALSE(Load(objects)) << c.field << " " << c.json;
    std::string line =
        std::string("scenes/Test.json: object \"Root/Child\": component \"TestProbe\": field \"") + c.field +
        "\": " + c.message;
    // Exactly one: the line must be there and must not be repeated by a later stage of the load.
    EXPECT_EQ(log.Count(line), 1) << "expected: " << line << "\nlogged:\n" << Lines(log);
  }
  // Checked once after all rows, because anything a refused load had left behind would still be
  // counted.
  EXPECT_EQ(f.engine.objectCount(), 0u);
}

// A bad token of megabytes is shown as a short prefix with its length, never whole.
TEST_F(SceneFileTest, LongBadTokensAreCutInMessages) {
  const std::string key(10'000'000, 'k');
  const std::string longName(5000, 'n');
  EXPECT_FALSE(Load("[{\"name\": \"Root\", \"" + key + "\": 1}]"));
  EXPECT_FALSE(Load("[{\"name\": \"Root\", \"components\": [{\"type\": \"TestProbe\", \"mode\": \"" +
                    longName + "\", \"" + key + "\": 2}]}]"));
  // The string never ends, so this fails while the JSON is parsed, before there is an object to
  // name. That path has to cut its message too.
  EXPECT_FALSE(Load("[{\"name\": \"Root\", \"tag\": \"" + std::string(10'000'000, 'x')));  // never closed
  // Keeps the loop below from passing on an empty or nearly empty log.
  ASSERT_GE(log.Lines().size(), 4u);
  // The failure text is cut as well, or one bad line would print megabytes.
  for (const std::string& l : log.Lines()) EXPECT_LT(l.size(), 300u) << l.substr(0, 300);
  // The expected form is 40 characters of the token, three dots and the full length in bytes.
  const std::string shown = "\"" + std::string(40, 'k') + "...\" (10000000 bytes)";
  EXPECT_EQ(log.Count("scenes/Test.json: object \"Root\": unknown key " + shown), 1) << Lines(log);
  EXPECT_EQ(log.Count("scenes/Test.json: object \"Root\": component \"TestProbe\": field " + shown +
                      ": unknown field"),
            1)
      << Lines(log);
  EXPECT_EQ(log.CountPrefix("scenes/Test.json: object \"Root\": component \"TestProbe\": field \"mode\": "
                            "expected one of \"once\", \"loop\", got \"" +
                            std::string(40, 'n') + "...\" (5000 bytes)"),
            1)
      << Lines(log);
}

TEST_F(SceneFileTest, ARequiredFieldMustBeSetInTheFileOrItsTemplate) {
  // The target path starts with the template's own root name, N. The case that uses this template
  // under the name Root still loads, so such a path must keep working after the renaming.
  f.AddTemplate("needy", SceneFixture::Template(
                             R"({"name": "N", "children": [{"name": "Spot"}],
                                 "components": [{"type": "TestNeedy", "target": "N/Spot"}]})"));
  // Leaves the required field out, so the message names the template's file and its object C, not
  // the scene that uses it.
  f.AddTemplate("careless",
                SceneFixture::Template(R"({"name": "C", "components": [{"type": "TestNeedy"}]})"));
  // Must live as long as the table below, which keeps pointers into this string.
  const std::string unset =
      "scenes/Test.json: object \"Root\": component \"TestNeedy\": field \"target\": "
      "required, but not set";
  struct Case {
    const char* objects;
    const char* logged;  // nullptr: the scene loads
  };
  // An explicit null counts as not set. That also holds in an override: it takes away the target
  // which the template had supplied, and the load is refused.
  const Case cases[] = {
      {R"([{"name": "Root", "components": [{"type": "TestNeedy", "weight": 2}]}])", unset.c_str()},
      {R"([{"name": "Root", "components": [{"type": "TestNeedy", "target": null}]}])", unset.c_str()},
      {R"([{"name": "Root", "components": [{"type": "TestNeedy", "target": "Root"}]}])", nullptr},
      {R"([{"template": "needy", "name": "Root"}])", nullptr},
      {R"([{"template": "needy", "name": "Root", "overrides": {"TestNeedy": {"target": null}}}])",
       unset.c_str()},
      {R"([{"template": "careless", "name": "Root"}])",
       "templates/careless.json: object \"C\": component \"TestNeedy\": field \"target\": required, but "
       "not set"},
  };
  for (const Case& c : cases) {
    log.Clear();
    // The result of the load is compared with the expectation, so one line covers both the rows
    // that load and those that fail.
    EXPECT_EQ(Load(c.objects), c.logged == nullptr) << c.objects << "\nlogged:\n" << Lines(log);
    if (c.logged) {
      EXPECT_EQ(log.Count(c.logged), 1) << "expected: " << c.logged << "\nlogged:\n" << Lines(log);
    }
  }
}

// A whole file that is refused, and one line of what is logged.
struct BadFile {
  const char* name;
  std::string text;
  std::string line;  // exact, or a prefix when it ends with "..."
};

// Nests objects through "children". Deep(2) gives [{"name": "n", "children": [{"name": "n",
// "children": []}]}]. The test asks for 100 levels, well over the limit of 64.
std::string Deep(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += R"({"name": "n", "children": [)";
  for (int i = 0; i < levels; ++i) s += "]}";
  return "[" + s + "]";
}

TEST_F(SceneFileTest, BrokenFilesAreRefusedAndThePreviousSceneStays) {
  ASSERT_TRUE(Load(R"([{"name": "Keeper", "components": [{"type": "TestProbe"}]}])", "Good"));
  // Kept to compare addresses later: the same object has to survive, not a rebuilt one with the
  // same name.
  GameObject* keeper = f.Find("Keeper");
  const std::string file = "scenes/Broken.json: ";
  const BadFile cases[] = {
      {"bad JSON", "{\"format\": 1,\n \"objects\": [\n  {\"name\": \"A\",}\n]}",
       file + "bad JSON at line 3, column 16: ..."},
      {"empty file", "", file + "bad JSON at line 1, column 1: ..."},
      {"not an object", "[]", file + "expected a JSON object, got array"},
      {"no format", R"({"objects": []})", file + "missing \"format\" (this build reads format 1)"},
      {"new format", R"({"format": 2, "objects": []})",
       file + "unsupported format 2 (this build reads format 1)"},
      {"no objects", R"({"format": 1})", file + "missing \"objects\""},
      {"unknown top key", SceneFixture::Scene("[]").insert(1, "\"extra\": 0, "),
       file + "unknown key \"extra\""},
      {"object not an object", SceneFixture::Scene("[3]"),
       file + "objects[0]: expected an object, got number"},
      {"unknown type",
       SceneFixture::Scene(
           R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Ghost"}]}]}])"),
       file + "object \"A/B\": component \"Ghost\": unknown component type"},
      {"component without type", SceneFixture::Scene(R"([{"name": "A", "components": [{"speed": 1}]}])"),
       file + "object \"A\": components[0]: missing \"type\" (the component type name)"},
      {"bad transform", SceneFixture::Scene(R"([{"name": "A", "transform": {"position": "up"}}])"),
       file + "object \"A\": field \"transform.position\": expected vec3, got string"},
      {"unknown transform key", SceneFixture::Scene(R"([{"name": "A", "transform": {"pos": [1, 2]}}])"),
       file + "object \"A\": field \"transform.pos\": unknown key"},
      {"bad active", SceneFixture::Scene(R"([{"name": "A", "active": "no"}])"),
       file + "object \"A\": field \"active\": expected bool, got string"},
      {"duplicate id", SceneFixture::Scene(R"([{"name": "A", "id": "x"}, {"name": "B", "id": "x"}])"),
       file + "object \"B\": field \"id\": id \"x\" is already used by object \"A\""},
      {"missing template", SceneFixture::Scene(R"([{"template": "ghost", "name": "G"}])"),
       file + "object \"G\": no template \"ghost\" (templates/ghost.json)"},
      {"too deep", SceneFixture::Scene(Deep(100)), "...objects are nested deeper than 64 levels"},
      {"deep value",
       SceneFixture::Scene(R"([{"name": "A", "components": [{"type": "TestProbe", "values": )" +
                           std::string(200000, '[') + std::string(200000, ']') + "}]}]"),
       file +
           "object \"A\": component \"TestProbe\": field \"values\": element 0: expected float, got array"},
      {"deep format",
       "{\"format\": " + std::string(200000, '[') + std::string(200000, ']') + ", \"objects\": []}",
       file + "unsupported format array (this build reads format 1)"},
  };
  for (const BadFile& c : cases) {
    log.Clear();
    // The same name is registered in every round, and the new text must replace the old one, since
    // each row expects its own message.
    ASSERT_TRUE(engine::RegisterSceneSource(f.engine, "Broken", c.text));
    EXPECT_TRUE(f.engine.scenes().LoadScene("Broken")) << "on the build list, so the load is attempted";
    // LoadScene merely queues the load; the file's problems show up when this frame runs.
    f.Step();
    EXPECT_EQ(f.engine.scenes().activeScene().name, "Good") << c.name;
    EXPECT_EQ(f.Find("Keeper"), keeper) << c.name;
    EXPECT_EQ(log.Count("Scene 'Broken' was not loaded"), 1) << c.name;
    bool found = false;
    const std::string& want = c.line;
    for (const std::string& l : log.Lines()) {
      // Three ways to match: dots at the end compare the start of a line, dots at the front
      // compare its end together with the file prefix, and anything else must be equal. The three
      // dots are removed before comparing.
      if (want.ends_with("..."))
        found |= l.starts_with(want.substr(0, want.size() - 3));
      else if (want.starts_with("..."))
        found |= l.starts_with(file) && l.ends_with(want.substr(3));
      else
        found |= l == want;
    }
    EXPECT_TRUE(found) << c.name << ": expected " << want << "\nlogged:\n" << Lines(log);
  }
  // Just Keeper is left after all the failed loads.
  EXPECT_EQ(f.engine.objectCount(), 1u);
}

TEST_F(SceneFileTest, OnlyPlainNamesOnTheBuildListLoad) {
  ASSERT_TRUE(Load(R"([{"name": "Keeper"}])", "Good"));
  for (const char* name : {"Elsewhere", "../scenes/Good", "/etc/passwd", "Good.json"}) {
    log.Clear();
    // Refused at once, unlike a broken file on the list, whose load is accepted and fails later.
    EXPECT_FALSE(f.engine.scenes().LoadScene(name)) << name;
    EXPECT_EQ(log.Count(std::string("Scene '") + name + "' is not in the build list and was not loaded"), 1)
        << name << "\n"
        << Lines(log);
  }
  // A frame has to pass to show that none of the refused names was queued after all.
  f.Step();
  EXPECT_EQ(f.engine.scenes().activeScene().name, "Good");
  EXPECT_NE(f.Find("Keeper"), nullptr);

  // Names that could act as paths never get onto the list.
  for (const char* name : {"../evil", "a/b", "a\\b", ".hidden", ""}) {
    EXPECT_FALSE(engine::RegisterSceneSource(f.engine, name, SceneFixture::Scene("[]"))) << name;
    // An index of -1 means that the name is not on the build list.
    EXPECT_EQ(f.engine.scenes().BuildIndexOf(name), -1) << name;
  }
}

TEST_F(SceneFileTest, TwoEnginesInOneProcessKeepTheirOwnSceneFiles) {
  ASSERT_TRUE(Load(R"([{"name": "Mine"}])", "Mine"));
  SceneFixture other;
  ASSERT_NE(engine::SceneFilesOf(other.engine), nullptr);
  EXPECT_NE(engine::SceneFilesOf(other.engine), engine::SceneFilesOf(f.engine));
  EXPECT_EQ(other.engine.scenes().BuildIndexOf("Mine"), -1);
  EXPECT_FALSE(other.engine.scenes().LoadSceneNow("Mine"));

  // Replacing the builder drops what it read; the other engine keeps its own.
  f.engine.scenes().SetBuilder(nullptr);
  // The scene files belong to the builder, so without it there is nothing to return, and
  // registering a source on this engine fails below.
  EXPECT_EQ(engine::SceneFilesOf(f.engine), nullptr);
  EXPECT_TRUE(engine::RegisterSceneSource(other.engine, "Theirs", SceneFixture::Scene("[]")));
  EXPECT_FALSE(engine::RegisterSceneSource(f.engine, "Again", SceneFixture::Scene("[]")));
}

TEST_F(SceneFileTest, ASceneLoadKeepsPersistentObjectsAndNotifiesAfterTheNewObjectsExist) {
  ASSERT_TRUE(Load(R"([{"name": "Old"}])", "First"));
  // Puts the second scene on the build list without loading it.
  ASSERT_TRUE(engine::RegisterSceneSource(
      f.engine, "Second",
      SceneFixture::Scene(R"([{"name": "New", "components": [{"type": "TestProbe"}]}])")));
  // Created while "First" is active and then marked persistent, so the switch must remove Old but
  // leave this one.
  GameObject* keeper = f.engine.CreateObject("Keeper");
  f.engine.DontDestroyOnLoad(keeper);
  struct Seen {
    std::string scene;
    int index = -1;
    bool newExists = false, newAwake = false, oldGone = false, keeperThere = false;
  };
  std::vector<Seen> seen;
  // Records the state at the moment of the notification. Looking after the frame could not show
  // whether the new objects existed and had run Awake before subscribers were told. The
  // subscription is tied to keeper, which survives the switch.
  f.engine.scenes().sceneLoaded.Subscribe(keeper, [&](const engine::SceneInfo& s) {
    GameObject* n = f.Find("New");
    seen.push_back({s.name, s.buildIndex, n != nullptr,
                    std::find(Journal().begin(), Journal().end(), "New.Awake") != Journal().end(),
                    f.Find("Old") == nullptr, f.Find("Keeper") == keeper});
  });
  ASSERT_TRUE(f.engine.scenes().LoadScene("Second"));
  EXPECT_NE(f.Find("Old"), nullptr) << "the load waits for the end of the frame";
  f.Step();
  // One scene change gives one notification; the check also guards the indexing below.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].scene, "Second");
  EXPECT_EQ(seen[0].index, f.engine.scenes().BuildIndexOf("Second"));
  EXPECT_TRUE(seen[0].newExists);
  EXPECT_TRUE(seen[0].newAwake);
  EXPECT_TRUE(seen[0].oldGone);
  EXPECT_TRUE(seen[0].keeperThere);
  EXPECT_EQ(f.engine.scenes().activeScene().name, "Second");
}

}  // namespace
}  // namespace gbtest
