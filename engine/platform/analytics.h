// The analytics sink: receives the game's custom events, each a name with string-keyed
// values, and keeps a record of them.
//
// Every event goes to the log at debug level, to the listeners added here, and, while
// file output is on, as one JSON line appended to "analytics.jsonl" in the data folder
// (engine/platform/data_folder.h):
//
//   {"event":"death","values":{"scene":"Practice","type":"border"}}
//
// Values keep the order in which they were given. File output is off until switched on
// (the window mode of the app does), so that tests and headless runs never write into
// the real per-user folder; tests switch it on with a temporary data folder. The file
// output and the listeners belong to the current platform context
// (engine/platform/platform.h), and an event also reaches the listeners of the platforms
// outside it. A line that
// cannot be written is logged once per failure and the event is dropped from the file;
// the game goes on either way.
//
// Main thread only. May be called from any component callback; listeners must not add
// or remove listeners while they run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Keys and values of one event, in the order they were added.
using AnalyticsValues = std::vector<std::pair<std::string, std::string>>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsValues values;
  bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics {
 public:
  // The file in the data folder that holds one event per line.
  static constexpr std::string_view kFileName = "analytics.jsonl";

  // Records one custom event.
  static void CustomEvent(std::string_view name, const AnalyticsValues& values);

  // Appending to the file on or off (off at start).
  static void SetFileOutput(bool on);
  static bool fileOutput();

  // Every event of the file in the data folder, oldest first. Lines that do not read as
  // an event are skipped. Empty when there is no file.
  static std::vector<AnalyticsEvent> ReadFile();

  // The event as the file holds it (one line, without the line break).
  static std::string ToJsonLine(const AnalyticsEvent& event);

  using Listener = std::function<void(const AnalyticsEvent&)>;
  // Adds `listener` to the current platform; returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace engine
