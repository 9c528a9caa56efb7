// Replays the save store reader's fuzz corpus: every file must be handled without a crash
// or a broken invariant, and the worked examples must decode as what they hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "fuzz/store_reader_target.h"

namespace {

TEST(StoreReaderCorpus, EveryFileIsHandled) {
  const std::filesystem::path dir = std::filesystem::path(GRAVBALL_SOURCE_DIR) / "fuzz" / "corpus";
  std::map<std::string, unsigned> decoded;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(f.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    decoded[f.path().filename().string()] = gbfuzz::CheckStoreReader(bytes.data(), bytes.size());
  }
  using namespace gbfuzz;
  ASSERT_GE(decoded.size(), 5u);
  EXPECT_EQ(decoded["musicVolume_0.9"], kList | kFloat);
  EXPECT_EQ(decoded["buttonIcons_true"], kList | kBool);
  EXPECT_EQ(decoded["gameSave1_one_level"], kList | kGameSave);
  EXPECT_EQ(decoded["gameSave1_empty"], kList | kGameSave);
  EXPECT_EQ(decoded["tagged_then_record_then_end"], kList | kGameSave);
}

}  // namespace
