/*
 * Edits one scene file as a text-preserving tree, with undo, unique ids, checking and saving, and
 * keeps the build list file. Objects are addressed by ObjectPath, a list of indexes from the
 * top-level "objects" down through "children", resolved anew for each call because edits move
 * nodes. An edit first tests whether it can apply, then calls Change, which stores the current
 * text for undo, and only then alters doc_; this order must hold, or undo would restore a
 * half-made edit. Files are written through WriteFileAtomically, and savedText_ holds the text
 * last opened or saved.
 */
#include "editor/scene_document.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/platform/input_file.h"
#include "engine/scene/scene_file.h"
#include "game/level/content_rules.h"

namespace editor {

using nlohmann::json;

namespace {

// The order keys are written in, for keys an edit adds (the files' own order).
const std::vector<std::string> kObjectOrder = {"template",  "name",      "id",         "tag",     "active",
                                               "transform", "overrides", "components", "children"};
// Passed to SetMember, so a rotation added to a transform that has a position and a scale goes
// between them.
const std::vector<std::string> kTransformOrder = {"position", "rotation", "scale"};
const std::vector<std::string> kSceneOrder = {"format", "objects"};

// A new level: what every level has, in the files' own form. The room is closed, so
// nothing can kill; the end portal goes back to the first hub.
constexpr const char* kNewLevelText = R"({
  // A new level made in the editor.
  "format": 1,
  "objects": [
    {"template": "background"},
    {"name": "Camera Rig",
     "components": [
       {"type": "CameraController", "mainCamera": "Camera Rig/Main Camera"},
       {"type": "PerlinShake", "_transform": "Camera Rig"}],
     "children": [
       {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
        "components": [
          {"type": "Camera", "orthographicSize": 7, "backgroundColor": "#17211b"},
          {"type": "CameraSizeFixer", "isGameCamera": true, "onScreenControlOrthoOffset": 1,
           "onScreenControlYOffset": -1}]}]},
    // The target times are a first guess: set them from a playthrough (docs/LEVELS.md).
    {"name": "Level Settings", "components": [{"type": "LevelSettings", "isOverworld": false, "levelName": "New Level",
                                               "goldTime": 20, "silverTime": 26, "bronzeTime": 36}]},
    {"name": "Board", "components": [{"type": "BoardManager", "startingModifier": "gravitySouth", "modifierList": ["jump"]}]},
    {"name": "Start", "transform": {"position": [-9.5, -5.4, 0]},
     "components": [{"type": "StartController", "spawnIn": "spawnIn", "debugGameManagerTemplate": "debugGameManager"}]},
    {"name": "Room",
     "children": [
       {"name": "Floor", "tag": "Floor", "transform": {"position": [0, -6.5, 0]},
        "components": [
          {"type": "BoxCollider2D", "size": [24, 1], "friction": 0.8},
          {"type": "SpriteRenderer", "shape": "Box", "size": [24, 1], "color": "#4c8a4a"}]},
       {"name": "Ceiling", "tag": "Floor", "transform": {"position": [0, 6.5, 0]},
        "components": [
          {"type": "BoxCollider2D", "size": [24, 1], "friction": 0.8},
          {"type": "SpriteRenderer", "shape": "Box", "size": [24, 1], "color": "#4c8a4a"}]},
       {"name": "Left Wall", "tag": "Floor", "transform": {"position": [-11.5, 0, 0]},
        "components": [
          {"type": "BoxCollider2D", "size": [1, 12], "friction": 0.8},
          {"type": "SpriteRenderer", "shape": "Box", "size": [1, 12], "color": "#27472e"}]},
       {"name": "Right Wall", "tag": "Floor", "transform": {"position": [11.5, 0, 0]},
        "components": [
          {"type": "BoxCollider2D", "size": [1, 12], "friction": 0.8},
          {"type": "SpriteRenderer", "shape": "Box", "size": [1, 12], "color": "#27472e"}]}]},
    {"template": "scenePortal", "name": "Level End", "transform": {"position": [9.5, -5.3, 0]},
     "overrides": {"UniqueId": {"uniqueId": "NEWLEVEL-portal-1"},
                   "EndController": {"portalType": "levelEnd", "sceneToLoadName": "GreenOverWorld"}}}
  ]
}
)";

// The numbers go through FormatNumber, so whole values lose their decimals: (1.5, -2) with z 0 is
// written [1.5, -2, 0].
JsonNode Vec2Node(Vec2 v, float z) {
  return FromJson(json::array({v.x, v.y, z}));
}

JsonNode Number(double v) {
  return FromJson(json(v));
}

