// Where the save store keeps the bytes of each key: files in the data folder
// (FileSaveBackend) or Base64 text in the preference store on web builds
// (PreferenceSaveBackend). Keys reaching a back end have already been checked to be
// plain names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

struct SaveResult {
  bool ok = true;
  std::string error;  // what failed, naming the key; empty when ok
  // The failure was the storage's (a folder or file that cannot be written, no space),
  // not the value's: progress cannot be kept until the player mends it.
  bool storage = false;
  explicit operator bool() const { return ok; }
  static SaveResult Failure(std::string error) { return SaveResult{false, std::move(error)}; }
  static SaveResult StorageFailure(std::string error) { return SaveResult{false, std::move(error), true}; }
};

class SaveBackend {
 public:
  enum class ReadStatus { Ok, Missing, Failed };

  virtual ~SaveBackend() = default;
  // Reads every byte stored under `key`. Failed means the key exists but its bytes
  // cannot be had; `error` says why.
  virtual ReadStatus Read(std::string_view key, std::vector<uint8_t>& bytes, std::string& error) = 0;
  // Replaces the bytes under `key`; on storage when it returns ok. On failure the old
  // bytes are still there.
  virtual SaveResult Write(std::string_view key, std::span<const uint8_t> bytes) = 0;
  virtual bool Exists(std::string_view key) = 0;
  // A missing key is no failure.
  virtual SaveResult Remove(std::string_view key) = 0;
  // Moves the bytes of `key` to a new key that keeps them (for example
  // "gameSave1.unreadable-20250101T120000Z"), never replacing another key.
  virtual SaveResult MoveAside(std::string_view key, std::string* newKey) = 0;
};

}  // namespace game
