// Rules that hold over all of the game's scenes together, checked by `gravball --check`
// after each file has been checked on its own:
//
//   - every UniqueId string (collectables and scene portals) is non-empty and used once in
//     the whole game, since the save record and the portal breadcrumbs key on them;
//   - an entrance's maxCollectables is the number of collectables in its level (the scene
//     its portal loads and the segments that follow it);
//   - starting in "GreenOverWorld" with no collectables, entering every entrance whose
//     requirement the collectables of the levels reached so far meet, every scene with
//     LevelSettings (every hub and level) is reached and every entrance opens.
//
// Works on the checked plans of SceneFiles; scenes that fail their own check are skipped
// here (their problems are reported by the file check, which also refuses a scene portal,
// an entrance's included, whose sceneToLoadName is not on the build list). Never throws.
#pragma once

#include <string>
#include <vector>

namespace engine {
class SceneFiles;
}

namespace game {

// The name of the hub a new game starts in; the root of the reachability rule.
inline constexpr const char* kFirstHubName = "GreenOverWorld";

// Appends one line per broken rule to `problems`, naming the file, the object and the
// field. `buildList` is the content's build list (SceneFiles::ReadBuildList).
void CheckGameContent(engine::SceneFiles& files, const std::vector<std::string>& buildList,
                      std::vector<std::string>& problems);

}  // namespace game