// Numbers of a position as written ([x, y] or [x, y, z]); z 0 when absent.
bool ReadVec(const JsonNode* n, float& x, float& y, float& z) {
  // On failure x, y and z are left untouched, so a caller that needs defaults sets them
  // beforehand, as SetPosition does.
  if (!n) return false;
  json v = ToJson(*n);
  if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number()) {
    x = v[0].get<float>();
    y = v[1].get<float>();
    z = v.size() > 2 && v[2].is_number() ? v[2].get<float>() : 0.0f;
    return true;
  }
  if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number()) {
    x = v["x"].get<float>();
    y = v["y"].get<float>();
    z = v.contains("z") && v["z"].is_number() ? v["z"].get<float>() : 0.0f;
    return true;
  }
  return false;
}

std::string StringMember(const JsonNode& obj, std::string_view key) {
  const JsonNode* n = obj.Find(key);
  // A missing member and one that is not a string both give an empty string, so callers cannot
  // tell them apart here.
  if (!n || n->kind != JsonKind::string) return {};
  return ToJson(*n).get<std::string>();
}

}  // namespace

bool SceneDocument::OpenText(std::string name, std::filesystem::path path, std::string_view text,
                             std::string& error) {
  // Parsed into a local tree and moved in only when sound, so a failed open leaves the current
  // document and its undo steps as they were.
  JsonText parsed;
  std::string why;
  if (!ParseJsonText(text, parsed, why)) {
    error = path.generic_string() + ": " + why;
    return false;
  }
  if (parsed.root.kind != JsonKind::object) {
    error = path.generic_string() + ": expected a JSON object";
    return false;
  }
  name_ = std::move(name);
  path_ = std::move(path);
  doc_ = std::move(parsed);
  savedText_ = std::string(text);
  // The stored steps are whole texts of the earlier document; kept, an undo would bring that scene
  // back under the new name.
  undo_.clear();
  redo_.clear();
  return true;
}

bool SceneDocument::Open(engine::SceneFiles& files, const std::string& name, std::string& error) {
  std::vector<std::string> listProblems;
  const std::vector<std::string> list = files.ReadBuildList(listProblems);
  // The name must be a plain one and on the list before it becomes part of a path.
  if (!engine::IsPlainContentName(name) || std::find(list.begin(), list.end(), name) == list.end()) {
    error = "\"" + name + "\" is not a scene on the build list";
    return false;
  }
  std::filesystem::path path = files.assetsRoot() / "scenes" / (name + ".json");
  std::string text, why;
  if (engine::ReadInputFile(path.string(), text, why) != engine::InputFileStatus::Ok) {
    error = why;
    return false;
  }
  return OpenText(name, path, text, error);
}

void SceneDocument::NewLevel(std::string name, std::filesystem::path path) {
  std::string text = kNewLevelText;
  const std::string mark = "NEWLEVEL";
  // The mark stands once in the text, in the portal's id: a level named Caves gets
  // "Caves-portal-1". The name goes in unescaped, so it must hold no quote or backslash.
  text.replace(text.find(mark), mark.size(), name);
  std::string error;
  OpenText(std::move(name), std::move(path), text, error);
  // Has to follow OpenText, which sets savedText_ to the text it was given.
  savedText_.clear();  // never saved
}

JsonNode* SceneDocument::Objects(const ObjectPath& parent, bool create) {
  if (parent.empty()) {
    JsonNode* list = doc_.root.Find("objects");
    // With create, a missing list is added at its usual place among the keys. A member of that
    // name that is not an array still gives null.
    if (!list && create) list = &SetMember(doc_.root, "objects", FromJson(json::array()), kSceneOrder);
    return list && list->kind == JsonKind::array ? list : nullptr;
  }
  JsonNode* owner = Mutable(parent);
  if (!owner) return nullptr;
  JsonNode* list = owner->Find("children");
  if (!list && create) list = &SetMember(*owner, "children", FromJson(json::array()), kObjectOrder);
  return list && list->kind == JsonKind::array ? list : nullptr;
}

JsonNode* SceneDocument::Mutable(const ObjectPath& path) {
  // The cast is sound because this method is not const, so doc_ may be changed; it lets one path
  // walk serve both kinds of access.
  return const_cast<JsonNode*>(Object(path));
}

