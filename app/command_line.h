// The gravball command line.
//
//   gravball [--scene NAME] [--fullscreen] [--record FILE]     play in a window
//   gravball --headless --scene NAME --frames N [--input FILE] [--seed S] [--dt SECONDS]
//   gravball --scene NAME --screenshot FILE.png [--frames N] [--size WxH]
//   gravball --check                                           check all shipped content
// Common: --data-dir DIR (where saves and settings live; also GRAVBALL_DATA_DIR),
//         --assets DIR (content folder), --pad-mappings FILE (SDL game-controller mappings).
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
  std::string scene;
  int frames = 0;
  std::string inputFile;
  std::string recordFile;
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
