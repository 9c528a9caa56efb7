// Hot reload for authors: while the game runs a scene opened on its own (`--scene`), a
// scene or template file changed on disk is checked and, when sound, the scene is loaded
// again, which puts the ball back at the segment's start; a file that fails the check is
// not loaded, and its problems are reported (the scene as it was plays on).
//
// It looks at the files' modification times when asked (the program asks twice a
// second, in window mode only: headless runs and replays never change what they load).
// Main thread only; not during a frame's callbacks.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace editor {

class HotReload {
 public:
  // Watches scenes/*.json and templates/*.json of `assetsRoot`, as they are now.
  explicit HotReload(std::filesystem::path assetsRoot);

  struct Result {
    std::vector<std::string> changed;   // the files changed since the last look
    bool reloaded = false;              // the active scene is loaded again at the frame's end
    std::vector<std::string> problems;  // why it was not, in the check's words
  };
  // Looks at the files. When the active scene's file or a template changed, drops the
  // template plans kept by the engine's content, checks the active scene and asks for it
  // to be loaded again if it is sound. Changes to other scenes are only listed.
  Result Poll(engine::Engine& e);
  // Just the files changed since the last look (the editor decides what to do).
  std::vector<std::string> Changed();

 private:
  std::filesystem::path root_;
  std::map<std::string, std::filesystem::file_time_type> times_;
};

}  // namespace editor
