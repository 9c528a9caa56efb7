// Test helper: a platform context of the test's own (engine/platform/platform.h) whose data
// folder is a fresh temporary directory, current for the lifetime of the object. What the
// test writes, caches or switches on there (preferences, write steps, background writes)
// ends with it, and the directory is removed afterwards; the platform outside it is as it
// was, so nothing needs resetting. Make it before the engines that are to use it.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace gbtest {

class TempDataFolder {
 public:
  TempDataFolder() : path_(MakeFolder()), platform_(std::in_place, path_.string()) {}
  ~TempDataFolder() {
    platform_.reset();  // makes any queued write first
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
  static std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gravball-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }

  std::filesystem::path path_;
  std::optional<engine::Platform> platform_;
};

}  // namespace gbtest
