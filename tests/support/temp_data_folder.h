// Test helper: points the data folder at a fresh temporary directory for the lifetime of
// the object, and removes the directory (and any test write steps) afterwards. The
// application's preference store forgets what it cached at both ends, so that tests run
// in one process do not see each other's values (the web build saves through it).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"

namespace gbtest {

class TempDataFolder {
 public:
  TempDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gravball-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    engine::DataFolder::Override(path_.string());
    // The application's preference store caches what it read from the old folder.
    engine::PreferenceStore::Instance().Reload();
  }
  ~TempDataFolder() {
    engine::DataFolder::SetWriteStepsForTesting(nullptr);
    engine::DataFolder::Override("");
    engine::PreferenceStore::Instance().Reload();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  std::vector<uint8_t> Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Names of the files in the folder, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace gbtest
