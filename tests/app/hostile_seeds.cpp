// hostile_seeds DIR: writes each case of the hostile-content corpus (tests/hostile) as the
// patched scene or template file it makes, DIR/<case>.json, as seeds for the scene fuzz
// target (fuzz/CMakeLists.txt shows the command).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/content_patch.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hostile_seeds DIR\n");
    return 2;
  }
  std::vector<std::string> errors;
  const std::vector<gbtest::HostileCase> cases = gbtest::ReadHostileCases(errors);
  for (const auto& e : errors) std::fprintf(stderr, "hostile_seeds: %s\n", e.c_str());
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  for (const gbtest::HostileCase& c : cases) {
    const std::filesystem::path file = std::filesystem::path(argv[1]) / (c.name + ".json");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << c.patched;
    out.flush();
    if (!out) {
      std::fprintf(stderr, "hostile_seeds: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  std::printf("wrote %zu seeds to %s\n", cases.size(), argv[1]);
  return errors.empty() ? 0 : 1;
}
