#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/data_folder.h"
#include "temp_data_folder.h"

namespace engine {
namespace {

// (SDL's per-user folder, the last choice, is not asked for here: asking creates it.)
TEST(DataFolder, OverrideWinsOverTheEnvironment) {
  const char* old = std::getenv("GRAVBALL_DATA_DIR");
  std::string saved = old ? old : "";
  ::setenv("GRAVBALL_DATA_DIR", "/tmp/gravball-env-dir/", 1);
  DataFolder::Override("/tmp/gravball-override");
  EXPECT_EQ(DataFolder::Path(), "/tmp/gravball-override");
  DataFolder::Override("");
  EXPECT_EQ(DataFolder::Path(), "/tmp/gravball-env-dir");
  if (old)
    ::setenv("GRAVBALL_DATA_DIR", saved.c_str(), 1);
  else
    ::unsetenv("GRAVBALL_DATA_DIR");
}

TEST(DataFolder, PlainNames) {
  for (std::string_view ok :
       {"gameSave1", "musicVolume", "gameSave1.unreadable-20250101T000000Z", "a b", ".hidden"})
    EXPECT_TRUE(DataFolder::IsPlainName(ok)) << ok;
  for (std::string_view bad : {"", ".", "..", "../x", "x/..", "a/b", "/abs", "a\\b", "a..b"})
    EXPECT_FALSE(DataFolder::IsPlainName(bad)) << bad;
  EXPECT_FALSE(DataFolder::IsPlainName(std::string_view("a\0b", 3)));
}

TEST(DataFolder, WriteCreatesTheFolderAndReplacesWhole) {
  gbtest::TempDataFolder temp;
  DataFolder::Override((temp.path() / "nested" / "deeper").string());
  std::vector<uint8_t> bytes;
  EXPECT_EQ(DataFolder::ReadFile("f", bytes), DataFolder::ReadStatus::Missing);
  ASSERT_TRUE(DataFolder::WriteFile("f", std::vector<uint8_t>(1000, 7)));
  ASSERT_TRUE(DataFolder::WriteFile("f", std::vector<uint8_t>{1, 2, 3}));
  ASSERT_EQ(DataFolder::ReadFile("f", bytes), DataFolder::ReadStatus::Ok);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(DataFolder::Exists("f"));
  EXPECT_TRUE(DataFolder::RemoveFile("f"));
  EXPECT_TRUE(DataFolder::RemoveFile("f"));
  EXPECT_FALSE(DataFolder::Exists("f"));
  EXPECT_FALSE(DataFolder::WriteFile("../escape", bytes));
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "nested" / "escape"));
}

TEST(DataFolder, MoveAsideNeverReplaces) {
  gbtest::TempDataFolder temp;
  std::string first, second;
  temp.Write("k", {1});
  ASSERT_TRUE(DataFolder::MoveAside("k", "unreadable", &first));
  temp.Write("k", {2});
  ASSERT_TRUE(DataFolder::MoveAside("k", "unreadable", &second));
  EXPECT_TRUE(first.starts_with("k.unreadable-")) << first;
  EXPECT_NE(first, second);
  EXPECT_EQ(temp.Read(first), std::vector<uint8_t>{1});
  EXPECT_EQ(temp.Read(second), std::vector<uint8_t>{2});
  EXPECT_FALSE(DataFolder::Exists("k"));
  EXPECT_FALSE(DataFolder::MoveAside("k", "unreadable", &first));
}

}  // namespace
}  // namespace engine
