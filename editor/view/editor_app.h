// The editor's window: `gravball --edit SCENE`. The level drawn by the game's own
// renderer, with Dear ImGui panels over it: the palette of templates, the hierarchy, the
// inspector (with the check's problems beside the fields they concern) and the problems
// of the whole content; a grid with snapping, pan and zoom with the mouse, selection and
// moving with the mouse, play-testing (F5, Escape back) in the same window, saving, an
// autosave copy, and a question before closing with unsaved changes.
//
// The edit view runs no game code: the document is built into the engine and drawn, and
// no frame of the game runs until a play-test starts. Main thread only.
#pragma once

#include <filesystem>
#include <string>

namespace editor {

struct EditorOptions {
  std::filesystem::path assets;  // the content folder
  std::string scene;             // a scene of the build list, or the name of a new level
  int frames = 0;                // stop after this many frames (tests); 0: until closed
};

// Runs the editor until its window is closed. Returns the program's exit status.
int RunEditor(const EditorOptions& options);

}  // namespace editor
