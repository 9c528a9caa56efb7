// How `gravball --check` grows with the number of scenes on the build list: a generated
// content folder of N small scenes is checked file by file (CheckContent) and as a whole
// game (CheckGameContent), as the program does.
//
//   content_check [--size N]...   (3,000 and 30,000 by default)
//
// The scenes: the first hub "GreenOverWorld" with a level entrance to "L-1", and levels
// "L-1" .. "L-(N-1)", each with a collectable, its own ids, and a segment portal to the
// next level (the last one ends the level back in the hub), so that every scene
// reference, id and the reachability rule is exercised, and one level spans them all.
// Printed per N: the wall-clock time of each step and per scene, and the ratio of each
// to the smallest N: a check that is linear or n log n in the number of scenes stays
// near 1 per scene (for ten times the scenes, about 10 to 13 times the time).
//
// Wall-clock times: on a shared machine they are noisy; compare runs made one after the
// other.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_components.h"
#include "engine/platform/log.h"
#include "engine/scene/content_check.h"
#include "engine/scene/scene_file.h"
#include "game/game_components.h"
#include "game/level/content_rules.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string Level(int i, int n) {
  const bool last = i == n - 1;
  const std::string id = "L-" + std::to_string(i);
  return R"({"format": 1, "objects": [
  {"name": "Level Settings", "components": [{"type": "LevelSettings", "levelName": ")" +
         id + R"(", "goldTime": 30, "silverTime": 60, "bronzeTime": 90}]},
  {"name": "Gem", "components": [{"type": "UniqueId", "uniqueId": "gem-)" +
         id + R"("},
                                 {"type": "CollectableController"}]},
  {"name": "Portal", "components": [{"type": "UniqueId", "uniqueId": "portal-)" +
         id + R"("},
     {"type": "EndController", "portalType": ")" +
         (last ? "levelEnd" : "segment") + R"(", "sceneToLoadName": ")" +
         (last ? std::string("GreenOverWorld") : "L-" + std::to_string(i + 1)) + R"("}]}]})";
}

std::string Hub(int n) {
  return R"({"format": 1, "objects": [
  {"name": "Level Settings", "components": [{"type": "LevelSettings", "isOverworld": true}]},
  {"name": "Entrance", "components": [
     {"type": "UniqueId", "uniqueId": "entrance-L-1"},
     {"type": "EndController", "portalType": "levelBegin", "sceneToLoadName": "L-1"},
     {"type": "LevelEntranceController", "id": "L-1", "endController": "Entrance", "maxCollectables": )" +
         std::to_string(n - 1) + R"(}]}]})";
}

// Writes the folder of `n` scenes; false (after saying why) when it cannot.
bool MakeContent(const std::filesystem::path& root, int n) {
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::create_directories(root / "templates");
  std::string list = R"({"format": 1, "scenes": ["GreenOverWorld")";
  std::ofstream(root / "scenes" / "GreenOverWorld.json") << Hub(n);
  for (int i = 1; i < n; ++i) {
    const std::string name = "L-" + std::to_string(i);
    list += ", \"" + name + "\"";
    std::ofstream(root / "scenes" / (name + ".json")) << Level(i, n);
  }
  std::ofstream index(root / "scenes" / "index.json");
  index << list << "]}";
  index.flush();
  if (!index) {
    std::fprintf(stderr, "content_check: cannot write %s\n", root.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      sizes.push_back(std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: content_check [--size N]...\n");
      return 2;
    }
  }
  if (sizes.empty()) sizes = {3000, 30000};
  engine::Log::SetConsoleMuted(true);
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "gravball-content-check-bench";
  double firstFiles = 0, firstGame = 0;
  int firstN = 0;
  for (int n : sizes) {
    if (n < 2 || !MakeContent(root, n)) return 1;
    Clock::time_point t = Clock::now();
    std::vector<std::string> problems = engine::CheckContent(root);
    const double files = Seconds(t);
    t = Clock::now();
    engine::SceneFiles set(root);
    std::vector<std::string> ignored;
    game::CheckGameContent(set, set.ReadBuildList(ignored), problems);
    const double game = Seconds(t);
    for (size_t i = 0; i < problems.size() && i < 3; ++i) std::printf("  problem: %s\n", problems[i].c_str());
    if (firstN == 0) {
      firstN = n;
      firstFiles = files;
      firstGame = game;
    }
    const double scale = static_cast<double>(n) / firstN;
    std::printf(
        "%6d scenes: files %.3f s (%.1f us/scene, x%.1f of %d for x%.0f the scenes), "
        "game rules %.3f s (%.1f us/scene, x%.1f)\n",
        n, files, files / n * 1e6, files / firstFiles, firstN, scale, game, game / n * 1e6, game / firstGame);
  }
  std::filesystem::remove_all(root);
  return 0;
}
