#include "engine/platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/platform/data_folder_state.h"

namespace engine {

namespace {

// The platforms alive, oldest first: Current() is the last. Holds no state of its own:
// each platform belongs to the program's (or a test's) stack.
std::vector<Platform*>& LivePlatforms() {
  static std::vector<Platform*> platforms;
  return platforms;
}

}  // namespace

Platform::Platform(std::string dataFolder)
    : folder_(std::make_unique<detail::DataFolderState>()), preferences_("preferences") {
  if (Platform* outer = Innermost()) {
    log_.consoleLevel = outer->log_.consoleLevel;
    log_.muted = outer->log_.muted;
    log_.nextId = outer->log_.nextId;
    analytics_.nextId = outer->analytics_.nextId;
  }
  LivePlatforms().push_back(this);
  if (!dataFolder.empty()) DataFolder::Override(std::move(dataFolder));
}

Platform::~Platform() {
  auto& live = LivePlatforms();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (Platform* outer = Innermost()) {
    outer->log_.nextId = std::max(outer->log_.nextId, log_.nextId);
    outer->analytics_.nextId = std::max(outer->analytics_.nextId, analytics_.nextId);
  }
}

const std::vector<Platform*>& Platform::Alive() {
  return LivePlatforms();
}

Platform* Platform::Innermost() {
  auto& live = LivePlatforms();
  return live.empty() ? nullptr : live.back();
}

Platform& Platform::Current() {
  auto& live = LivePlatforms();
  if (live.empty()) {
    // Not through the log: a program this early may have set up nothing yet.
    std::fprintf(stderr,
                 "gravball: the data folder was used before the program made its platform "
                 "(engine::Platform)\n");
    std::abort();
  }
  return *live.back();
}

bool Platform::HasCurrent() {
  return !LivePlatforms().empty();
}

}  // namespace engine
