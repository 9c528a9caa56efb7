// The levels teach their ideas in order: each idea of the game (a modifier, a piece, a
// hazard) has the level that introduces it, authored in the table of docs/LEVELS.md
// ("Ideas and the levels that teach them"), and no level may use an idea before it. The
// table is read here, so that it is the one place the order is written: every shipped
// level is loaded as it starts and the ideas found in it are compared with the table's
// rows. A level comes before another when its world comes first (G, B, P, W, R, then the
// bonus world S) or, in the same world, its number is lower; a level that opens at fewer
// collectables than the level introducing one of its ideas comes before it too, whatever
// its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/core/ball_modifier.h"
#include "game/core/board_manager.h"
#include "game/core/modifier_controller.h"
#include "game/level/bouncer.h"
#include "game/level/end_controller.h"
#include "game/level/laser_controller.h"
#include "game/level/level_entrance_controller.h"
#include "game/level/magic_jar.h"
#include "game/level/moving_platform_controller.h"
#include "game/level/platfrom_break.h"
#include "game/level/rotating_platform_controller.h"
#include "game/level/stickty_object.h"
#include "game/level/trigger_enabler.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"

namespace game {
namespace {

constexpr const char* kWorlds = "GBPWRS";

// "B-3-2" -> "B-3"; "" for a scene that is no level ("BlueOverWorld", "Practice").
std::string LevelOf(const std::string& scene) {
  if (scene.size() < 3 || std::string(kWorlds).find(scene[0]) == std::string::npos || scene[1] != '-')
    return "";
  size_t end = 2;
  while (end < scene.size() && std::isdigit(static_cast<unsigned char>(scene[end]))) ++end;
  if (end == 2 || (end < scene.size() && scene[end] != '-')) return "";
  return scene.substr(0, end);
}

// The game's order of levels: world, then number.
std::pair<size_t, int> Place(const std::string& level) {
  return {std::string(kWorlds).find(level[0]), std::stoi(level.substr(2))};
}

void AddModifier(ballModifier m, std::set<std::string>& ideas) {
  switch (m) {
    case ballModifier::jump:
      ideas.insert("jump");
      break;
    case ballModifier::sizeUp:
    case ballModifier::sizeDown:
      ideas.insert("size");
      break;
    case ballModifier::gravityNorth:
    case ballModifier::gravitySouth:
      ideas.insert("north and south");
      break;
    case ballModifier::gravityWest:
      ideas.insert("west");
      break;
    case ballModifier::gravityEast:
      ideas.insert("east");
      break;
    default:
      break;
  }
}

// The ideas the loaded scene uses, by the names of the table's first column.
std::set<std::string> IdeasOfScene(engine::Engine& e) {
  std::set<std::string> ideas;
  // The board's list: its starting modifier (south, nearly everywhere) is how the level
  // begins, not a card the player plays.
  for (BoardManager* b : e.FindComponents<BoardManager>())
    for (ballModifier m : b->modifierList) AddModifier(m, ideas);
  for (ModifierController* p : e.FindComponents<ModifierController>()) {
    ideas.insert("pickup");
    AddModifier(p->modifier, ideas);
  }
  for (LaserController* l : e.FindComponents<LaserController>()) {
    ideas.insert("laser");
    if (l->pulseOffTime == 0 && l->pulseDuration == 0) ideas.insert("steady laser");
    if (l->rotateTwordsPlayer) ideas.insert("turning laser");
  }
  if (!e.FindComponents<MagicJar>().empty()) ideas.insert("jar");
  if (!e.FindComponents<MovingPlatformController>().empty()) ideas.insert("ferry");
  for (RotatingPlatformController* r : e.FindComponents<RotatingPlatformController>())
    ideas.insert(r->rotate ? "drawbridge" : "glider");
  if (!e.FindComponents<Bouncer>().empty()) ideas.insert("spring pad");
  if (!e.FindComponents<SticktyObject>().empty()) ideas.insert("slime");
  if (!e.FindComponents<PlatfromBreak>().empty()) ideas.insert("crumbling slab");
  if (!e.FindComponents<TriggerEnabler>().empty()) ideas.insert("shown bridge");
  if (!e.FindAllWithTag("Border", true).empty()) ideas.insert("spikes");
  return ideas;
}

struct Row {
  std::string idea;
  std::string introducedBy;
  std::set<std::string> usedIn;
  int line = 0;
};

// Splits "a, b, c" into its trimmed parts.
std::set<std::string> Levels(const std::string& cell) {
  std::set<std::string> out;
  std::stringstream in(cell);
  std::string part;
  while (std::getline(in, part, ',')) {
    part.erase(0, part.find_first_not_of(" `"));
    part.erase(part.find_last_not_of(" `") + 1);
    if (!part.empty()) out.insert(part);
  }
  return out;
}

// The rows of the table under the heading "## Ideas and the levels that teach them":
// | `idea` | what it is | the level that introduces it (and a note) | the levels that use it |
std::vector<Row> ReadTable(std::string& error) {
  std::ifstream in(gbtest::ShippedAssets().parent_path() / "docs" / "LEVELS.md");
  if (!in) {
    error = "docs/LEVELS.md cannot be read";
    return {};
  }
  std::vector<Row> rows;
  std::string line;
  bool inSection = false;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.rfind("## ", 0) == 0) inSection = line == "## Ideas and the levels that teach them";
    if (!inSection || line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    std::stringstream cellsIn(line.substr(1));
    std::string cell;
    while (std::getline(cellsIn, cell, '|')) cells.push_back(cell);
    if (cells.size() < 4) {
      error = "docs/LEVELS.md:" + std::to_string(n) + ": a row of the ideas table needs four cells";
      return {};
    }
    Row r;
    r.idea = *Levels(cells[0]).begin();
    // "G-4 (G-4-2, after ...)": the level is the cell's first word.
    std::stringstream first(cells[2]);
    first >> r.introducedBy;
    r.usedIn = Levels(cells[3]);
    r.line = n;
    rows.push_back(r);
  }
  if (rows.empty()) error = "docs/LEVELS.md has no ideas table";
  return rows;
}

TEST(TeachingOrderTest, NoLevelUsesAnIdeaBeforeTheLevelThatIntroducesIt) {
  std::string error;
  const std::vector<Row> rows = ReadTable(error);
  ASSERT_TRUE(error.empty()) << error;

  // Every level's ideas over all of its segments, and the hubs' entrances: the scene each
  // leads to, the hub it stands in and the collectables it asks.
  struct Entrance {
    std::string hub, to;
    int requirement;
  };
  std::map<std::string, std::set<std::string>> used;
  std::vector<Entrance> entrances;
  std::vector<std::string> scenes;
  {
    gbtest::CoreFixture f(gbtest::ShippedContent());
    scenes = f.engine.scenes().buildList();
  }
  for (const std::string& scene : scenes) {
    const std::string level = LevelOf(scene);
    const bool hub = scene.find("OverWorld") != std::string::npos;
    if (level.empty() && !hub) continue;
    gbtest::CoreFixture f(gbtest::ShippedContent());
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow(scene)) << scene;
    if (hub) {
      for (LevelEntranceController* e : f.engine.FindComponents<LevelEntranceController>())
        if (EndController* portal = e->endController.Get())
          entrances.push_back({scene, portal->sceneToLoadName, e->collectableRequirement});
      continue;
    }
    const std::set<std::string> ideas = IdeasOfScene(f.engine);
    used[level].insert(ideas.begin(), ideas.end());
  }
  ASSERT_GE(used.size(), 20u) << "the levels of the five worlds";
  // The collectables at which a level (or a hub) opens: its entrance's requirement, or
  // its hub's gate's if that is more. The hubs' gates chain from the first hub.
  std::map<std::string, int> opensAt{{"GreenOverWorld", 0}};
  for (size_t pass = 0; pass < entrances.size(); ++pass)
    for (const Entrance& e : entrances)
      if (opensAt.count(e.hub)) opensAt[e.to] = std::max(e.requirement, opensAt[e.hub]);

