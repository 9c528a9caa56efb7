// Scene and template files: reading, checking, and building their objects.
//
// Files are JSON (comments allowed) under the content folder:
//   scenes/index.json        {"format": 1, "scenes": ["Menu", "Demo"]}  the build list
//   scenes/<Name>.json       {"format": 1, "objects": [<object>, ...]}
//   templates/<name>.json    {"format": 1, "object": <object>}
// An object:
//   {"name": "Floor", "id": "floor", "tag": "Floor", "active": true,
//    "transform": {"position": [0, -3, 0], "rotation": 15, "scale": [4, 1]},
//    "components": [{"type": "SpriteRenderer", "enabled": true, "color": "#44aa44"}],
//    "children": [<object>, ...]}
// Every key is optional ("name" defaults to "GameObject", "tag" to "Untagged"). Positions
// and scales take [x, y] or [x, y, z]; a scale of one number is uniform. A component
// entry holds its registered type name, "enabled", and declared fields by name
// (engine/scene/field_codec.h lists the value forms). Ids are unique within a file.
// A template instance:
//   {"template": "ball", "name": "Player", "id": "player", "tag": "Ball", "active": true,
//    "transform": {...},
//    "overrides": {"SpriteRenderer": {"color": [1, 0, 0]},          // on the template root
//                  "Eye/SpriteRenderer": {"enabled": false}},       // on its child "Eye"
//    "components": [...], "children": [...]}                          // added to the copy
// lists only what it changes; an override key is an optional child path below the
// template root, then the component type (the first component of that type there).
// References in fields are looked up in the file that writes them: the template's own
// fields within the template, the scene's fields and overrides within the scene, where
// a path may go into an instance ("Player/Eye").
//
// Loading is two-phase: the whole file is read and checked into a ScenePlan, every
// problem collected; only a plan with no problem is built. Problems are single lines:
//   assets/scenes/Demo.json: object "Level/Floor": component "BoxCollider2D": field "size": expected vec2,
//   got string
// Scene names only ever come from the build list, and are plain names (see
// IsPlainContentName) that map to scenes/<Name>.json; no name is used as a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
struct ScenePlan;

// The version of the file format this build reads and writes.
inline constexpr int kSceneFormatVersion = 1;
// The most memory the components of one scene or template file may ask for when they run
// (their estimates, ComponentType::SetMemoryEstimate: drawing meshes, pattern cells,
// generated objects). A shipped level asks for well under 1 MiB; the budget leaves a
// hundredfold room and keeps a hostile file far from exhausting a machine of 2 GiB.
inline constexpr size_t kMaxSceneMemoryBytes = size_t{256} * 1024 * 1024;

// A name that can stand for a file: 1 to 100 characters of letters, digits, space, '_',
// '-' and '.', not starting with '.' or a space. No '/' or '\': never a path.
bool IsPlainContentName(std::string_view name);

// The scenes and templates of one content folder, plus in-memory sources (tests, tools)
// that are found before files of the same name. Template plans are kept once read.
class SceneFiles {
 public:
  // `assetsRoot` empty: in-memory sources only, and asset paths are relative to the
  // working folder.
  explicit SceneFiles(std::filesystem::path assetsRoot);
  ~SceneFiles();
  SceneFiles(const SceneFiles&) = delete;
  SceneFiles& operator=(const SceneFiles&) = delete;

  const std::filesystem::path& assetsRoot() const { return root_; }

  // scenes/index.json (when there is a content folder), then the in-memory scenes not on
  // it, each name once. Problems with the list are appended to `problems`.
  std::vector<std::string> ReadBuildList(std::vector<std::string>& problems) const;
  // Whether `name` is on that list. The list is read once and kept (until a scene source
  // is added), so that checking every scene of a long list reads it once, not per file.
  bool OnBuildList(const std::string& name) const;
  // Names of the templates: files under templates/ and in-memory ones, sorted.
  std::vector<std::string> TemplateNames() const;
  // A 64-bit FNV-1a hash of the named scenes' sources, in order, and of every template's:
  // equal as long as none of them changed (a missing one hashes as missing). Tells a
  // replay recorded on these files from one recorded on others.
  uint64_t ContentHash(const std::vector<std::string>& scenes) const;

  // Returns false (and logs) for a name that is not plain.
  bool AddSceneSource(const std::string& name, std::string jsonText);
  // Drops the in-memory scene `name`: from then on its file (if any) is read again.
  void RemoveSceneSource(const std::string& name);
  // Replaces any kept template plans, since templates may include one another.
  bool AddTemplateSource(const std::string& name, std::string jsonText);
  // Drops the template plans kept, so that template files changed on disk are read again.
  void ForgetTemplates() { templates_.clear(); }

  // Phase one: reads and checks. Null, with every problem appended, when the file cannot
  // be loaded. Never throws.
  std::shared_ptr<const ScenePlan> CheckScene(const std::string& name, std::vector<std::string>& problems);
  std::shared_ptr<const ScenePlan> CheckTemplate(const std::string& name, std::vector<std::string>& problems);

  // How the file of a scene / template is named in messages.
  std::string ScenePath(const std::string& name) const;
  std::string TemplatePath(const std::string& name) const;

 private:
  friend class FileChecker;
  struct TemplateEntry {
    std::shared_ptr<const ScenePlan> plan;  // null: broken or missing
    std::vector<std::string> problems;
    bool missing = false;
  };
  // Reads a file or source; false when there is none. `missing` tells none from unreadable.
  // False when the source cannot be had; `why` (when given) then says what was wrong with
  // a file that exists.
  bool ReadSource(bool isTemplate, const std::string& name, std::string& text, bool& missing,
                  std::string* why = nullptr) const;
  const TemplateEntry& Template(const std::string& name);

  std::filesystem::path root_;
  std::map<std::string, std::string> sceneSources_;
  std::vector<std::string> sceneSourceOrder_;
  std::map<std::string, std::string> templateSources_;
  std::map<std::string, TemplateEntry> templates_;
  std::vector<std::string> loadingTemplates_;                        // instance chain being read, for cycles
  mutable std::optional<std::unordered_set<std::string>> buildSet_;  // OnBuildList's
};

// Where a built tree goes. Without a pose, roots keep their authored transforms.
struct BuildPose {
  Vec3 position{};
  float rotation = 0;  // world degrees
  Transform* parent = nullptr;
};

// Phase two: creates the plan's objects in `engine`, attaches their components unawoken,
// writes the fields, resolves references, then wakes each root (Awake of all, then
// OnEnable). A pose places the first root. Returns the roots in file order. Logs and
// carries on if a component's code throws while being set up.
std::vector<GameObject*> BuildPlan(Engine& engine, const ScenePlan& plan, const BuildPose* pose = nullptr);

// Installs the content of `assetsRoot` on the engine: the build list from
// scenes/index.json and the loader the scene manager calls. Problems with the build list
// are logged and make it return false (the loader is installed all the same). An empty
// root installs in-memory sources only and returns true.
bool InstallSceneFiles(Engine& engine, std::filesystem::path assetsRoot);
// The content installed on `engine`, or nullptr. It is owned by the engine's scene
// manager and lives as long as that loader stays installed.
SceneFiles* SceneFilesOf(Engine& engine);
// Adds an in-memory scene to the installed content and to the build list (tests and
// tools). False, with a log line, without installed content or for a name that is not
// plain.
bool RegisterSceneSource(Engine& engine, const std::string& name, std::string jsonText);
bool RegisterTemplateSource(Engine& engine, const std::string& name, std::string jsonText);

}  // namespace engine
