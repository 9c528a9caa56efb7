// Saving the save record: 100 levels of 20 collectables each (a finished game).
//
//   EncodeRecord     building the file's bytes in memory
//   DecodeRecord     reading them back into a record
//   SaveNoFlush      Save through the store to a file, with the storage flushes skipped
//                    (encoding + reading the old file + temporary file + rename)
//   SaveToFile       the full Save, with both flushes (file and folder)
// Compare SaveNoFlush and SaveToFile with EncodeRecord: the difference is the file work
// and, for SaveToFile, the storage flush, which depends on the disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/platform/data_folder.h"
#include "engine/platform/platform.h"
#include "game/progress/file_save_backend.h"
#include "game/progress/game_save.h"
#include "game/progress/save_file.h"
#include "game/progress/save_store.h"
#include "game/progress/save_type_registry.h"

namespace {

using namespace game;

GameSave FullRecord() {
  GameSave s;
  for (int l = 0; l < 100; ++l) {
    auto level = std::make_shared<LevelStats>("L-" + std::to_string(l));
    level->bestTime = 30.0f + static_cast<float>(l);
    level->isUnlocked = true;
    for (int c = 0; c < 20; ++c) {
      std::string id = "level" + std::to_string(l) + "-collectable-" + std::to_string(c);
      level->levelCollectables.Add(id, id);
    }
    s.levelStats.Add(level->id, level);
  }
  s.lastOverWorld = "RedOverWorld";
  return s;
}

const SaveType& RecordType() {
  return *SaveTypeRegistry::Instance().Find(typeid(GameSave));
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gravball-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    engine::DataFolder::Override(path_);
  }
  ~TempFolder() {
    engine::DataFolder::Override("");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

 private:
  std::string path_;
};

// Real file calls without the two storage flushes.
class NoFlushSteps : public engine::FileWriteSteps {
 public:
  bool SyncFile(int) override { return true; }
  bool SyncFolder(const std::string&) override { return true; }
};

void EncodeRecord(benchmark::State& state) {
  const GameSave record = FullRecord();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out = SaveFile::EncodeEntry("", RecordType(), &record);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(EncodeRecord)->Unit(benchmark::kMicrosecond);

void DecodeRecord(benchmark::State& state) {
  const GameSave record = FullRecord();
  const std::vector<uint8_t> bytes = SaveFile::EncodeEntry("", RecordType(), &record);
  for (auto _ : state) {
    auto e = SaveFile::FindEntry(bytes, "");
    std::shared_ptr<void> back = SaveFile::DecodeEntry(bytes, *e, RecordType());
    benchmark::DoNotOptimize(back.get());
  }
}
BENCHMARK(DecodeRecord)->Unit(benchmark::kMicrosecond);

void SaveNoFlush(benchmark::State& state) {
  TempFolder folder;
  NoFlushSteps steps;
  engine::DataFolder::SetWriteStepsForTesting(&steps);
  SaveStore store(std::make_unique<FileSaveBackend>());
  const GameSave record = FullRecord();
  for (auto _ : state)
    if (!store.Save(record, "gameSave1")) state.SkipWithError("save failed");
  engine::DataFolder::SetWriteStepsForTesting(nullptr);
}
BENCHMARK(SaveNoFlush)->Unit(benchmark::kMicrosecond);

void SaveToFile(benchmark::State& state) {
  TempFolder folder;
  SaveStore store(std::make_unique<FileSaveBackend>());
  const GameSave record = FullRecord();
  for (auto _ : state)
    if (!store.Save(record, "gameSave1")) state.SkipWithError("save failed");
}
BENCHMARK(SaveToFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Platform platform;  // the data folder and preferences of this run
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
