/*
 * Checks templates, the reusable object trees that can be copied at run time with Instantiate or
 * placed in a scene file as instances. The fixture registers the probe types and adds a "bullet"
 * template whose root refers to its own child. The tests then compare poses, references and the
 * order of hooks in the shared journal. Refused input is checked through the captured log and the
 * object count, which must show that nothing was left behind. The journal outlives each test, so
 * the fixture empties it, and tests take its content step by step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/template.h"
#include "scene_test_types.h"
#include "support/scene_fixture.h"

namespace gbtest {
namespace {

using engine::GameObject;
using engine::TemplateRef;
using engine::Vec3;

// Joins the captured log into one indented block, used as the message when an expectation fails.
std::string Lines(const engine::LogCapture& log) {
  std::string out;
  for (const auto& l : log.Lines()) out += "  " + l + "\n";
  return out;
}

class TemplateTest : public ::testing::Test {
 protected:
  TemplateTest() {
    // The types have to be known before a template that names them is used, and the journal may
    // still hold hooks from an earlier test.
    RegisterTestTypes();
    Journal().clear();
    // A root probe that points at its own child, and the child further along x.
    f.AddTemplate("bullet", SceneFixture::Template(R"(
      {"name": "Bullet", "tag": "Shot", "transform": {"position": [50, 50], "scale": [2, 2]},
       "components": [{"type": "TestProbe", "speed": 3, "target": "Bullet/Tip", "partner": "Bullet/Tip"}],
       "children": [{"name": "Tip", "transform": {"position": [1, 0]},
                     "components": [{"type": "TestProbe", "label": "tip"}]}]})"));
  }
  // Hands over the journal and leaves it empty, so each call gives only the hooks noted since the
  // last one.
  std::vector<std::string> TakeJournal() { return std::exchange(Journal(), {}); }

  // Declared before the fixture f, so it is built first and destroyed last, and the fixture lives
  // entirely within the capture.
  engine::LogCapture log;
  SceneFixture f;
};

TEST_F(TemplateTest, ACopyLandsAtItsPoseAndIsCreatedAndEnabledDuringTheCall) {
  GameObject* holder = f.engine.CreateObject("Holder");
  // The parent is off the origin so that world and local positions differ: a pose taken as local
  // would put the copy at x = 12, not 2.
  holder->transform().SetPosition(Vec3{10, 0, 0});
  GameObject* copy =
      engine::Instantiate(f.engine, TemplateRef{"bullet"}, Vec3{2, 3, 0.5f}, 90, &holder->transform());
  ASSERT_NE(copy, nullptr) << Lines(log);
  // The whole copy gets Awake, parent before child, before any part of it gets OnEnable.
  EXPECT_EQ(TakeJournal(),
            (std::vector<std::string>{"Bullet.Awake", "Tip.Awake", "Bullet.OnEnable", "Tip.OnEnable"}));

  EXPECT_EQ(copy->transform().parent(), &holder->transform());
  EXPECT_TRUE(copy->CompareTag("Shot"));
  // The pose passed in replaces the template's own position of 50, 50.
  Vec3 p = copy->transform().position();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.y, 3, 1e-5);
  EXPECT_NEAR(p.z, 0.5f, 1e-5);
  EXPECT_NEAR(copy->transform().rotation(), 90, 1e-4);
  EXPECT_EQ(copy->transform().localScale(), (Vec3{2, 2, 1})) << "the template's own scale is kept";
  GameObject* tip = &copy->transform().GetChild(0)->gameObject();
  Vec3 t = tip->transform().position();
  EXPECT_NEAR(t.x, 2, 1e-4);  // rotated 90: the child's (1, 0) times scale 2 points up
  // The tip sits one unit along the root's x, which is 2 units after scaling. Turned by 90 degrees
  // that adds to y: 3 + 2 = 5.
  EXPECT_NEAR(t.y, 5, 1e-4);

  auto* probe = copy->GetComponent<TestProbe>();
  EXPECT_FLOAT_EQ(probe->speedAtAwake, 3);
  // The pointer was taken in Awake, so references are resolved before the first hook runs.
  EXPECT_EQ(probe->targetAtAwake, tip) << "references inside a template point into the same copy";
  EXPECT_EQ(probe->partner.Get(), tip->GetComponent<TestProbe>());

  // Start is not part of Instantiate; it waits for the next frame.
  f.Step();
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Bullet.Start", "Tip.Start"}));
}

TEST_F(TemplateTest, CopiesAreIndependentAndCanBeMadeFromAComponentDuringAFrame) {
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(
      R"([{"name": "Gun", "components": [{"type": "TestSpawner", "spawn": "bullet", "at": [4, 0], "angle": 180}]}])")))
      << Lines(log);
  // The first Update of the gun makes the copy, in the middle of this frame.
  f.Step();
  auto* gun = f.Find("Gun")->GetComponent<TestSpawner>();
  ASSERT_NE(gun->made, nullptr);
  EXPECT_EQ(gun->journalAfterCopy,
            (std::vector<std::string>{"Bullet.Awake", "Tip.Awake", "Bullet.OnEnable", "Tip.OnEnable"}));
  EXPECT_NEAR(gun->made->transform().position().x, 4, 1e-5);
  EXPECT_NEAR(gun->made->transform().rotation(), 180, 1e-4);
  // Drops the hooks of the copying itself, so the next check sees only what the following frame
  // adds.
  TakeJournal();
  f.Step();
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Bullet.Start", "Tip.Start"}))
      << "Start comes before the copy's first frame";

  // The name may carry the "templates/" folder and still means the same template as "bullet".
  GameObject* second = engine::Instantiate(f.engine, TemplateRef{"templates/bullet"}, Vec3{0, 0, 0});
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, gun->made);
  // Neither the template nor the earlier copy may share this field, so the first one must still
  // read 3.
  second->GetComponent<TestProbe>()->speed = 99;
  EXPECT_FLOAT_EQ(gun->made->GetComponent<TestProbe>()->speed, 3);
  // The reference leads to this copy's own tip, not to the tip of the first copy.
  EXPECT_EQ(second->GetComponent<TestProbe>()->target.Get(), &second->transform().GetChild(0)->gameObject());
}

TEST_F(TemplateTest, InstancesInASceneTakeOverridesAndAdditions) {
  // An override key is a component type, with a child path in front when it is not on the root:
  // "TestProbe" means the root's, "Tip/TestProbe" the child's. The second instance has no changes
  // and serves as the comparison. Watcher refers into the first one, once by path and once by id.
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(R"([
    {"name": "Level", "children": [
      {"template": "bullet", "name": "Player", "id": "player", "tag": "Ball", "active": true,
       "transform": {"position": [1, 2]},
       "overrides": {"TestProbe": {"speed": 7, "label": "root"}, "Tip/TestProbe": {"enabled": false, "label": "dim"}},
       "components": [{"type": "TestOther", "weight": 2}],
       "children": [{"name": "Hat"}]},
      {"template": "bullet"}]},
    {"name": "Watcher", "components": [
      {"type": "TestProbe", "target": "Level/Player/Tip", "partner": {"id": "player"}}]}])")))
      << Lines(log);
  GameObject* player = f.Find("Level/Player");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->CompareTag("Ball"));
  // Only the position is given in the scene, so it replaces the template's 50, 50 while the scale
  // stays.
  EXPECT_EQ(player->transform().localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(player->transform().localScale(), (Vec3{2, 2, 1}))
      << "what is not overridden comes from the template";
  auto* root = player->GetComponent<TestProbe>();
  // The override is in place before Awake, which saw 7 and not the template's 3.
  EXPECT_FLOAT_EQ(root->speedAtAwake, 7);
  EXPECT_EQ(root->label, "root");
  // The template wrote this path as "Bullet/Tip", but the object is now called Player.
  EXPECT_EQ(root->target.Get(), f.Find("Level/Player/Tip"))
      << "the template's own reference survives the rename";
  auto* tip = f.Find("Level/Player/Tip")->GetComponent<TestProbe>();
  EXPECT_FALSE(tip->enabled());
  EXPECT_EQ(tip->label, "dim");
  ASSERT_NE(player->GetComponent<TestOther>(), nullptr);
  EXPECT_FLOAT_EQ(player->GetComponent<TestOther>()->weight, 2);
  EXPECT_NE(f.Find("Level/Player/Hat"), nullptr);

  // An instance without a name takes the template's root name, and nothing from its overridden
  // sibling reaches it.
  GameObject* plain = f.Find("Level/Bullet");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->transform().localPosition(), (Vec3{50, 50, 0}));
  EXPECT_FLOAT_EQ(plain->GetComponent<TestProbe>()->speed, 3);
  EXPECT_TRUE(f.Find("Level/Bullet/Tip")->GetComponent<TestProbe>()->enabled());

  auto* watcher = f.Find("Watcher")->GetComponent<TestProbe>();
  EXPECT_EQ(watcher->target.Get(), f.Find("Level/Player/Tip"));
  // The id names an object, while the field wants a TestProbe, so the reference ends at the probe
  // on that object.
  EXPECT_EQ(watcher->partner.Get(), root);
}

TEST_F(TemplateTest, BadInstancesAndBrokenTemplatesAreRefused) {
  // These two include each other, so expanding either would never end. Starting from a, the loop
  // is found while b is being read.
  f.AddTemplate("a", SceneFixture::Template(R"({"name": "A", "children": [{"template": "b"}]})"));
  f.AddTemplate("b", SceneFixture::Template(R"({"name": "B", "children": [{"template": "a"}]})"));
  // A boolean where a float is expected makes the template itself faulty, whatever scene uses it.
  f.AddTemplate("broken", SceneFixture::Template(
                              R"({"name": "X", "components": [{"type": "TestProbe", "speed": true}]})"));
  // The instance is the JSON of the scene's single object, and line is a message that loading it
  // must log.
  struct Case {
    const char* instance;
    std::string line;
  };
  // The last two cases load the same instance: one load logs the fault in the template's file and
  // also the instance in the scene that could not use it.
  const Case cases[] = {
      {R"({"template": "bullet", "name": "P", "overrides": {"Nose/TestProbe": {"speed": 1}}})",
       "scenes/Test.json: object \"P\": overrides \"Nose/TestProbe\": no child \"Nose\" under \"P\""},
      {R"({"template": "bullet", "name": "P", "overrides": {"TestOther": {"weight": 1}}})",
       "scenes/Test.json: object \"P\": overrides \"TestOther\": object \"P\" has no component "
       "\"TestOther\""},
      {R"({"template": "bullet", "name": "P", "overrides": {"TestProbe": {"sped": 1}}})",
       "scenes/Test.json: object \"P\": component \"TestProbe\": field \"sped\": unknown field"},
      {R"({"template": "bullet", "name": "P", "overrides": {"Tip/TestProbe": {"target": "P/Ghost"}}})",
       "scenes/Test.json: object \"P/Tip\": component \"TestProbe\": field \"target\": dangling reference: "
       "no object "
       "\"P/Ghost\" in this file"},
      {R"({"template": "bullet", "name": "P", "colour": 1})",
       "scenes/Test.json: object \"P\": unknown key \"colour\""},
      {R"({"template": "a", "name": "P"})",
       "templates/b.json: object \"B\": children[0] (template instance): template \"a\" includes itself (a > "
       "b > a)"},
      {R"({"template": "broken", "name": "P"})",
       "templates/broken.json: object \"X\": component \"TestProbe\": field \"speed\": expected float, got "
       "boolean"},
      {R"({"template": "broken", "name": "P"})",
       "scenes/Test.json: object \"P\": template \"broken\" cannot be used: it has problems"},
  };
  for (const Case& c : cases) {
    // Without this, a message from an earlier case would be counted again.
    log.Clear();
    EXPECT_FALSE(f.LoadScene(SceneFixture::Scene(std::string("[") + c.instance + "]"))) << c.instance;
    EXPECT_EQ(log.Count(c.line), 1) << "expected: " << c.line << "\nlogged:\n" << Lines(log);
  }
  // A refused scene leaves no objects, not even those that come before the fault.
  EXPECT_EQ(f.engine.objectCount(), 0u);

  log.Clear();
  // Three ways to fail: a template with faults, a name with no file behind it, and a name that
  // tries to leave the folder. Each gives null and a message of its own.
  EXPECT_EQ(engine::Instantiate(f.engine, TemplateRef{"broken"}, Vec3{}), nullptr);
  EXPECT_EQ(engine::Instantiate(f.engine, TemplateRef{"ghost"}, Vec3{}), nullptr);
  EXPECT_EQ(engine::Instantiate(f.engine, TemplateRef{"../bullet"}, Vec3{}), nullptr);
  EXPECT_EQ(log.Count("Instantiate: template \"broken\" was not copied"), 1) << Lines(log);
  EXPECT_EQ(log.Count("no template \"ghost\" (templates/ghost.json)"), 1) << Lines(log);
  EXPECT_EQ(log.Count("template name \"../bullet\" is not a plain name"), 1) << Lines(log);
  EXPECT_EQ(f.engine.objectCount(), 0u);

  // The templates were added to the fixture's engine, and this one knows none of them.
  engine::Engine bare;  // no scene files installed
  EXPECT_EQ(engine::Instantiate(bare, TemplateRef{"bullet"}, Vec3{}), nullptr);
}

// Templates that each include the next several times multiply: eleven small files that
// include the next four times would make about 1.4 million objects. Such a file, and a
// chain of templates nested too deep, are refused before anything is built.
TEST_F(TemplateTest, ExpansionPastTheObjectOrDepthLimitIsRefusedNamingTheTemplate) {
  // Builds fan0 to fan10, each with four instances of the next. The last one has no children and
  // ends the chain, so fan10 is 1 object, fan9 is 5 and fan8 is 21.
  for (int i = 0; i < 11; ++i) {
    std::string children;
    if (i < 10)
      for (int k = 0; k < 4; ++k)
        children += std::string(k ? ", " : "") + R"({"template": "fan)" + std::to_string(i + 1) + R"("})";
    f.AddTemplate("fan" + std::to_string(i),
                  SceneFixture::Template(R"({"name": "F", "children": [)" + children + "]}"));
  }
  // A chain of twenty templates with one instance each. It comes to only 20 objects, so the depth
  // limit is the one it meets.
  for (int i = 0; i < 20; ++i) {
    std::string child = i < 19 ? R"({"template": "deep)" + std::to_string(i + 1) + R"("})" : "";
    f.AddTemplate("deep" + std::to_string(i),
                  SceneFixture::Template(R"({"name": "D", "children": [)" + child + "]}"));
  }
  // In fan3 the root and three copies make 1 + 3 * 5461 = 16384 objects, still within the limit.
  // The fourth would make 21845, and children[3] is that fourth one, counted from zero.
  EXPECT_FALSE(f.LoadScene(SceneFixture::Scene(R"([{"template": "fan0", "name": "Fan"}])")));
  // fan4 holds 1 + 4 + ... + 4^6 = 5461 objects: its fourth copy takes fan3 past the limit.
  EXPECT_EQ(log.Count("templates/fan3.json: object \"F\": children[3] (template instance): template "
                      "\"fan4\" (5461 objects) brings the file past 20000 objects"),
            1)
      << Lines(log);
  EXPECT_EQ(f.engine.objectCount(), 0u);

  log.Clear();
  EXPECT_FALSE(f.LoadScene(SceneFixture::Scene(R"([{"template": "deep0", "name": "Deep"}])")));
  // With deep0 as the first level, deep15 is the sixteenth and deep16 would be the seventeenth, so
  // the message names deep15 as the file that goes too far.
  EXPECT_GE(log.CountPrefix("templates/deep15.json: object \"D\": children[0] (template instance): template "
                            "\"deep16\" is nested more than 16 templates deep"),
            1)
      << Lines(log);
  EXPECT_EQ(f.engine.objectCount(), 0u);

  // Within the limits the same shapes load: fan6 is five levels of four.
  log.Clear();
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(R"([{"template": "fan6", "name": "Fan"}])"))) << Lines(log);
  // From fan6 down to fan10: 1 + 4 + 16 + 64 + 256 = 341.
  EXPECT_EQ(f.engine.objectCount(), 341u);
}

// A "spawn" field keeps just the template's name and does not expand it, so there is no endless
// loop here, unlike a template that lists itself among its children.
TEST_F(TemplateTest, ATemplateMayReferToItselfAsAFieldValue) {
  f.AddTemplate("seed", SceneFixture::Template(
                            R"({"name": "Seed", "components": [{"type": "TestProbe", "spawn": "seed"}]})"));
  GameObject* s = engine::Instantiate(f.engine, TemplateRef{"seed"}, Vec3{});
  ASSERT_NE(s, nullptr) << Lines(log);
  EXPECT_EQ(s->GetComponent<TestProbe>()->spawn.name, "seed");
}

}  // namespace
}  // namespace gbtest

namespace gbtest {
namespace {

TEST_F(TemplateTest, ACopyWithoutAPoseLandsWhereTheTemplateSaysAndAMissingOneIsRefused) {
  f.AddTemplate(
      "turned",
      SceneFixture::Template(R"({"name": "Turned", "transform": {"position": [4, -2, 1], "rotation": 30}})"));
  // Without a pose argument the position, including z, and the rotation come from the template's
  // transform, and the copy has no parent.
  GameObject* copy = engine::Instantiate(f.engine, TemplateRef{"turned"});
  ASSERT_NE(copy, nullptr) << Lines(log);
  EXPECT_EQ(copy->transform().position(), (Vec3{4, -2, 1}));
  EXPECT_NEAR(copy->transform().rotation(), 30, 1e-4);
  EXPECT_EQ(copy->transform().parent(), nullptr);

  // The first copy is still there, so refusals are checked against this count, not against zero.
  const size_t before = f.engine.objectCount();
  EXPECT_EQ(engine::Instantiate(f.engine, TemplateRef{"nowhere"}), nullptr);
  // A reference that was never given a name is refused just like an unknown name.
  EXPECT_EQ(engine::Instantiate(f.engine, TemplateRef{}), nullptr);
  EXPECT_EQ(f.engine.objectCount(), before);
}

}  // namespace
}  // namespace gbtest