const JsonNode* SceneDocument::Object(const ObjectPath& path) const {
  // The empty path stands for the scene itself, which is not an object, so it gives null; Objects
  // and Count treat it as the top level.
  if (path.empty()) return nullptr;
  const JsonNode* list = doc_.root.Find("objects");
  const JsonNode* node = nullptr;
  for (size_t depth = 0; depth < path.size(); ++depth) {
    // A negative index, one past the end, or a step below an object without children gives null.
    // Path {5, 0} is the first child of the sixth top-level object.
    if (!list || list->kind != JsonKind::array || path[depth] < 0 ||
        static_cast<size_t>(path[depth]) >= list->items.size())
      return nullptr;
    node = &list->items[static_cast<size_t>(path[depth])];
    if (node->kind != JsonKind::object) return nullptr;
    list = node->Find("children");
  }
  return node;
}

size_t SceneDocument::Count(const ObjectPath& parent) const {
  const JsonNode* list = parent.empty() ? doc_.root.Find("objects") : nullptr;
  if (!parent.empty())
    if (const JsonNode* owner = Object(parent)) list = owner->Find("children");
  // A path that leads nowhere counts as having no children, so loops over Count need no check of
  // their own.
  return list && list->kind == JsonKind::array ? list->items.size() : 0;
}

std::string SceneDocument::NameOf(const ObjectPath& path) const {
  const JsonNode* o = Object(path);
  if (!o) return {};
  std::string name = StringMember(*o, "name");
  if (name.empty() && o->Find("template")) return StringMember(*o, "template");  // an unnamed copy
  return name.empty() ? "GameObject" : name;
}

std::string SceneDocument::TemplateOf(const ObjectPath& path) const {
  const JsonNode* o = Object(path);
  return o ? StringMember(*o, "template") : std::string();
}

std::string SceneDocument::NamePath(const ObjectPath& path) const {
  std::string out;
  // Looks up each prefix of the path in turn. In the new level's text, {5} is "Room" and {5, 0} is
  // "Floor", which gives "Room/Floor".
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i > 1) out += '/';
    out += NameOf(ObjectPath(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(i)));
  }
  return out;
}

std::vector<ObjectPath> SceneDocument::AllObjects() const {
  std::vector<ObjectPath> out;
  std::vector<ObjectPath> stack;
  // Indexes are pushed from last to first so that they pop in file order. The result lists a
  // parent before its children, and a whole subtree before the next sibling.
  for (size_t i = Count({}); i-- > 0;) stack.push_back({static_cast<int>(i)});
  while (!stack.empty()) {
    ObjectPath p = std::move(stack.back());
    stack.pop_back();
    if (!Exists(p)) continue;
    for (size_t i = Count(p); i-- > 0;) {
      ObjectPath c = p;
      c.push_back(static_cast<int>(i));
      stack.push_back(std::move(c));
    }
    // Moved out last, because the loop above still copies p for the children's paths.
    out.push_back(std::move(p));
  }
  return out;
}

std::optional<Vec2> SceneDocument::AuthoredPosition(const ObjectPath& path) const {
  const JsonNode* o = Object(path);
  const JsonNode* t = o ? o->Find("transform") : nullptr;
  float x, y, z;
  // Gives a position only when the scene file itself writes one; nothing is looked up in the
  // object's template. The depth is dropped.
  if (t && ReadVec(t->Find("position"), x, y, z)) return Vec2{x, y};
  return std::nullopt;
}

std::optional<float> SceneDocument::AuthoredRotation(const ObjectPath& path) const {
  const JsonNode* o = Object(path);
  const JsonNode* t = o ? o->Find("transform") : nullptr;
  const JsonNode* r = t ? t->Find("rotation") : nullptr;
  // A rotation written in another form than a single number counts as not authored.
  if (r && r->kind == JsonKind::number) return ToJson(*r).get<float>();
  return std::nullopt;
}

void SceneDocument::Change() {
  // Inside a gesture only the first change stores a step, so a drag made of many small moves is
  // undone at once.
  if (gesture_ > 0) {
    if (gestureChanged_) return;
    gestureChanged_ = true;
  }
  // Holds the text before the edit, so this must run before doc_ is touched. A new edit also makes
  // the undone steps unreachable, hence the cleared redo_.
  undo_.push_back(Text());
  redo_.clear();
  // Trims in blocks rather than one step at a time: once there are 2 * kUndoSteps + 1 entries, the
  // oldest kUndoSteps go and kUndoSteps + 1 remain.
  if (undo_.size() > 2 * kUndoSteps) undo_.erase(undo_.begin(), undo_.begin() + kUndoSteps);
}

void SceneDocument::BeginGesture() {
  // Gestures nest; the flag is reset only by the outermost one, so an inner gesture adds no step
  // of its own.
  if (gesture_++ == 0) gestureChanged_ = false;
}

void SceneDocument::EndGesture() {
  // An end without a begin is ignored, which keeps the count from going below zero.
  if (gesture_ > 0) --gesture_;
}

