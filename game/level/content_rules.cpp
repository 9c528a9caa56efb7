#include "game/level/content_rules.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <set>

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_plan.h"
#include "game/level/scene_summary.h"

namespace game {

namespace {

std::string At(const ScenePlace& p, const std::string& component, const std::string& field) {
  return p.file + ": object \"" + p.object + "\": component \"" + component + "\": field \"" + field + "\": ";
}

void CheckIds(const std::vector<std::string>& order,
              const std::map<std::string, std::shared_ptr<const engine::ScenePlan>>& plans,
              std::vector<std::string>& problems) {
  std::map<std::string, ScenePlace> seen;
  for (const std::string& name : order) {
    const engine::ScenePlan& plan = *plans.at(name);
    for (int i = 0; i < static_cast<int>(plan.nodes.size()); ++i) {
      const engine::ComponentPlan* unique = FindComponent(plan.nodes[i], "UniqueId");
      if (!unique) continue;
      ScenePlace here{plan.file, NodePath(plan, i)};
      std::string id = StringField(unique, "uniqueId");
      if (id.empty()) {
        problems.push_back(At(here, "UniqueId", "uniqueId") +
                           "empty; every collectable and portal needs its own id");
        continue;
      }
      auto [it, fresh] = seen.emplace(id, here);
      if (!fresh)
        problems.push_back(At(here, "UniqueId", "uniqueId") + "\"" + id + "\" is used already by object \"" +
                           it->second.object + "\" in " + it->second.file);
    }
  }
}

// The scenes of the level that `first` begins: it and every scene its segment portals
// lead to, in the order found.
std::vector<std::string> LevelScenes(const std::string& first,
                                     const std::map<std::string, SceneSummary>& scenes) {
  std::vector<std::string> level{first};
  std::set<std::string> seen{first};
  for (size_t i = 0; i < level.size(); ++i) {
    auto it = scenes.find(level[i]);
    if (it == scenes.end()) continue;
    for (const PortalSummary& p : it->second.portals)
      if (p.type == "segment" && seen.insert(p.next).second) level.push_back(p.next);
  }
  return level;
}

}  // namespace

void CheckGameContent(engine::SceneFiles& files, const std::vector<std::string>& buildList,
                      std::vector<std::string>& problems) {
  try {
    std::map<std::string, std::shared_ptr<const engine::ScenePlan>> plans;
    std::map<std::string, SceneSummary> scenes;
    std::vector<std::string> order;
    for (const std::string& name : buildList) {
      std::vector<std::string> ignored;  // the file check reports these
      std::shared_ptr<const engine::ScenePlan> plan = files.CheckScene(name, ignored);
      if (!plan) continue;
      plans[name] = plan;
      scenes[name] = SummarizeScene(*plan);
      order.push_back(name);
    }
    CheckIds(order, plans, problems);

    // Each entrance's level, its target times and the collectables in it.
    std::set<std::string> checkedTargets;
    for (const std::string& name : order)
      for (const EntranceSummary& e : scenes[name].entrances) {
        if (e.portal < 0) {
          problems.push_back(At(e.place, "LevelEntranceController", "endController") +
                             "names no scene portal");
          continue;
        }
        const PortalSummary& portal = scenes[name].portals[e.portal];
        auto level = scenes.find(portal.next);
        // A gate to another hub leads to no level of its own.
        if (level == scenes.end() || level->second.isOverworld) continue;
        // The level's target times, on its first scene: all three, each faster than the next.
        if (!checkedTargets.insert(portal.next).second) {
        } else if (const SceneSummary& first = level->second; first.hasSettings) {
          const char* const names[] = {"goldTime", "silverTime", "bronzeTime"};
          for (int t = 0; t < 3; ++t)
            if (first.targets[t] <= 0)
              problems.push_back(At(first.settingsPlace, "LevelSettings", names[t]) +
                                 "missing: the first scene of a level sets its three target times");
          if (first.targets[0] > 0 && first.targets[1] > 0 && first.targets[2] > 0 &&
              !(first.targets[0] < first.targets[1] && first.targets[1] < first.targets[2]))
            problems.push_back(At(first.settingsPlace, "LevelSettings", "silverTime") +
                               "the target times are out of order: gold < silver < bronze");
        }
        size_t count = 0;
        for (const std::string& s : LevelScenes(portal.next, scenes))
          if (auto it = scenes.find(s); it != scenes.end()) count += it->second.collectables.size();
        if (static_cast<size_t>(e.maxCollectables) != count)
          problems.push_back(At(e.place, "LevelEntranceController", "maxCollectables") +
                             std::to_string(e.maxCollectables) + ", but the level \"" + portal.next +
                             "\" holds " + std::to_string(count) + " collectables");
      }

    // Play the game through: from the first hub, go everywhere the collectables found so
    // far open, gather every collectable of the scenes reached, and repeat until nothing
    // new opens.
    bool anyLevels = false;
    for (const auto& [name, info] : scenes) anyLevels = anyLevels || info.hasSettings;
    if (!anyLevels) return;
    if (!scenes.count(kFirstHubName)) {
      // On the list but broken: the file check has said why.
      if (std::find(buildList.begin(), buildList.end(), kFirstHubName) != buildList.end()) return;
      problems.push_back(files.ScenePath(kFirstHubName) + ": the first hub is not on the build list");
      return;
    }
    // Each scene is visited once when first reached: its collectables are gathered, its
    // open portals followed, its entrances put in waiting by requirement; whenever the
    // scenes reached run out, the entrances the collectables gathered so far meet open.
    // So the walk is n log n in the scenes and portals, however long the chains.
    std::set<std::string> reached;
    std::vector<std::string> visit;
    std::set<std::string> gathered;
    std::multimap<int, std::string> waiting;  // requirement -> the scene the entrance opens
    auto reach = [&](const std::string& s) {
      if (scenes.count(s) && reached.insert(s).second) visit.push_back(s);
    };
    reach(kFirstHubName);
    while (!visit.empty()) {
      while (!visit.empty()) {
        const std::string s = std::move(visit.back());
        visit.pop_back();
        const SceneSummary& info = scenes[s];
        for (const std::string& c : info.collectables) gathered.insert(c);
        std::set<int> gated;
        for (const EntranceSummary& e : info.entrances)
          if (e.portal >= 0) {
            gated.insert(e.portal);
            waiting.emplace(e.requirement, info.portals[e.portal].next);
          }
        for (int p = 0; p < static_cast<int>(info.portals.size()); ++p)
          if (!gated.count(p)) reach(info.portals[p].next);
      }
      const int gatheredCount = static_cast<int>(gathered.size());
      while (!waiting.empty() && waiting.begin()->first <= gatheredCount) {
        reach(waiting.begin()->second);
        waiting.erase(waiting.begin());
      }
    }
    const int count = static_cast<int>(gathered.size());
    for (const std::string& name : order) {
      if (!reached.count(name)) {
        if (scenes[name].hasSettings)
          problems.push_back(scenes[name].file + ": not reachable from " + kFirstHubName +
                             " through the scene portals and the entrances that open");
        continue;
      }
      for (const EntranceSummary& e : scenes[name].entrances)
        if (e.requirement > count)
          problems.push_back(At(e.place, "LevelEntranceController", "collectableRequirement") +
                             std::to_string(e.requirement) + " can never be met: only " +
                             std::to_string(count) + " collectables can be gathered");
    }
  } catch (const std::exception& e) {
    problems.push_back(std::string("checking the game's scenes together stopped: ") + e.what());
  }
}

}  // namespace game
