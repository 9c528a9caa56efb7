// One scene file open for editing: its text tree (editor/json_text.h), the edits an
// author makes to it, their undo history, and saving.
//
// The document is the file as written: objects are edited where they stand in the tree,
// so comments and layout survive, an unchanged document saves to the bytes it was read
// from, and a small change gives a small diff. A template instance is written as the
// template's name with what it changes: moving an instance writes its "transform", a
// field of one of the template's components goes to "overrides" ("Type" on the root,
// "Child/Type" below it), never a copy of the template.
//
// Objects are addressed by ObjectPath: the index in the file's "objects", then in each
// "children" list below it. Paths of later siblings change when an object is placed or
// deleted before them.
//
// Undo: every change stores the document's text before it (at least kUndoSteps of them);
// a gesture (a drag of the mouse) groups the changes made during it into one step.
// Main thread only; no engine is needed but for the checks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "editor/json_text.h"
#include "engine/base/math.h"

namespace engine {
class SceneFiles;
class ComponentType;
}  // namespace engine

namespace editor {

using ObjectPath = std::vector<int>;
using engine::Vec2;

// Undo steps kept at least (older ones are dropped past twice this many).
inline constexpr size_t kUndoSteps = 500;

// Where a component's field is written: an own component (by its index in the object's
// "components") or an override of a template's component (by its key).
struct FieldPlace {
  int component = -1;       // index in "components", or -1 for an override
  std::string overrideKey;  // "SpriteRenderer", "Portal/UniqueId"
};

class SceneDocument {
 public:
  // Opens scene `name` of the build list from the content folder of `files`. False with
  // `error` naming the file (a file that does not parse: the parser's message).
  bool Open(engine::SceneFiles& files, const std::string& name, std::string& error);
  // Opens `text` as scene `name`, to be saved at `path`.
  bool OpenText(std::string name, std::filesystem::path path, std::string_view text, std::string& error);
  // A new empty level: the objects a level cannot do without (background, camera, level
  // settings, board, start, room, end portal) as plain objects and template instances.
  void NewLevel(std::string name, std::filesystem::path path);

  const std::string& name() const { return name_; }
  const std::filesystem::path& path() const { return path_; }
  std::string Text() const { return WriteJsonText(doc_); }
  // The text differs from what was last opened or saved.
  bool dirty() const { return Text() != savedText_; }

  // Objects.
  size_t Count(const ObjectPath& parent) const;
  const JsonNode* Object(const ObjectPath& path) const;
  bool Exists(const ObjectPath& path) const { return Object(path) != nullptr; }
  std::string NameOf(const ObjectPath& path) const;
  // The template an object is an instance of; empty for a plain object.
  std::string TemplateOf(const ObjectPath& path) const;
  // The "/" path of names from the file's top, as references and problems name it.
  std::string NamePath(const ObjectPath& path) const;
  // Every object, depth first, parents before children.
  std::vector<ObjectPath> AllObjects() const;
  // The authored transform values (those a file leaves out read as nullopt).
  std::optional<Vec2> AuthoredPosition(const ObjectPath& path) const;
  std::optional<float> AuthoredRotation(const ObjectPath& path) const;

