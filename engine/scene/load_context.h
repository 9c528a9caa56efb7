// What a field codec may ask of the file being loaded: references to the file's objects,
// templates, and asset files. Made by the scene loader (scene_file_*.cpp); codecs of other
// subsystems (asset kinds) use it from their FieldCodec::Read.
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class ComponentRefCodecBase;
class ComponentType;
class GameObject;

class LoadContext {
 public:
  virtual ~LoadContext() = default;

  // True while the file is being checked: codecs get a null field and only judge values.
  virtual bool checking() const = 0;
  // The content folder asset paths are relative to (empty: the working folder).
  virtual const std::filesystem::path& assetsRoot() const = 0;

  // An object of the same file: null, "Path/To/Object", {"path": ".."} or {"id": ".."}.
  // While checking, `out` stays null and a dangling or ambiguous reference is an error;
  // while building, `out` is the object made for it (null for a null reference).
  virtual bool ResolveObject(const nlohmann::json& value, GameObject*& out, std::string& error) = 0;
  // A component of an object of the same file: the object forms above, where the object
  // form may add "component": "TypeName". The component must be of `codec`'s type.
  virtual bool ResolveComponent(const nlohmann::json& value, const ComponentRefCodecBase& codec,
                                Component*& out, std::string& error) = 0;
  // An object with its components, for codecs that pick a component by what its type
  // declares (an operation, a field). `value` null: the object whose field is being read;
  // otherwise an object reference as for ResolveObject (a null reference: no object,
  // `types` stays empty). `types` lists the registered types of the object's components
  // in order (null for code-only ones). While checking, `object` stays null and
  // `components` empty; while building, both are set, `components` parallel to `types`.
  virtual bool ResolveObjectComponents(const nlohmann::json* value, GameObject*& object,
                                       std::vector<const ComponentType*>& types,
                                       std::vector<Component*>& components, std::string& error) = 0;
  // Checks that the template `name` (a plain name) exists and is sound.
  virtual bool CheckTemplate(const std::string& name, std::string& error) = 0;
  // Checks that `name` is a scene on the build list.
  virtual bool CheckSceneName(const std::string& name, std::string& error) = 0;

  // Checks that `path` is a safe relative path (no root, no "..", no backslash) of an
  // existing regular file under assetsRoot().
  bool CheckAssetFile(std::string_view path, std::string& error) const;
};

// True for a relative path made of plain parts: not empty, no leading "/", no "." or ".."
// parts, no empty parts, no backslashes or drive colons.
bool IsSafeAssetPath(std::string_view path);

}  // namespace engine
