// Checks the shipped content: every scene on the build list and every template file.
// Used by `gravball --check` and by tools; it needs no Engine, only the component types
// registered beforehand (RegisterEngineComponents plus the game's own registration).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Every problem found, one line each naming the file, the object and the field; empty
// when the content is sound. Never throws.
std::vector<std::string> CheckContent(const std::filesystem::path& assetsRoot);

}  // namespace engine