void SceneDocument::Restore(const std::string& text) {
  JsonText parsed;
  std::string error;
  // Every stored text was written from a parsed tree, so it parses again.
  if (ParseJsonText(text, parsed, error)) doc_ = std::move(parsed);
}

bool SceneDocument::Undo() {
  if (undo_.empty()) return false;
  redo_.push_back(Text());
  // Restored before the pop, since Restore reads the text by reference from the back of undo_.
  Restore(undo_.back());
  undo_.pop_back();
  return true;
}

bool SceneDocument::Redo() {
  if (redo_.empty()) return false;
  // Pushed directly and not through Change, which would clear redo_ while it is being read.
  undo_.push_back(Text());
  Restore(redo_.back());
  redo_.pop_back();
  return true;
}

std::string SceneDocument::FreeName(const ObjectPath& parent, const std::string& base) const {
  auto taken = [&](const std::string& name) {
    for (size_t i = 0; i < Count(parent); ++i) {
      ObjectPath p = parent;
      p.push_back(static_cast<int>(i));
      // Compares the shown names, so an unnamed copy of a template occupies the template's name.
      if (NameOf(p) == name) return true;
    }
    return false;
  };
  if (!taken(base)) return base;
  // "Gem 2" after "Gem": count on from a number the name already ends in.
  std::string stem = base;
  int n = 2;
  if (size_t sp = base.rfind(' '); sp != std::string::npos && sp + 1 < base.size() &&
                                   base.find_first_not_of("0123456789", sp + 1) == std::string::npos) {
    stem = base.substr(0, sp);
    // If "Gem 2" is taken, the stem is "Gem" and the count starts at 3, so "Gem 3" is tried first
    // and not "Gem 2 2".
    n = std::stoi(base.substr(sp + 1)) + 1;
  }
  while (taken(stem + " " + std::to_string(n))) ++n;
  return stem + " " + std::to_string(n);
}

std::string SceneDocument::FreshId(const std::string& base, const std::vector<std::string>& taken) const {
  const std::string text = Text();
  for (int n = 1;; ++n) {
    std::string id = base + "-" + std::to_string(n);
    // The quotes are part of the search, so "A-gem-1" is not taken for found inside "A-gem-12".
    // The whole text is searched, not just id fields. The list in taken covers ids handed out but
    // not yet in the document.
    if (text.find("\"" + id + "\"") == std::string::npos &&
        std::find(taken.begin(), taken.end(), id) == taken.end())
      return id;
  }
}

ObjectPath SceneDocument::Place(const std::string& templateName, Vec2 at, const ObjectPath& parent,
                                const std::vector<std::string>& uniqueIdPaths) {
  if (!parent.empty() && !Exists(parent)) return {};
  Change();
  JsonNode obj = FromJson(json::object());
  SetMember(obj, "template", FromJson(json(templateName)), kObjectOrder);
  SetMember(obj, "name", FromJson(json(FreeName(parent, templateName))), kObjectOrder);
  // The reference t is used at once, because the next SetMember on obj may move its members.
  JsonNode& t = SetMember(obj, "transform", FromJson(json::object()), kObjectOrder);
  SetMember(t, "position", Vec2Node(at, 0), kTransformOrder);
  if (!uniqueIdPaths.empty()) {
    JsonNode& overrides = SetMember(obj, "overrides", FromJson(json::object()), kObjectOrder);
    std::string base = name_ + "-" + templateName;
    std::vector<std::string> given;
    for (const std::string& where : uniqueIdPaths) {
      // The new object is not in the document yet, so FreshId gives the same answer each time, and
      // the loop below varies the base. In scene A with no gem ids, two places for the template
      // "gem" get "A-gem-1" and then "A-gem-2-1".
      std::string id = FreshId(base);
      for (int n = 2; std::find(given.begin(), given.end(), id) != given.end(); ++n)
        id = FreshId(base + "-" + std::to_string(n));
      given.push_back(id);
      // An empty place means the copy's own root, keyed "UniqueId"; for a place "Gate" the key is
      // "Gate/UniqueId".
      JsonNode& entry =
          SetMember(overrides, where.empty() ? "UniqueId" : where + "/UniqueId", FromJson(json::object()));
      SetMember(entry, "uniqueId", FromJson(json(id)));
    }
  }
  JsonNode* list = Objects(parent, true);
  InsertElement(*list, list->items.size(), std::move(obj));
  ObjectPath path = parent;
  path.push_back(static_cast<int>(list->items.size()) - 1);
  return path;
}

