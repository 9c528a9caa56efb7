// The platform context: what the program keeps of the machine it runs on for as long as it
// runs, across the engines it makes one after another: the data folder (where it is, its
// write steps, its background writer) and the application's preference store kept in it.
//
// The program makes one at the start of main, before anything reads or writes the data
// folder, and keeps it until it returns; DataFolder's calls and PreferenceStore::Instance
// act on the current one, the innermost still alive. A test that needs a folder of its
// own makes a platform of its own (gbtest::TempDataFolder does): what the test writes,
// caches or switches on ends with that platform, and the one outside it is as it was.
// Using the data folder while no platform is alive is a fault of the program: it is
// logged and the program stops.
//
// Main thread only; not to be made or ended during engine callbacks.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/preference_store.h"

namespace engine {

namespace detail {
struct DataFolderState;
}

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

  // The file "preferences" in this platform's data folder.
  PreferenceStore& preferences() { return preferences_; }
  // For data_folder.cpp.
  detail::DataFolderState& dataFolderState() { return *folder_; }

 private:
  // Made first and ended last: ending it makes every queued write.
  std::unique_ptr<detail::DataFolderState> folder_;
  PreferenceStore preferences_;
};

}  // namespace engine
