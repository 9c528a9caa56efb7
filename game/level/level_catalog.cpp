/*
 * Walks the hubs breadth first, with the result list itself as the work queue: a gate appends the
 * hub it leads to, and a level entrance is filed under the hub being read. Scene summaries are
 * cached for the length of one call, so a scene that several portals lead to is checked once. An
 * exception ends the walk.
 */
#include "game/level/level_catalog.h"

#include <exception>
#include <map>
#include <memory>
#include <set>

#include "engine/scene/scene_file.h"
#include "engine/scene/scene_plan.h"
#include "game/level/content_rules.h"
#include "game/level/scene_summary.h"

namespace game {

std::vector<CatalogWorld> ReadLevelCatalog(engine::SceneFiles& files) {
  std::vector<CatalogWorld> worlds;
  try {
    std::map<std::string, std::unique_ptr<SceneSummary>> read;
    auto summary = [&](const std::string& name) -> const SceneSummary* {
      auto it = read.find(name);
      if (it != read.end()) return it->second.get();
      std::unique_ptr<SceneSummary> s;
      if (files.OnBuildList(name)) {
        std::vector<std::string> ignored;  // the content check reports these
        if (std::shared_ptr<const engine::ScenePlan> plan = files.CheckScene(name, ignored))
          s = std::make_unique<SceneSummary>(SummarizeScene(*plan));
      }
      // Null is stored too, so a scene off the build list or without a plan is not tried again.
      return (read[name] = std::move(s)).get();
    };
    std::set<std::string> hubsSeen{kFirstHubName};
    worlds.push_back(CatalogWorld{kFirstHubName, "", 0, false, {}});
    // Indexed because the body appends to worlds, which may reallocate and invalidate iterators
    // and references.
    for (size_t w = 0; w < worlds.size(); ++w) {
      const SceneSummary* hub = summary(worlds[w].hub);
      if (!hub) continue;
      for (const EntranceSummary& e : hub->entrances) {
        if (e.portal < 0) continue;
        const PortalSummary& portal = hub->portals[e.portal];
        const SceneSummary* next = summary(portal.next);
        if (!next) continue;
        if (next->isOverworld) {
          // The first gate found to a hub supplies its gate fields; a later one, or a gate back to
          // the first hub, adds nothing.
          if (hubsSeen.insert(portal.next).second)
            worlds.push_back(CatalogWorld{portal.next, e.id, e.requirement, e.keepsOpenOnceUnlocked, {}});
          continue;
        }
        CatalogLevel level{e.id,
                           next->levelName,
                           portal.next,
                           portal.uniqueId,
                           e.requirement,
                           e.maxCollectables,
                           e.keepsOpenOnceUnlocked};
        for (int t = 0; t < 3; ++t) level.targets[t] = next->targets[t];
        worlds[w].levels.push_back(std::move(level));
      }
    }
  } catch (const std::exception&) {
    // A plan that cannot be read as expected: the levels read so far are listed.
  }
  return worlds;
}

}  // namespace game