bool SceneDocument::SetTransformMember(const ObjectPath& path, const std::string& key, JsonNode value) {
  JsonNode* o = Mutable(path);
  if (!o) return false;
  const JsonNode* t = o->Find("transform");
  const JsonNode* old = t ? t->Find(key) : nullptr;
  // Setting the value already there succeeds without an undo step. Both sides are parsed from
  // text, so 1.50 in the file equals a new 1.5.
  if (old && ToJson(*old) == ToJson(value)) return true;
  Change();
  o = Mutable(path);
  JsonNode* tr = o->Find("transform");
  // A transform of another kind than an object is replaced by an empty one, since members can only
  // be set on an object.
  if (!tr || tr->kind != JsonKind::object)
    tr = &SetMember(*o, "transform", FromJson(json::object()), kObjectOrder);
  SetMember(*tr, key, std::move(value), kTransformOrder);
  return true;
}

bool SceneDocument::SetPosition(const ObjectPath& path, Vec2 position) {
  const JsonNode* o = Object(path);
  if (!o) return false;
  float x = 0, y = 0, z = 0;
  const JsonNode* t = o->Find("transform");
  const JsonNode* old = t ? t->Find("position") : nullptr;
  // Read for the depth: an object at [1, 2, 5] moved to (3, 4) becomes [3, 4, 5]. With no old
  // position z stays 0.
  ReadVec(old, x, y, z);
  // Keep the form the file uses: [x, y] stays two numbers unless it had a depth.
  bool two = old && old->kind == JsonKind::array && old->items.size() == 2;
  JsonNode value = two ? FromJson(json::array({position.x, position.y})) : Vec2Node(position, z);
  return SetTransformMember(path, "position", std::move(value));
}

bool SceneDocument::SetRotation(const ObjectPath& path, float degrees) {
  if (!Exists(path)) return false;
  return SetTransformMember(path, "rotation", Number(degrees));
}

bool SceneDocument::SetScale(const ObjectPath& path, Vec2 scale) {
  if (!Exists(path)) return false;
  // An even scale is written as one number: (2, 2) gives 2 and (2, 1) gives [2, 1].
  JsonNode value = scale.x == scale.y ? Number(scale.x) : FromJson(json::array({scale.x, scale.y}));
  return SetTransformMember(path, "scale", std::move(value));
}

bool SceneDocument::SetName(const ObjectPath& path, const std::string& name) {
  if (!Exists(path)) return false;
  // The second test matters for an unnamed copy, which already shows its template's name: setting
  // that same name must still write the member.
  if (NameOf(path) == name && Object(path)->Find("name")) return true;
  Change();
  SetMember(*Mutable(path), "name", FromJson(json(name)), kObjectOrder);
  return true;
}

bool SceneDocument::SetTag(const ObjectPath& path, const std::string& tag) {
  const JsonNode* o = Object(path);
  if (!o) return false;
  if (StringMember(*o, "tag") == tag) return true;
  Change();
  // An empty tag removes the key. "Untagged" does so only on an object without a template; on a
  // template's copy it is written out.
  if (tag.empty() || (tag == "Untagged" && !o->Find("template")))
    RemoveMember(*Mutable(path), "tag");
  else
    SetMember(*Mutable(path), "tag", FromJson(json(tag)), kObjectOrder);
  return true;
}

bool SceneDocument::SetActive(const ObjectPath& path, bool active) {
  const JsonNode* o = Object(path);
  if (!o) return false;
  const JsonNode* a = o->Find("active");
  if (a && a->raw == (active ? "true" : "false")) return true;
  // A missing key counts as active here, so nothing is written for it. Once the key exists, it is
  // set to true or false and not removed.
  if (!a && active) return true;
  Change();
  SetMember(*Mutable(path), "active", FromJson(json(active)), kObjectOrder);
  return true;
}

