// The rules over all scenes together: unique ids, entrance maxima, and every hub, level and entrance
// reachable from the first hub with the collectables that exist. Small games built from the shipped
// templates, then the shipped content itself. (An entrance to a scene off the build list is refused by the
// file check; app.content_check shows it on a copy of the shipped content.)
#include "game/level/content_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/engine_components.h"
#include "engine/scene/content_check.h"
#include "engine/scene/scene_file.h"
#include "game/game_components.h"
#include "support/scene_fixture.h"
#include "support/shipped_content.h"

namespace game {
namespace {

void Register() {
  engine::RegisterEngineComponents();
  RegisterGameComponents();
}

std::string Settings(bool hub, const std::string& more = "") {
  return std::string(
             R"({"name": "Level Settings", "components": [{"type": "LevelSettings", "isOverworld": )") +
         (hub ? "true" : "false") + more + "}]}";
}
// The settings of a level's first scene, with its three target times.
std::string LevelStart(
    const std::string& targets = R"(, "goldTime": 10, "silverTime": 14, "bronzeTime": 20)") {
  return Settings(false, targets);
}
std::string Entrance(const std::string& name, const std::string& level, int requirement, int max,
                     const std::string& portalId) {
  return R"({"template": "levelEntrance", "name": ")" + name +
         R"(", "overrides": {"LevelEntranceController": {"id": ")" + level +
         R"(", "collectableRequirement": )" + std::to_string(requirement) + R"(, "maxCollectables": )" +
         std::to_string(max) + R"(}, "Portal/UniqueId": {"uniqueId": ")" + portalId +
         R"("}, "Portal/EndController": {"sceneToLoadName": ")" + level + R"("}}})";
}
std::string Portal(const std::string& type, const std::string& next, const std::string& id) {
  return R"({"template": "scenePortal", "name": "Exit", "overrides": {"UniqueId": {"uniqueId": ")" + id +
         R"("}, "EndController": {"portalType": ")" + type + R"(", "sceneToLoadName": ")" + next + R"("}}})";
}
std::string Gem(const std::string& name, const std::string& id) {
  return R"({"template": "collectable", "name": ")" + name +
         R"(", "overrides": {"UniqueId": {"uniqueId": ")" + id + R"("}}})";
}

// A hub with two levels, the second behind 2 collectables, a gate at 3 to a second hub,
// and L-1 in two segments holding the three collectables that open everything.
struct Game {
  std::map<std::string, std::vector<std::string>> scenes{
      {"GreenOverWorld",
       {Settings(true), Entrance("E1", "L-1", 0, 3, "hub-l1"), Entrance("E2", "L-2", 2, 0, "hub-l2"),
        Entrance("Gate", "BlueOverWorld", 3, 0, "hub-gate")}},
      {"L-1", {LevelStart(), Gem("A", "l1-a"), Gem("B", "l1-b"), Portal("segment", "L-1-2", "l1-seg")}},
      {"L-1-2", {Settings(false), Gem("C", "l1-c"), Portal("levelEnd", "GreenOverWorld", "l1-end")}},
      {"L-2", {LevelStart(), Portal("levelEnd", "GreenOverWorld", "l2-end")}},
      {"BlueOverWorld", {Settings(true), Portal("levelBegin", "GreenOverWorld", "blue-back")}}};
  std::vector<std::string> buildList{"GreenOverWorld", "L-1", "L-1-2", "L-2", "BlueOverWorld"};

