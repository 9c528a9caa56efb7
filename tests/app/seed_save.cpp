// seed_save DIR COUNT LAST_OVERWORLD: writes a save record into the data folder DIR that
// holds COUNT collectables (ids "seed-1" ... under a level id "seed" that no entrance
// names) and names LAST_OVERWORLD as the last overworld (any name; the replays give one
// that is no scene, so that a hub recording itself still shows). A playthrough replay
// starts from it to open an entrance that asks for collectables gathered elsewhere in the
// game, without replaying those levels.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/platform/data_folder.h"
#include "game/progress/game_save.h"
#include "game/progress/level_stats.h"
#include "game/progress/save_store.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: seed_save DIR COUNT LAST_OVERWORLD\n");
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
  engine::DataFolder::Override(argv[1]);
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
