// The gravball command line: its options, their values and how they combine. Usage()
// is the --help text, one line per option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool check = false;
  bool fullscreen = false;
  bool help = false;
  bool version = false;
  bool timings = false;
  std::string scene;
  std::string editScene;  // --edit: the scene to open in the editor
  int frames = 0;
  std::string inputFile;
  std::string recordFile;
  std::string replayFile;
  std::string screenshotFile;
  int screenshotWidth = 1280;
  int screenshotHeight = 720;
  uint64_t seed = 1;
  double dt = 1.0 / 60.0;
  std::string dataDir;
  std::string assetsDir;
  std::string padMappings;
};

// Parses argv. On a bad command line returns nullopt and sets `error`.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace app
