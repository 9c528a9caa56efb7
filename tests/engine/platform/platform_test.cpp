// Platform contexts: each keeps its own data folder, preferences, write settings, log and
// analytics; an inner one ends with everything it did in it, and the one outside is as it
// was, but hears the inner one's log lines and events.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/analytics.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/preference_store.h"
#include "support/temp_data_folder.h"

namespace engine {
namespace {

// Copies the characters only, without a terminating zero, so "inner save" becomes ten bytes and
// can be compared directly with what ReadFile returns.
std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

TEST(Platform, AnInnerPlatformSeesNothingOfTheOuterAndLeavesItAsItWas) {
  gbtest::TempDataFolder outer;
  PreferenceStore::Instance().SetString("volume", "outer");
  // Nested in the outer folder on purpose: a write that went to the outer folder by mistake would
  // then show up next to "inner" in the listing checked below.
  const std::filesystem::path innerFolder = outer.path() / "inner";
  {
    Platform inner(innerFolder.string());
    EXPECT_EQ(&Platform::Current(), &inner);
    EXPECT_EQ(DataFolder::Path(), innerFolder.string());
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("volume"))
        << "the inner platform's preferences are its own";
    PreferenceStore::Instance().SetString("volume", "inner");
    // Flushed here so that the value is on disk for the second platform, whatever the end of this
    // one does with unsaved preferences.
    ASSERT_TRUE(PreferenceStore::Instance().Flush());
    // A write still queued when the platform ends is made before it goes.
    DataFolder::SetBackgroundWrites(true);
    ASSERT_TRUE(DataFolder::WriteFile("gameSave1", Bytes("inner save")));
  }
  EXPECT_EQ(DataFolder::Path(), outer.path().string());
  EXPECT_FALSE(DataFolder::backgroundWrites()) << "switched on inside only";
  EXPECT_EQ(PreferenceStore::Instance().GetString("volume"), "outer");
  // The outer "volume" was set but not flushed, so it adds no file of its own to this listing.
  EXPECT_EQ(outer.Files(), std::vector<std::string>{"inner"}) << "nothing written beside it";
  std::vector<uint8_t> save;
  {
    // A new platform on the same folder starts with nothing in memory from the first, so both
    // values below can only come from disk.
    Platform again(innerFolder.string());
    ASSERT_EQ(DataFolder::ReadFile("gameSave1", save), DataFolder::ReadStatus::Ok);
    EXPECT_EQ(PreferenceStore::Instance().GetString("volume"), "inner") << "read back from its folder";
  }
  EXPECT_EQ(save, Bytes("inner save"));
}

TEST(Platform, LinesAndEventsOfAnInnerPlatformReachTheOuterOnesSinksAndListeners) {
  LogCapture outerLog;
  std::vector<std::string> outerEvents;
  const int outerListener =
      Analytics::AddListener([&](const AnalyticsEvent& e) { outerEvents.push_back(e.name); });
  // The checks up to the unmuting are all EXPECT, which carries on after a failure; an ASSERT here
  // would return early and skip both the unmuting and RemoveListener.
  Log::SetConsoleMuted(true);
  {
    gbtest::TempDataFolder inner;
    LogCapture innerLog;
    std::vector<std::string> innerEvents;
    // The id is dropped because this listener ends with the inner platform. It holds a reference
    // to innerEvents, which is gone by the time "quit" is raised.
    Analytics::AddListener([&](const AnalyticsEvent& e) { innerEvents.push_back(e.name); });
    Analytics::SetFileOutput(true);
    Log::Info("inside");
    Analytics::CustomEvent("death", {{"scene", "G-1"}});
    EXPECT_EQ(innerLog.Count("inside"), 1);
    EXPECT_EQ(innerEvents, std::vector<std::string>{"death"});
    EXPECT_EQ(Analytics::ReadFile().size(), 1u) << "written into the inner platform's folder";
  }
  Log::Info("outside");
  Analytics::CustomEvent("quit", {});
  Log::SetConsoleMuted(false);
  // The listener refers to the local outerEvents, so it has to be removed before the test returns.
  Analytics::RemoveListener(outerListener);
  EXPECT_EQ(outerLog.Count("inside"), 1);
  EXPECT_EQ(outerLog.Count("outside"), 1);
  // "death" was raised inside and passed outwards once, "quit" was raised after the inner platform
  // ended, hence this order.
  EXPECT_EQ(outerEvents, (std::vector<std::string>{"death", "quit"}));
  EXPECT_FALSE(Analytics::fileOutput()) << "switched on inside only";
}

}  // namespace
}  // namespace engine