  std::vector<std::string> Check() const {
    Register();
    engine::SceneFiles files(gbtest::ShippedAssets());
    for (const auto& [name, objects] : scenes) {
      std::string list;
      for (const std::string& o : objects) list += (list.empty() ? "" : ",") + o;
      files.AddSceneSource(name, gbtest::SceneFixture::Scene("[" + list + "]"));
    }
    // Each file must pass its own check, or the rules would have nothing to judge.
    std::vector<std::string> problems;
    for (const std::string& name : buildList) files.CheckScene(name, problems);
    CheckGameContent(files, buildList, problems);
    return problems;
  }
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(ContentRules, ASoundGamePasses) {
  EXPECT_EQ(Joined(Game().Check()), "");
}

TEST(ContentRules, EachBrokenRuleIsReportedWithFileObjectAndField) {
  struct Case {
    const char* what;
    std::function<void(Game&)> breakIt;
    std::vector<std::string> expected;  // all of these in one problem line
  } cases[] = {
      {"a collectable id used twice",
       [](Game& g) { g.scenes["L-1-2"].push_back(Gem("D", "l1-a")); },
       {"L-1-2", "object \"D\"", "\"uniqueId\"", "\"l1-a\" is used already", "L-1"}},
      {"a portal id that is a collectable's too",
       [](Game& g) { g.scenes["L-2"][1] = Portal("levelEnd", "GreenOverWorld", "l1-c"); },
       {"L-2", "object \"Exit\"", "\"l1-c\" is used already"}},
      {"an empty id",
       [](Game& g) { g.scenes["L-2"].push_back(Gem("E", "")); },
       {"L-2", "object \"E\"", "empty"}},
      {"a level no portal leads to",
       [](Game& g) {
         g.scenes["L-3"] = {Settings(false)};
         g.buildList.push_back("L-3");
       },
       {"L-3", "not reachable from GreenOverWorld"}},
      {"a requirement above every collectable",
       [](Game& g) { g.scenes["GreenOverWorld"][2] = Entrance("E2", "L-2", 4, 0, "hub-l2"); },
       {"GreenOverWorld", "object \"E2\"", "\"collectableRequirement\"", "4 can never be met: only 3"}},
      {"a wrong maximum",
       [](Game& g) { g.scenes["GreenOverWorld"][1] = Entrance("E1", "L-1", 0, 13, "hub-l1"); },
       {"object \"E1\"", "\"maxCollectables\"", "13, but the level \"L-1\" holds 3"}},
      {"a level without its target times",
       [](Game& g) { g.scenes["L-2"][0] = LevelStart(R"(, "goldTime": 10, "silverTime": 14)"); },
       {"L-2", "object \"Level Settings\"", "\"bronzeTime\"", "missing"}},
      {"target times out of order",
       [](Game& g) {
         g.scenes["L-1"][0] = LevelStart(R"(, "goldTime": 15, "silverTime": 14, "bronzeTime": 20)");
       },
       {"L-1", "object \"Level Settings\"", "out of order"}},
  };
  for (const Case& c : cases) {
    Game g;
    c.breakIt(g);
    std::string all = Joined(g.Check());
    bool found = false;
    for (const std::string& line : g.Check()) {
      bool all_in = true;
      for (const std::string& part : c.expected) all_in = all_in && line.find(part) != std::string::npos;
      found = found || all_in;
    }
    EXPECT_TRUE(found) << c.what << ":\n" << all;
  }
}

TEST(ContentRules, AWorldBehindAGateCountsOnlyOnceItsGateOpens) {
  // L-4 lies in the second hub behind the three collectables of L-1; at 4 it would need
  // its own collectable to open.
  Game g;
  g.scenes["BlueOverWorld"].push_back(Entrance("E4", "L-4", 3, 1, "blue-l4"));
  g.scenes["L-4"] = {LevelStart(), Gem("D", "l4-d"), Portal("levelEnd", "BlueOverWorld", "l4-end")};
  g.buildList.push_back("L-4");
  EXPECT_EQ(Joined(g.Check()), "");
  g.scenes["BlueOverWorld"].back() = Entrance("E4", "L-4", 4, 1, "blue-l4");
  EXPECT_NE(Joined(g.Check()).find("4 can never be met: only 3"), std::string::npos) << Joined(g.Check());
}

TEST(ContentRules, TheShippedContentHoldsEveryRule) {
  Register();
  ASSERT_EQ(Joined(engine::CheckContent(gbtest::ShippedAssets())), "");
  engine::SceneFiles files(gbtest::ShippedAssets());
  std::vector<std::string> problems;
  std::vector<std::string> buildList = files.ReadBuildList(problems);
  ASSERT_NE(std::find(buildList.begin(), buildList.end(), "GreenOverWorld"), buildList.end());
  CheckGameContent(files, buildList, problems);
  EXPECT_EQ(Joined(problems), "");
}

}  // namespace
}  // namespace game