  // Edits. Each returns false (changing nothing) for a path that names no object.
  // Places an instance of template `name` at `at` (z 0) as the last child of `parent`
  // (empty: the last object of the file), named after the template (with a number if the
  // name is taken among its siblings). `uniqueIdPaths` lists the template's objects that
  // carry a UniqueId ("" for its root, "Portal" for a child): each gets a fresh id
  // "<Scene>-<template>-<n>" as an override. Returns the new object's path.
  ObjectPath Place(const std::string& templateName, Vec2 at, const ObjectPath& parent = {},
                   const std::vector<std::string>& uniqueIdPaths = {});
  bool SetPosition(const ObjectPath& path, Vec2 position);
  bool SetRotation(const ObjectPath& path, float degrees);
  bool SetScale(const ObjectPath& path, Vec2 scale);
  bool SetName(const ObjectPath& path, const std::string& name);
  bool SetTag(const ObjectPath& path, const std::string& tag);
  bool SetActive(const ObjectPath& path, bool active);
  // Writes `value` into field `field` of the component at `place`; `fieldOrder` (the
  // type's declared field names) decides where a new key goes. A null `value` removes the
  // key (back to the template's or the type's value).
  bool SetField(const ObjectPath& path, const FieldPlace& place, const std::string& field,
                const nlohmann::json& value, const std::vector<std::string>& fieldOrder = {});
  // Removes the object and everything below it.
  bool Delete(const ObjectPath& path);
  // A copy of the object placed after it, under a free name and with fresh unique ids,
  // moved by `offset`. Returns the copy's path (empty on failure).
  ObjectPath Duplicate(const ObjectPath& path, Vec2 offset = {1, 0});
  // The object's own text (for copy and paste) and putting such a text back as the last
  // child of `parent`; a text that is not an object is refused.
  std::string CopyText(const ObjectPath& path) const;
  ObjectPath Paste(const std::string& text, const ObjectPath& parent, std::string& error);

  // Undo history.
  bool Undo();
  bool Redo();
  size_t undoCount() const { return undo_.size(); }
  size_t redoCount() const { return redo_.size(); }
  // Changes between BeginGesture and EndGesture make one undo step.
  void BeginGesture();
  void EndGesture();

  // The scene check on the document as it is now, as `gravball --check` reports it for
  // this scene: the file's own problems, and the game's rules over all scenes with this
  // one in place of its file (in every file's lines). `files` must be the content the
  // document came from; from then on it reads this scene from the document's text.
  std::vector<std::string> Check(engine::SceneFiles& files) const;

  // Writes the text to path() atomically (temporary file, flush, rename). On failure the
  // document stays open and unsaved and `error` says why.
  bool Save(std::string& error);
  // Writes the text beside the file as "<file>.autosave" (atomically too).
  bool WriteAutosave(std::string& error) const;
  std::filesystem::path AutosavePath() const;

 private:
  JsonNode* Mutable(const ObjectPath& path);
  JsonNode* Objects(const ObjectPath& parent, bool create);
  void Change();
  void Restore(const std::string& text);
  std::string FreeName(const ObjectPath& parent, const std::string& base) const;
  // The first "<base>-<n>" that the file and `taken` do not hold.
  std::string FreshId(const std::string& base, const std::vector<std::string>& taken = {}) const;
  // Gives every unique id in `object` (not yet in the file) a fresh one: on the id's own
  // base ("B-2-gem" of "B-2-gem-3"), or with `rebase` on "<Scene>-<rebase>", as a placed
  // piece would get, for an object brought from another scene.
  void RenewIds(JsonNode& object, const std::string& rebase, std::vector<std::string>& given);
  bool SetTransformMember(const ObjectPath& path, const std::string& key, JsonNode value);

  std::string name_;
  std::filesystem::path path_;
  JsonText doc_;
  std::string savedText_;
  std::vector<std::string> undo_, redo_;
  int gesture_ = 0;
  bool gestureChanged_ = false;
};

// Writes `text` to `path` atomically: a temporary file beside it, flushed, renamed over
// it, the folder flushed. False with `error` naming the file on any failure; the old
// file is then as it was.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, std::string& error);

// Adds scene `name` to the build list file `indexFile` (scenes/index.json), keeping the
// file's layout and comments: after the level's segment before it ("X" for "X-2", "X-2"
// for "X-3") when that one is on the list, else before its next ("X-2" for "X"), else at
// the end. A name already on the list
// changes nothing. False with `error` naming the file when it cannot be read, parsed or
// written (the file is then as it was).
bool AddToBuildList(const std::filesystem::path& indexFile, const std::string& name, std::string& error);
// The scenes that the build list file `indexFile` names, in order (none when it cannot be
// read).
std::vector<std::string> ScenesOfBuildListFile(const std::filesystem::path& indexFile);

}  // namespace editor
