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
  // A script of editor commands, one a line, run one a frame (tests and tools; see
  // RunEditor). Empty: none. Play-tests then run one game frame a window frame.
  std::filesystem::path script;
};

// Runs the editor until its window is closed. Returns the program's exit status.
//
// Script commands (# starts a comment): "place TEMPLATE X Y" (snapped, selected),
// "select NAME/PATH", "move X Y", "rotate DEGREES", "duplicate", "delete", "undo",
// "redo", "save", "play" (F5), "wait FRAMES", "back" (Escape), "check" (prints the
// problems), "click X Y" (a left click at a point of the level), "drag X0 Y0 X1 Y1",
// "press KEY" (a key by SDL's name, "F5"), "open NAME" (another scene, or a new level;
// refused with unsaved changes), "list" (puts the open scene on scenes/index.json),
// "screenshot FILE.png" (the window, panels included), "quit" (unsaved changes are
// dropped). Each prints "editor: COMMAND" and what it did to stdout; an unknown or failed
// command prints "editor: error: ..." and makes the status 1.
int RunEditor(const EditorOptions& options);

}  // namespace editor
