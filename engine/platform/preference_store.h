// A small key-value store of strings, kept in one file of the data folder.
//
// Changes stay in memory until Flush, which writes every value to the file atomically
// (DataFolder::WriteFile). The file is read on first use. A file that exists but cannot
// be read is moved aside under a name that keeps it ("<file>.unreadable-<time>"), one
// line is logged, and the store starts empty; if it cannot be moved aside, Flush refuses
// to write over it.
//
// Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/data_folder.h"

namespace engine {

class PreferenceStore {
 public:
  // The application's store: the file "preferences" in the data folder, kept by the
  // current platform context (engine/platform/platform.h).
  static PreferenceStore& Instance();

  // A store kept in the data folder file `fileName` (a plain name).
  explicit PreferenceStore(std::string fileName);

  bool HasKey(std::string_view key);
  // The value under `key`, or nothing.
  std::optional<std::string> GetString(std::string_view key);
  void SetString(std::string_view key, std::string value);
  void DeleteKey(std::string_view key);

  // Writes every value to the file. Counts every call (flushCount), written or not.
  FileResult Flush();
  // Forgets every change since the last flush; the file is read again on next use and
  // flushes are counted from zero (as at the start of a new run).
  void Reload();

  int flushCount() const { return flushCount_; }
  const std::string& fileName() const { return fileName_; }

 private:
  void EnsureLoaded();
  std::string fileName_;
  bool loaded_ = false;
  std::string blocked_;  // why Flush must not write; empty when it may
  std::map<std::string, std::string, std::less<>> values_;
  int flushCount_ = 0;
};

}  // namespace engine