  std::set<std::string> named;
  for (const Row& row : rows) {
    SCOPED_TRACE("docs/LEVELS.md:" + std::to_string(row.line) + ": " + row.idea);
    named.insert(row.idea);
    std::set<std::string> users;
    for (const auto& [level, ideas] : used)
      if (ideas.count(row.idea)) users.insert(level);
    EXPECT_EQ(users, row.usedIn) << "the table's list of the levels that use it is not the levels' own";
    ASSERT_TRUE(used.count(row.introducedBy)) << row.introducedBy << " is no shipped level";
    EXPECT_TRUE(users.count(row.introducedBy)) << row.introducedBy << " introduces it but does not use it";
    for (const std::string& level : users) {
      EXPECT_FALSE(Place(level) < Place(row.introducedBy))
          << level << " uses it before " << row.introducedBy << ", which introduces it";
      ASSERT_TRUE(opensAt.count(level) && opensAt.count(row.introducedBy))
          << "no hub's entrance opens " << level << " or " << row.introducedBy;
      EXPECT_GE(opensAt[level], opensAt[row.introducedBy])
          << level << " opens at " << opensAt[level] << " collectables, before " << row.introducedBy
          << " (at " << opensAt[row.introducedBy] << "), which introduces it";
    }
  }
  // Every idea the levels use has its row.
  for (const auto& [level, ideas] : used)
    for (const std::string& idea : ideas)
      EXPECT_TRUE(named.count(idea)) << level << " uses \"" << idea << "\", which the table lacks";
}

TEST(TeachingOrderTest, SceneNamesGiveTheirLevelAndTheGameOrder) {
  EXPECT_EQ(LevelOf("B-3-2"), "B-3");
  EXPECT_EQ(LevelOf("R-12"), "R-12");
  EXPECT_EQ(LevelOf("S-1"), "S-1");
  for (const char* notALevel : {"BlueOverWorld", "Practice", "Practice Platforms", "G-", "G-1a", "Ending"})
    EXPECT_EQ(LevelOf(notALevel), "") << notALevel;
  EXPECT_LT(Place("G-4"), Place("B-1"));
  EXPECT_LT(Place("R-4"), Place("S-1"));
  EXPECT_LT(Place("P-2"), Place("P-10"));
}

}  // namespace
}  // namespace game