bool SceneDocument::SetField(const ObjectPath& path, const FieldPlace& place, const std::string& field,
                             const json& value, const std::vector<std::string>& fieldOrder) {
  const JsonNode* o = Object(path);
  if (!o) return false;
  // Find the entry the value goes in (without changing anything yet).
  const JsonNode* entry = nullptr;
  // A component index of 0 or more picks an entry of "components"; a negative one means the field
  // lies in the override named by overrideKey. Failures return before Change, so they leave no
  // undo step.
  if (place.component >= 0) {
    const JsonNode* list = o->Find("components");
    if (!list || list->kind != JsonKind::array || static_cast<size_t>(place.component) >= list->items.size())
      return false;
    entry = &list->items[static_cast<size_t>(place.component)];
    if (entry->kind != JsonKind::object) return false;
  } else {
    if (place.overrideKey.empty()) return false;
    if (const JsonNode* ov = o->Find("overrides")) entry = ov->Find(place.overrideKey);
  }
  const JsonNode* old = entry ? entry->Find(field) : nullptr;
  // A null value asks for the field to be removed. There is nothing to do when the field is
  // already absent, or when it already holds the value given.
  if (value.is_null() ? !old : (old && ToJson(*old) == value)) return true;
  Change();
  JsonNode* obj = Mutable(path);
  JsonNode* target = nullptr;
  // New fields go after "type" and "enabled", then in the order the caller passes, which decides
  // where SetMember puts them.
  std::vector<std::string> order = {"type", "enabled"};
  order.insert(order.end(), fieldOrder.begin(), fieldOrder.end());
  if (place.component >= 0) {
    target = &obj->Find("components")->items[static_cast<size_t>(place.component)];
  } else {
    JsonNode* ov = obj->Find("overrides");
    // A null value gets this far only if the field exists, so these steps never create an override
    // just to empty it.
    if (!ov || ov->kind != JsonKind::object)
      ov = &SetMember(*obj, "overrides", FromJson(json::object()), kObjectOrder);
    target = ov->Find(place.overrideKey);
    if (!target || target->kind != JsonKind::object)
      target = &SetMember(*ov, place.overrideKey, FromJson(json::object()));
  }
  if (value.is_null()) {
    RemoveMember(*target, field);
    // An override that changes nothing any more goes, and so does an empty "overrides".
    if (place.component < 0 && target->items.empty()) {
      JsonNode* ov = obj->Find("overrides");
      // This destroys the node target points to, so target must not be used from here on.
      RemoveMember(*ov, place.overrideKey);
      if (ov->items.empty()) RemoveMember(*obj, "overrides");
    }
  } else {
    SetMember(*target, field, FromJson(value), order);
  }
  return true;
}

bool SceneDocument::Delete(const ObjectPath& path) {
  if (!Exists(path)) return false;
  Change();
  ObjectPath parent(path.begin(), path.end() - 1);
  JsonNode* list = Objects(parent, false);
  RemoveElement(*list, static_cast<size_t>(path.back()));
  // An empty "children" is dropped with its last member, while the top-level "objects" stays.
  // After a delete, later siblings move down one: what was {3} is {2} once {2} is gone.
  if (!parent.empty() && list->items.empty()) RemoveMember(*Mutable(parent), "children");
  return true;
}

void SceneDocument::RenewIds(JsonNode& object, const std::string& rebase, std::vector<std::string>& given) {
  auto renew = [&](JsonNode& holder) {
    std::string base = name_ + "-" + rebase;
    // An empty rebase keeps the stem of each old id, as a duplicate needs; otherwise ids are built
    // from this scene's name, so in scene A a rebase of "gem" gives "A-gem-1", then "A-gem-2".
    if (rebase.empty()) {
      // "B-2-gem-3" becomes the first free "B-2-gem-<n>".
      const std::string old = StringMember(holder, "uniqueId");
      const size_t dash = old.rfind('-');
      base = dash != std::string::npos && old.find_first_not_of("0123456789", dash + 1) == std::string::npos
                 ? old.substr(0, dash)
                 : old;
    }
    // The copy is not in the document yet, so given is what keeps two ids within it from coming
    // out the same.
    const std::string id = FreshId(base, given);
    given.push_back(id);
    SetMember(holder, "uniqueId", FromJson(json(id)));
  };
  if (JsonNode* ov = object.Find("overrides"))
    for (JsonNode& entry : ov->items) {
      const bool isId =
          entry.key == "UniqueId" ||
          (entry.key.size() > 9 && entry.key.compare(entry.key.size() - 9, 9, "/UniqueId") == 0);
      if (isId && entry.Find("uniqueId")) renew(entry);
    }
  if (JsonNode* comps = object.Find("components"))
    for (JsonNode& c : comps->items)
      if (StringMember(c, "type") == "UniqueId" && c.Find("uniqueId")) renew(c);
  if (JsonNode* children = object.Find("children"))
    for (JsonNode& c : children->items) RenewIds(c, rebase, given);
}

