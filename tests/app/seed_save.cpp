// Writes a save record for the playthrough replays of levels whose entrances need
// collectables from elsewhere in the game: one finished level, "seed", holding COUNT
// collectables ("seed-gem-1" to "seed-gem-COUNT"), and HUB as the last overworld.
//
//   seed_save DATA_DIR COUNT HUB
//
// The record is saved through the game's own save store, so it has the file layout the
// game reads. Exits 0 when the save was written, 2 on a usage error, 1 when saving failed.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/platform/data_folder.h"
#include "game/progress/game_save.h"
#include "game/progress/level_stats.h"
#include "game/progress/save_store.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: seed_save DATA_DIR COUNT HUB\n");
    return 2;
  }
  int count = 0;
  try {
    count = std::stoi(argv[2]);
  } catch (const std::exception&) {
    count = -1;
  }
  if (count < 0) {
    std::fprintf(stderr, "seed_save: COUNT must be a whole number of 0 or more, not '%s'\n", argv[2]);
    return 2;
  }
  engine::DataFolder::Override(argv[1]);

  auto level = std::make_shared<game::LevelStats>("seed");
  level->isUnlocked = true;
  level->bestTime = 60;
  for (int i = 1; i <= count; ++i) {
    std::string id = "seed-gem-" + std::to_string(i);
    level->levelCollectables.Add(id, id);
  }
  game::GameSave save;
  save.levelStats.Add(level->id, level);
  save.lastOverWorld = argv[3];
  game::SaveResult r = game::SaveStore::Default().Save(save, "gameSave1");
  if (!r) {
    std::fprintf(stderr, "seed_save: %s\n", r.error.c_str());
    return 1;
  }
  return 0;
}
