/*
 * Shows that PreferenceStore keeps changes in memory until Flush writes them to its one file, and
 * that a file it cannot parse is set aside with its bytes intact while the store starts empty.
 */
#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "support/temp_data_folder.h"

namespace engine {
namespace {

TEST(PreferenceStore, ValuesReachStorageOnlyWithFlush) {
  gbtest::TempDataFolder temp;
  PreferenceStore prefs("prefs");
  // The length is given because the text holds a zero byte. Line breaks and number pairs imitate
  // the file's own length lines, so a reader that split on lines would lose its place.
  const std::string odd("line\nbreak 12 34\n\0end", 21);
  prefs.SetString("gameSave1", "fn0=");
  prefs.SetString("odd key\n", odd);
  prefs.SetString("empty", "");
  EXPECT_TRUE(prefs.HasKey("gameSave1"));
  EXPECT_TRUE(temp.Files().empty());
  ASSERT_TRUE(prefs.Flush());
  EXPECT_EQ(prefs.flushCount(), 1);

  prefs.SetString("unflushed", "x");
  prefs.DeleteKey("empty");
  prefs.Reload();  // as in a new run
  EXPECT_EQ(prefs.GetString("gameSave1"), "fn0=");
  EXPECT_EQ(prefs.GetString("odd key\n"), odd);
  EXPECT_EQ(prefs.GetString("empty"), "");
  EXPECT_FALSE(prefs.HasKey("unflushed"));

  prefs.DeleteKey("gameSave1");
  ASSERT_TRUE(prefs.Flush());
  prefs.Reload();
  EXPECT_FALSE(prefs.HasKey("gameSave1"));
  EXPECT_EQ(temp.Files(), std::vector<std::string>{"prefs"});
}

TEST(PreferenceStore, UnreadableFileIsKeptAndTheStoreStartsEmpty) {
  // In order: no header, lengths that promise more than the file holds, the key "a" twice, and a
  // key length far beyond the file's end.
  for (std::string text : {std::string("garbage"), std::string("gravball preferences 1\n5 3\nab"),
                           std::string("gravball preferences 1\n1 1\nab\n1 1\nac\n"),
                           std::string("gravball preferences 1\n99999999999 1\n")}) {
    SCOPED_TRACE(text);
    gbtest::TempDataFolder temp;
    temp.Write("prefs", std::vector<uint8_t>(text.begin(), text.end()));
    LogCapture log;
    PreferenceStore prefs("prefs");
    // In the third text the first entry for "a" is well formed, so entries read before the error
    // are dropped too.
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(log.CountPrefix("Preferences file prefs could not be read"), 1);
    prefs.SetString("a", "1");
    ASSERT_TRUE(prefs.Flush());
    std::vector<std::string> files = temp.Files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "prefs");
    EXPECT_TRUE(files[1].starts_with("prefs.unreadable-"));
    EXPECT_EQ(temp.Read(files[1]), std::vector<uint8_t>(text.begin(), text.end()));
  }
}

}  // namespace
}  // namespace engine
