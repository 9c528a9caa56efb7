// seed_save DIR COUNT LAST_OVERWORLD: writes a save record into the data folder DIR that
// holds COUNT collectables (ids "seed-1" ... under a level id "seed" that no entrance
// names) and names LAST_OVERWORLD as the last overworld (any name; the replays give one
// that is no scene, so that a hub recording itself still shows). A playthrough replay
// starts from it to open an entrance that asks for collectables gathered elsewhere in the
// game, without replaying those levels.
//
// seed_save --list DIR: reads the save record in DIR as the game does and prints one line
// "last overworld NAME" and one line "collectable LEVEL ID" per collectable, so that a
// replay checks what the game stored rather than searching the file's bytes.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/platform/platform.h"
#include "game/progress/game_save.h"
#include "game/progress/level_stats.h"
#include "game/progress/save_store.h"

namespace {

int List(const char* dir) {
  engine::Platform platform(dir);
  auto save = game::SaveStore::Default().Load<game::GameSave>("gameSave1");
  if (!save) {
    std::fprintf(stderr, "seed_save: no readable save in %s: %s\n", dir, save.error.c_str());
    return 1;
  }
  std::printf("last overworld %s\n", save->lastOverWorld.value_or("").c_str());
  for (const auto& level : save->levelStats)
    if (level.value)
      for (const auto& c : level.value->levelCollectables)
        std::printf("collectable %s %s\n", level.key.c_str(), c.key.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--list") return List(argv[2]);
  if (argc != 4) {
    std::fprintf(stderr, "usage: seed_save DIR COUNT LAST_OVERWORLD | seed_save --list DIR\n");
    return 2;
  }
  int count = 0;
  try {
    count = std::stoi(argv[2]);
  } catch (...) {
    count = -1;
  }
  if (count < 0) {
    std::fprintf(stderr, "seed_save: COUNT must be a whole number from 0, not '%s'\n", argv[2]);
    return 2;
  }
  engine::Platform platform(argv[1]);
  game::GameSave save;
  save.lastOverWorld = argv[3];
  auto stats = std::make_shared<game::LevelStats>("seed");
  for (int i = 1; i <= count; ++i) {
    std::string id = "seed-" + std::to_string(i);
    stats->levelCollectables.Add(id, id);
  }
  save.levelStats.Add("seed", stats);
  if (!game::SaveStore::Default().Save(save, "gameSave1")) {
    std::fprintf(stderr, "seed_save: could not write the save into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
