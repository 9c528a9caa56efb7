/*
 * Sends events through Analytics::CustomEvent and checks where they arrive: the log, registered
 * listeners and, when file output is on, a file of one JSON object per line. The tests look at the
 * raw bytes of that file as well as at what Analytics::ReadFile makes of them. The output switch
 * and the listener list belong to the whole process, so a test has to put back what it changes.
 */
#include "engine/platform/analytics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "support/temp_data_folder.h"

namespace engine {
namespace {

// Scope guard for the static switch. A failed ASSERT returns from the test body early, and the
// destructor still turns the output off, which the later check that it starts off depends on.
class FileOutputOn {
 public:
  FileOutputOn() { Analytics::SetFileOutput(true); }
  ~FileOutputOn() { Analytics::SetFileOutput(false); }
};

TEST(Analytics, EventsAreAppendedAsJsonLinesAndReadBackInOrder) {
  gbtest::TempDataFolder folder;
  FileOutputOn on;
  LogCapture log;
  Analytics::CustomEvent("death", {{"scene", "Practice"}, {"type", "explosion"}});
  // Keys keep the order they were given, not alphabetical order.
  Analytics::CustomEvent("levelLoaded", {{"name", "G-1"}, {"a", "\"quoted\"\nline"}});
  Analytics::CustomEvent("empty", {});

  const std::vector<uint8_t> bytes = folder.Read(std::string(Analytics::kFileName));
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.substr(0, text.find('\n')),
            R"({"event":"death","values":{"scene":"Practice","type":"explosion"}})");
  // The second event holds a raw line break in a value. Written unescaped it would make this count
  // 4 and split the record in two.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3)
      << "one line per event, even with a line break in a value";

  const std::vector<AnalyticsEvent> events = Analytics::ReadFile();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], (AnalyticsEvent{"death", {{"scene", "Practice"}, {"type", "explosion"}}}));
  // Sorted keys would put "a" before "name" and fail here. The quotes and the line break come back
  // as plain characters, so reading undoes the escaping.
  EXPECT_EQ(events[1], (AnalyticsEvent{"levelLoaded", {{"name", "G-1"}, {"a", "\"quoted\"\nline"}}}));
  EXPECT_EQ(events[2], (AnalyticsEvent{"empty", {}}));
  EXPECT_EQ(log.CountPrefix("Analytics {\"event\":\"death\""), 1);
}

TEST(Analytics, FileOutputIsOffUntilSwitchedOnButListenersAndTheLogHearEveryEvent) {
  gbtest::TempDataFolder folder;
  ASSERT_FALSE(Analytics::fileOutput());
  std::vector<AnalyticsEvent> heard;
  const int id = Analytics::AddListener([&](const AnalyticsEvent& e) { heard.push_back(e); });
  LogCapture log;
  Analytics::CustomEvent("death", {{"scene", "X"}, {"type", "laser"}});
  EXPECT_TRUE(folder.Files().empty());
  EXPECT_TRUE(Analytics::ReadFile().empty());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].values[1].second, "laser");
  EXPECT_EQ(log.CountPrefix("Analytics "), 1);
  // The callback holds a reference to the local vector, so it must be unregistered before the
  // vector goes away.
  Analytics::RemoveListener(id);
  Analytics::CustomEvent("death", {});
  EXPECT_EQ(heard.size(), 1u);
}

TEST(Analytics, ReadingSkipsBrokenLinesAndInvalidTextIsReplaced) {
  gbtest::TempDataFolder folder;
  FileOutputOn on;
  const std::string good = R"({"event":"a","values":{"k":"v"}})";
  // After the good line come cut-off JSON, valid JSON that is not an object, and an empty line.
  // Only the good line and the event appended below are read back, hence 2.
  const std::string text = good + "\n{broken\n[1,2]\n\n";
  folder.Write(std::string(Analytics::kFileName), std::vector<uint8_t>(text.begin(), text.end()));
  // Bytes that are not UTF-8 (a scene name from a damaged file) still make a line.
  Analytics::CustomEvent("death", {{"scene", std::string("bad\xff")}});
  const std::vector<AnalyticsEvent> events = Analytics::ReadFile();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], (AnalyticsEvent{"a", {{"k", "v"}}}));
  EXPECT_EQ(events[1].name, "death");
  EXPECT_EQ(events[1].values.size(), 1u);
}

}  // namespace
}  // namespace engine
