// Replays the fuzz targets' seed corpora: every file must be handled without a crash or a
// broken invariant, and the seeds must decode as what they hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "fuzz/object_graph_target.h"
#include "fuzz/store_reader_target.h"

namespace {

// Reads each entry of the folder fuzz/<name> in the source tree into memory, keyed by bare file
// name. A folder that does not exist makes directory_iterator throw, so the calling test fails
// instead of looping over nothing.
std::map<std::string, std::vector<uint8_t>> Corpus(const char* name) {
  std::map<std::string, std::vector<uint8_t>> files;
  const std::filesystem::path dir = std::filesystem::path(GRAVBALL_SOURCE_DIR) / "fuzz" / name;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    // Binary mode keeps bytes such as 0D 0A from being translated on platforms that do so in text
    // mode.
    std::ifstream in(f.path(), std::ios::binary);
    files[f.path().filename().string()] = std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
  }
  return files;
}

TEST(StoreReaderCorpus, EveryFileIsHandled) {
  std::map<std::string, unsigned> decoded;
  for (const auto& [name, bytes] : Corpus("corpus"))
    decoded[name] = gbfuzz::CheckStoreReader(bytes.data(), bytes.size());
  using namespace gbfuzz;
  // Checked before the lookups below, because operator[] adds an entry for a name that is absent,
  // with the mask 0.
  ASSERT_GE(decoded.size(), 5u);
  // The whole mask is compared, so an extra kind decoded from the seed fails as well as a lacking
  // one.
  EXPECT_EQ(decoded["musicVolume_0.9"], kList | kFloat);
  EXPECT_EQ(decoded["buttonIcons_true"], kList | kBool);
  EXPECT_EQ(decoded["gameSave1_one_level"], kList | kGameSave);
  EXPECT_EQ(decoded["gameSave1_empty"], kList | kGameSave);
  EXPECT_EQ(decoded["tagged_then_record_then_end"], kList | kGameSave);
}

TEST(ObjectGraphCorpus, EverySeedReads) {
  auto files = Corpus("corpus_object_graph");
  // Without this minimum, an empty folder would pass, as the loop would check nothing.
  ASSERT_GE(files.size(), 3u);
  for (const auto& [name, bytes] : files)
    EXPECT_TRUE(gbfuzz::CheckObjectGraph(bytes.data(), bytes.size())) << name;
}

}  // namespace
