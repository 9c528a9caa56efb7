// The key-value save store: values saved under plain-name keys, each key in a file of its
// own in the data folder (or, on web builds, as Base64 text in the preference store).
//
//   SaveStore& store = SaveStore::Default();
//   store.Save(0.9f, "musicVolume");                 // float, bool, std::string, GameSave
//   if (store.Exists("gameSave1"))
//     if (LoadResult<GameSave> r = store.Load<GameSave>("gameSave1")) use(r.value);
//
// The bytes follow the layout of save_file.h. A key must be a plain name (no folder
// separators, no "..", no NUL, not empty); any other key is refused. Save builds the new
// entry in memory, keeps every entry of the old file with another tag (the game's files
// have none), and writes the whole file atomically: a failed save leaves the old file as
// it was and says so in its result. Failures are returned, never thrown.
//
// Main thread only; synchronous. Not to be called from audio callbacks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "game/progress/save_backend.h"

namespace game {

enum class LoadStatus {
  Loaded,
  Missing,     // nothing is stored under the key
  Unreadable,  // something is stored but cannot be read as the kind asked for
  Refused,     // the key is not a plain name, or the kind has no serialiser
};

template <class T>
struct LoadResult {
  LoadStatus status = LoadStatus::Missing;
  std::shared_ptr<T> value;  // set when Loaded
  std::string error;         // set otherwise
  explicit operator bool() const { return status == LoadStatus::Loaded; }
  T& operator*() const { return *value; }
  T* operator->() const { return value.get(); }
};

class SaveStore {
  struct ErasedLoad {
    LoadStatus status = LoadStatus::Missing;
    std::shared_ptr<void> value;
    std::string error;
  };

 public:
  explicit SaveStore(std::unique_ptr<SaveBackend> backend);

  // The application's store: files in the data folder, or the preference store on web
  // builds (GRAVBALL_SAVE_WEB), of the current platform context. Its back end holds
  // nothing of its own, so that one store serves every platform the process makes.
  static SaveStore& Default();

  // Afterwards `key` holds exactly `value`, on storage.
  template <class T>
  SaveResult Save(const T& value, std::string_view key) {
    return SaveErased(typeid(T), &value, key);
  }
  // The value saved under `key`, read as a T.
  template <class T>
  LoadResult<T> Load(std::string_view key) {
    ErasedLoad r = LoadErased(typeid(T), key);
    return LoadResult<T>{r.status, std::static_pointer_cast<T>(r.value), std::move(r.error)};
  }
  bool Exists(std::string_view key);
  // A missing key is no failure.
  SaveResult Delete(std::string_view key);
  // Moves what is stored under `key` to a new key that keeps it (see
  // SaveBackend::MoveAside); the new key goes to `newKey`.
  SaveResult SetAside(std::string_view key, std::string* newKey);

  static bool IsValidKey(std::string_view key);
  SaveBackend& backend() { return *backend_; }

 private:
  SaveResult SaveErased(std::type_index type, const void* value, std::string_view key);
  ErasedLoad LoadErased(std::type_index type, std::string_view key);
  std::unique_ptr<SaveBackend> backend_;
};

}  // namespace game