ObjectPath SceneDocument::Duplicate(const ObjectPath& path, Vec2 offset) {
  const JsonNode* o = Object(path);
  if (!o) return {};
  Change();
  // A deep copy, taken before the insertion below, which may move the nodes o points into.
  JsonNode copy = *o;
  ObjectPath parent(path.begin(), path.end() - 1);
  // The original already holds its name, so the copy gets a numbered one: "Gem" gives "Gem 2" if
  // that is free.
  SetMember(copy, "name", FromJson(json(FreeName(parent, NameOf(path)))), kObjectOrder);
  std::vector<std::string> given;
  RenewIds(copy, "", given);
  JsonNode* list = Objects(parent, false);
  // Goes directly after the original, so the paths of later siblings shift up by one.
  const size_t at = static_cast<size_t>(path.back()) + 1;
  InsertElement(*list, at, std::move(copy));
  ObjectPath result = parent;
  result.push_back(static_cast<int>(at));
  // The copy stands beside the original, where it can be seen and picked.
  Vec2 p = AuthoredPosition(result).value_or(Vec2{0, 0});
  const int before = gesture_;
  BeginGesture();
  // Makes the Change inside SetPosition return early, so one undo removes the copy as a whole. The
  // old gesture count is put back afterwards, whether or not a gesture was already open.
  gestureChanged_ = true;  // this step is taken already
  SetPosition(result, {p.x + offset.x, p.y + offset.y});
  gesture_ = before;
  return result;
}

std::string SceneDocument::CopyText(const ObjectPath& path) const {
  const JsonNode* o = Object(path);
  // Comments inside the object are kept, but the text around it in its list is not, and a missing
  // object gives an empty string.
  return o ? WriteJsonValue(*o) : std::string();
}

ObjectPath SceneDocument::Paste(const std::string& text, const ObjectPath& parent, std::string& error) {
  JsonText parsed;
  if (!ParseJsonText(text, parsed, error)) return {};
  if (parsed.root.kind != JsonKind::object) {
    error = "only an object can be pasted";
    return {};
  }
  if (!parent.empty() && !Exists(parent)) {
    error = "no such parent";
    return {};
  }
  // Reached only after the text and the parent have been checked, so a refused paste leaves no
  // undo step.
  Change();
  JsonNode obj = std::move(parsed.root);
  obj.lead.clear();
  obj.trail.clear();
  std::string base = StringMember(obj, "name");
  if (base.empty()) base = StringMember(obj, "template");
  if (base.empty()) base = "GameObject";
  // Always written, so even an unnamed template copy gets a name of its own among its new
  // siblings.
  SetMember(obj, "name", FromJson(json(FreeName(parent, base))), kObjectOrder);
  // Copied from this scene or another: the ids are this scene's, as if placed here.
  std::string rebase = StringMember(obj, "template");
  // Uses the name from before FreeName numbered it: a plain object "Gate" pasted into scene A as
  // "Gate 2" still gets ids starting with "A-Gate-".
  if (rebase.empty()) rebase = base;
  std::vector<std::string> given;
  RenewIds(obj, rebase, given);
  JsonNode* list = Objects(parent, true);
  InsertElement(*list, list->items.size(), std::move(obj));
  ObjectPath result = parent;
  result.push_back(static_cast<int>(list->items.size()) - 1);
  return result;
}

std::vector<std::string> SceneDocument::Check(engine::SceneFiles& files) const {
  std::vector<std::string> problems;
  // The document stands in for its file: in-memory sources are found first.
  files.AddSceneSource(name_, Text());
  files.CheckScene(name_, problems);
  // The rules across scenes run only when the scene itself has no problems.
  if (problems.empty()) {
    std::vector<std::string> listProblems;
    std::vector<std::string> list = files.ReadBuildList(listProblems);
    // All of them: an edit here can break a rule that names another file (a gem more in
    // a level changes what its hub's entrance must count).
    game::CheckGameContent(files, list, problems);
  }
  // The document is read as an in-memory source, named "scenes/<name>.json"; the lines
  // name its file as `gravball --check` does.
  if (!files.assetsRoot().empty()) {
    const std::string shown = files.ScenePath(name_);
    const std::string real = (files.assetsRoot() / "scenes" / (name_ + ".json")).generic_string();
    for (std::string& p : problems)
      for (size_t at = p.find(shown); at != std::string::npos; at = p.find(shown, at + real.size()))
        if (at == 0 || p[at - 1] == ' ' || p[at - 1] == '(') p.replace(at, shown.size(), real);
  }
  return problems;
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, std::string& error) {
  const std::string file = path.string();
  // In the same folder as the target, so the rename stays on one file system and replaces the file
  // in a single step. The process id keeps two running programs from sharing a temporary file.
  const std::string temp = file + ".tmp-" + std::to_string(getpid());
  auto fail = [&](const char* step) {
    error = file + ": " + step + ": " + std::strerror(errno);
    return false;
  };
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create a temporary file");
  size_t done = 0;
  // write may take only part of the text, so done counts what has gone out; an interrupted call is
  // simply repeated.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close and unlink can change errno, and fail builds its message from it, so it is saved
      // around them.
      int saved = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      errno = saved;
      return fail("cannot write");
    }
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so that after a crash the name does not point to a file whose
  // content never reached the disk.
  if (::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    return fail("cannot flush");
  }
  if (::close(fd) != 0) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return fail("cannot close");
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return fail("cannot replace the file");
  }
  std::string folder = path.parent_path().string();
  // A bare file name such as "A.json" has an empty parent, which open would refuse.
  if (folder.empty()) folder = ".";
  // Flushing the folder makes the rename itself last through a crash. Failure here is ignored,
  // since the new file is already in place.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool SceneDocument::Save(std::string& error) {
  const std::string text = Text();
  if (!WriteFileAtomically(path_, text, error)) return false;
  // Set only after the write succeeded, so a failed save does not make the document look saved.
  savedText_ = text;
  return true;
}

