// The platform context: what the program keeps of the machine it runs on for as long as it
// runs, across the engines it makes one after another: the data folder (where it is, its
// write steps, its background writer), the application's preference store kept in it,
// the log's console settings and sinks, the analytics listeners and file output, and the
// audio clips by name (engine/audio/audio_clips.h).
//
// The program makes one at the start of main, before anything reads or writes the data
// folder, and keeps it until it returns; DataFolder's calls, PreferenceStore::Instance,
// Log and Analytics act on the current one, the innermost still alive. A test that needs
// a folder of its own makes a platform of its own (gbtest::TempDataFolder does): what the
// test writes, caches or switches on ends with that platform, and the one outside it is
// as it was. A platform made inside another starts with the outer one's console settings,
// and passes its log lines and analytics events on to the outer one's sinks and
// listeners too, as a part of that program; its analytics file output starts off. A clip
// name that an inner platform does not know is looked up in the ones outside it.
//
// Using the data folder while no platform is alive is a fault of the program: it is
// logged and the program stops. The log then writes to stderr only, and analytics events
// go to the log only.
//
// Main thread only; not to be made or ended during engine callbacks.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/analytics.h"
#include "engine/platform/log.h"
#include "engine/platform/preference_store.h"

namespace engine {

class AudioClip;

namespace detail {
struct DataFolderState;
// Sink and listener ids go on counting from the outer platform's, and back to it when
// the inner one ends, so that no two live platforms of one nesting hand out the same id.
struct LogState {
  LogLevel consoleLevel = LogLevel::Info;
  bool muted = false;
  int nextId = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
};
struct AnalyticsState {
  bool fileOutput = false;
  int nextId = 1;
  std::vector<std::pair<int, Analytics::Listener>> listeners;
};
}  // namespace detail

class Platform {
 public:
  // The data folder is `dataFolder` when not empty, else the environment's or SDL's
  // (engine/platform/data_folder.h).
  explicit Platform(std::string dataFolder = "");
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // The innermost platform alive.
  static Platform& Current();
  static bool HasCurrent();
  // The innermost platform alive, or null.
  static Platform* Innermost();
  // Every platform alive, oldest first (the innermost last).
  static const std::vector<Platform*>& Alive();

  // The file "preferences" in this platform's data folder.
  PreferenceStore& preferences() { return preferences_; }
  // For data_folder.cpp, log.cpp and analytics.cpp.
  detail::DataFolderState& dataFolderState() { return *folder_; }
  detail::LogState& logState() { return log_; }
  detail::AnalyticsState& analyticsState() { return analytics_; }
  // For audio_clips.cpp: ordered by name (never by pointer), found by string_view.
  using AudioClipTable = std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>;
  AudioClipTable& audioClips() { return audioClips_; }

 private:
  // Made first and ended last: ending it makes every queued write.
  std::unique_ptr<detail::DataFolderState> folder_;
  PreferenceStore preferences_;
  detail::LogState log_;
  detail::AnalyticsState analytics_;
  AudioClipTable audioClips_;
};

}  // namespace engine
