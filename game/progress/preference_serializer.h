// The tvOS save path's link to the preference store: objects become bytes through one
// shared object-graph serialiser (`formatter`), and bytes become Base64 text stored under
// a preference key. Static; never instantiated.
//
// Its log lines go to ZindleDebug::instance and are dropped when there is none.
// Main thread only.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/progress/game_save.h"
#include "game/progress/level_stats.h"
#include "game/progress/object_graph_formatter.h"
#include "game/progress/save_error.h"

namespace game {

// The types the object-graph serialiser can write.
template <class T>
concept Serializable = std::is_same_v<T, GameSave> || std::is_same_v<T, LevelStats>;

class PreferenceSerializer {
 public:
  PreferenceSerializer() = delete;

  // Created the first time it is asked for; lives for the rest of the run.
  static const ObjectGraphFormatter& formatter();

  // Does nothing.
  static void SetEnvironmentVariables() {}

  // Stores the Base64 text of the serialised object under `prefKey` (in memory until the
  // preference store is flushed).
  template <Serializable T>
  static void Save(std::string_view prefKey, const T& serializableObject) {
    Save(prefKey, ToArray(serializableObject));
  }
  // Stores the Base64 text of `saveState` under `prefKey`.
  static void Save(std::string_view prefKey, std::span<const uint8_t> saveState);
  static bool HasKey(std::string_view prefKey);
  // The bytes decoded from the text under `prefKey`. Throws SaveError when there is no
  // such key or its text is not Base64.
  static std::vector<uint8_t> ToArray(std::string_view prefKey);
  template <Serializable T>
  static std::vector<uint8_t> ToArray(const T& serializableObject) {
    return formatter().Serialize(serializableObject);
  }
  // Deserialises `saveState` as a T. Throws SaveError when the bytes are not a graph or
  // hold another type.
  template <Serializable T>
  static std::shared_ptr<T> ToObject(std::span<const uint8_t> saveState) {
    return std::static_pointer_cast<T>(ToObjectOf(typeid(T), saveState));
  }

  // The T stored under `prefKey`, or a new T when the key is missing or its value cannot
  // be turned back into a T; `failed` (optional) tells the latter apart. Logs
  // "Loading!" + 48 full stops, then "Should Work!" and, on a failure, "Error: " + the
  // failure's text; or "Player Prefs does not have key!".
  template <Serializable T>
  requires std::is_default_constructible_v<T>
  static std::shared_ptr<T> Load(std::string_view prefKey, bool* failed = nullptr) {
    if (failed) *failed = false;
    if (std::shared_ptr<void> loaded = LoadOf(typeid(T), prefKey, failed))
      return std::static_pointer_cast<T>(loaded);
    return std::make_shared<T>();
  }

 private:
  static std::shared_ptr<void> ToObjectOf(std::type_index type, std::span<const uint8_t> saveState);
  static std::shared_ptr<void> LoadOf(std::type_index type, std::string_view prefKey, bool* failed);
  static void Print(const std::string& line);
};

}  // namespace game