std::filesystem::path SceneDocument::AutosavePath() const {
  std::filesystem::path p = path_;
  // Appends to the whole name: "A.json" gives "A.json.autosave". Its extension is no longer
  // ".json", so HotReload does not list it.
  p += ".autosave";
  return p;
}

bool SceneDocument::WriteAutosave(std::string& error) const {
  // Leaves savedText_ alone: an autosave does not count as saving the scene.
  return WriteFileAtomically(AutosavePath(), Text(), error);
}

namespace {

// The build list file's text tree and its "scenes" list. Null with `error` naming the file
// when it cannot be read or parsed or has no list.
JsonNode* ReadBuildListFile(const std::filesystem::path& indexFile, JsonText& doc, std::string& error) {
  std::string text, why;
  if (engine::ReadInputFile(indexFile.string(), text, why) != engine::InputFileStatus::Ok) {
    error = why;
    return nullptr;
  }
  if (!ParseJsonText(text, doc, why)) {
    error = indexFile.generic_string() + ": " + why;
    return nullptr;
  }
  // The result points into doc, so the caller's doc must outlive it and, for an edit, is what gets
  // written back.
  JsonNode* scenes = doc.root.kind == JsonKind::object ? doc.root.Find("scenes") : nullptr;
  if (!scenes || scenes->kind != JsonKind::array) {
    error = indexFile.generic_string() + ": no \"scenes\" list";
    return nullptr;
  }
  return scenes;
}

}  // namespace

std::vector<std::string> ScenesOfBuildListFile(const std::filesystem::path& indexFile) {
  JsonText doc;
  std::string error;
  std::vector<std::string> out;
  // An unreadable or malformed file gives an empty list and its error is dropped; entries that are
  // not strings are passed over.
  if (const JsonNode* scenes = ReadBuildListFile(indexFile, doc, error))
    for (const JsonNode& item : scenes->items)
      if (item.kind == JsonKind::string) out.push_back(ToJson(item).get<std::string>());
  return out;
}

bool AddToBuildList(const std::filesystem::path& indexFile, const std::string& name, std::string& error) {
  JsonText doc;
  JsonNode* scenes = ReadBuildListFile(indexFile, doc, error);
  if (!scenes) return false;
  // The segment before this one: "X-2" goes after "X", "X-3" after "X-2".
  std::string before;
  if (size_t dash = name.rfind('-'); dash != std::string::npos && dash + 1 < name.size() &&
                                     std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dash) + 1,
                                                 name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // Only numbers from 2 up have a segment before them. For "X-1", or an ending that is not a
    // number, before stays empty and is never matched.
    const int n = std::atoi(name.c_str() + dash + 1);
    if (n == 2) before = name.substr(0, dash);
    if (n > 2) before = name.substr(0, dash) + "-" + std::to_string(n - 1);
  }
  // Or the one after it, for a level's first scene added after its second.
  const std::string after = name + "-2";
  // The list's size stands for "not seen", both for the end position and for next.
  size_t at = scenes->items.size(), next = at;
  bool found = false;
  for (size_t i = 0; i < scenes->items.size(); ++i) {
    const JsonNode& item = scenes->items[i];
    if (item.kind != JsonKind::string) continue;
    const std::string listed = ToJson(item).get<std::string>();
    // Already listed counts as success, and the file is not written.
    if (listed == name) return true;
    if (!before.empty() && listed == before) at = i + 1, found = true;
    if (listed == after && next == scenes->items.size()) next = i;
  }
  // The segment before wins, then the one after, then the end. Adding "A-2" to A, A-3, B gives A,
  // A-2, A-3, B; adding "A" to B, A-2 gives B, A, A-2.
  if (!found) at = next;
  InsertElement(*scenes, at, FromJson(json(name)));
  return WriteFileAtomically(indexFile, WriteJsonText(doc), error);
}

}  // namespace editor
