// What the game needs to know of a scene file without building it: its level settings,
// its scene portals, its level entrances and its collectables, read from the checked
// plan (engine/scene/scene_plan.h). The content check (`gravball --check`) and the level
// select both work on these summaries.
//
// Fields not written in the file read as their defaults (0, "", false; a portal's type
// "segment"). Never throws.
#pragma once

#include <string>
#include <vector>

namespace engine {
struct ComponentPlan;
struct FieldValue;
struct NodePlan;
struct ScenePlan;
}  // namespace engine

namespace game {

// Where a thing is, for messages: the file and the object's path from the scene root
// ("G-1 Entrance/Portal").
struct ScenePlace {
  std::string file;
  std::string object;
};

struct PortalSummary {
  ScenePlace place;
  int node = -1;
  std::string type;      // "segment", "levelBegin", "levelEnd"
  std::string next;      // sceneToLoadName
  std::string uniqueId;  // the portal's UniqueId; "" when it has none
};

struct EntranceSummary {
  ScenePlace place;
  std::string id;
  int requirement = 0;
  int maxCollectables = 0;
  bool keepsOpenOnceUnlocked = false;
  int portal = -1;  // index into SceneSummary::portals, -1 when it has none
};

struct SceneSummary {
  std::string file;
  bool hasSettings = false;
  bool isOverworld = false;
  ScenePlace settingsPlace;
  std::string levelName;
  // goldTime, silverTime, bronzeTime as written (0 when not).
  float targets[3] = {0, 0, 0};
  std::vector<PortalSummary> portals;
  std::vector<EntranceSummary> entrances;
  std::vector<std::string> collectables;  // their unique ids
};

SceneSummary SummarizeScene(const engine::ScenePlan& plan);

// The plan readers the summaries are made with.
std::string NodePath(const engine::ScenePlan& plan, int node);
const engine::ComponentPlan* FindComponent(const engine::NodePlan& node, const std::string& type);
std::string StringField(const engine::ComponentPlan* c, const std::string& field);

}  // namespace game
